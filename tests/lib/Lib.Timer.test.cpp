/*
 * Drives TTimer from a TPlainMainLoop, whose RunUntil runs until its condition holds or the time
 * limit passes. Waits for a tick get a generous limit of 5 s, while a condition that stays false
 * lets the loop run on to show that no further tick comes. The handlers run inside the loop and
 * share locals with the test.
 */
#include "Lib.Timer.h"

#include <gtest/gtest.h>

#include "Lib.PlainMainLoop.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

TEST(Timer, IntervalTimerTicksUntilDisabled) {
  TPlainMainLoop loop;
  TTimer timer;
  timer.SetInterval(10);
  int ticks = 0;
  timer.OnTimer = [&] {
    if (++ticks == 3) timer.SetEnabled(false);
  };
  timer.SetEnabled(true);
  EXPECT_TRUE(loop.RunUntil([&] { return ticks == 3; }, 5s));
  // At 10 ms a tick, 50 ms leaves room for several more if disabling had failed.
  loop.RunUntil([] { return false; }, 50ms);
  EXPECT_EQ(ticks, 3);
}

TEST(Timer, OneShotTimerTicksOnceAndMayBeEnabledAgain) {
  TPlainMainLoop loop;
  TTimer timer;
  timer.SetInterval(5);
  timer.SetOneShot(true);
  int ticks = 0;
  timer.OnTimer = [&] {
    // A one-shot timer is already disabled when its handler runs.
    EXPECT_FALSE(timer.Enabled());
    ++ticks;
  };
  timer.SetEnabled(true);
  EXPECT_TRUE(loop.RunUntil([&] { return ticks == 1; }, 5s));
  loop.RunUntil([] { return false; }, 40ms);
  EXPECT_EQ(ticks, 1);
  timer.SetEnabled(true);
  EXPECT_TRUE(loop.RunUntil([&] { return ticks == 2; }, 5s));
}

TEST(Timer, EnablingAnEnabledTimerDoesNotRestartIt) {
  TPlainMainLoop loop;
  TTimer timer;
  timer.SetInterval(200);
  timer.SetOneShot(true);
  // The zero time point stands for "not fired yet".
  TClock::time_point fired{};
  timer.OnTimer = [&] { fired = TClock::now(); };
  const TClock::time_point start = TClock::now();
  timer.SetEnabled(true);
  // Re-enabling every 20 ms would postpone a restarting timer for ever.
  TTimer poke;
  poke.SetInterval(20);
  poke.OnTimer = [&] { timer.SetEnabled(true); };
  poke.SetEnabled(true);
  ASSERT_TRUE(loop.RunUntil([&] { return fired != TClock::time_point{}; }, 5s));
  // The tick is due after 200 ms; the rest of the second is slack for a slow machine.
  EXPECT_LT(fired - start, 1s);
}

TEST(Timer, ChangingTheIntervalOfAnEnabledTimerRestartsIt) {
  TPlainMainLoop loop;
  TTimer timer;
  timer.SetInterval(60'000);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  timer.SetEnabled(true);
  // Without a restart the first tick would be a minute away, far past the 5 s limit.
  timer.SetInterval(5);
  EXPECT_TRUE(loop.RunUntil([&] { return ticks >= 1; }, 5s));
}

TEST(Timer, ADestroyedTimerNeverTicks) {
  TPlainMainLoop loop;
  int ticks = 0;
  {
    TTimer timer;
    timer.SetInterval(1);
    timer.OnTimer = [&] { ++ticks; };
    timer.SetEnabled(true);
  }
  loop.RunUntil([] { return false; }, 30ms);
  EXPECT_EQ(ticks, 0);
}

}  // namespace
