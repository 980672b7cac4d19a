/*
 * Follows the time to the nearest deadline of two clients while a hand-driven tick passes its
 * wrap; UINT32_MAX stands for no deadline.
 */
#include "Web.Timers.h"

#include <gtest/gtest.h>

#include "HTTPServerTestSupport.h"

TEST(Timers, IntervalIsTheNearestDeadlineAcrossTheWrap) {
  TManualTick tick(UINT32_MAX - 10);
  TTimers timers(tick.Function());
  // No client exists at these addresses, so the timers may use them as keys but must not follow
  // them.
  auto* a = reinterpret_cast<THTTPServerClient*>(0x10);
  auto* b = reinterpret_cast<THTTPServerClient*>(0x20);
  EXPECT_EQ(timers.Interval(), UINT32_MAX);
  timers.SetTimer(a, TTimers::kReadTimer, 30000);
  EXPECT_EQ(timers.Interval(), 30000u);
  timers.SetTimer(b, TTimers::kKeepAliveTimer, 500);
  EXPECT_EQ(timers.Interval(), 500u);
  tick.Now += 200;  // past the wrap
  timers.SetTimer(a, TTimers::kReadTimer, 30000);
  EXPECT_EQ(timers.Interval(), 300u);
  tick.Now += 1000;  // b is overdue: the thread must check at once
  timers.SetTimer(a, TTimers::kKeepAliveTimer, 100);
  EXPECT_EQ(timers.Interval(), 0u);
  // A time of zero clears a timer, and clearing one that was not set does no harm.
  timers.SetTimer(b, TTimers::kKeepAliveTimer, 0);
  timers.RemoveClient(a);
  timers.SetTimer(b, TTimers::kReadTimer, 0);
  EXPECT_EQ(timers.Interval(), UINT32_MAX);
}
