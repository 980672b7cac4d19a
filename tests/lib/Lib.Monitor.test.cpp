/*
 * Checks a lock that can be taken again by its holder and knows which thread that is, and the
 * access check built on it. The test's own thread plays the owner, while OnAnotherThread and
 * THeldElsewhere supply the competing thread. MessageOf turns the outcome of a check into text
 * that can be compared.
 */
#include "Lib.Monitor.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>

#include "ChainTestSupport.h"
#include "MonitorTestSupport.h"

namespace {

// Both texts begin with the name passed to TThreadOwnership below, so they change together with
// it.
const char* const kFromAnotherThread = "store accessed from another thread without its monitor";
const char* const kByOwnerWhileHeld =
    "store accessed by its owner thread while another thread holds its monitor";

}  // namespace

TEST(Monitor, KnowsItsHolderAcrossNestedLocks) {
  TMonitor monitor;
  EXPECT_FALSE(monitor.HeldByThisThread());
  {
    const std::lock_guard outer(monitor);
    {
      const std::lock_guard inner(monitor);
      EXPECT_TRUE(monitor.HeldByThisThread());
    }
    // The outer lock still holds it.
    EXPECT_TRUE(monitor.HeldByThisThread());
    EXPECT_FALSE(monitor.HeldByAnotherThread());
    EXPECT_TRUE(OnAnotherThread([&] { return monitor.HeldByAnotherThread(); }));
    EXPECT_FALSE(OnAnotherThread([&] { return monitor.HeldByThisThread(); }));
    EXPECT_FALSE(OnAnotherThread([&] { return monitor.try_lock(); }));
  }
  EXPECT_FALSE(monitor.HeldByThisThread());
  EXPECT_FALSE(OnAnotherThread([&] { return monitor.HeldByAnotherThread(); }));
  EXPECT_TRUE(OnAnotherThread([&] {
    // Releases the monitor before the other thread finishes, so that THeldElsewhere can take it
    // next.
    const std::unique_lock hold(monitor, std::try_to_lock);
    return hold.owns_lock() && monitor.HeldByThisThread();
  }));
  THeldElsewhere elsewhere(monitor);
  EXPECT_TRUE(monitor.HeldByAnotherThread());
  EXPECT_FALSE(monitor.try_lock());
}

TEST(ThreadOwnership, OwnerFreelyOthersUnderTheMonitor) {
  if (!kCheckThreadOwnership) GTEST_SKIP() << "thread checks are compiled out";
  TMonitor monitor;
  // Made on the test's thread, which thereby becomes the owner.
  const TThreadOwnership ownership(monitor, "store");
  const auto check = [&] { ownership.CheckAccess(); };
  const auto checkHolding = [&] {
    const std::lock_guard hold(monitor);
    ownership.CheckAccess();
  };

  EXPECT_EQ(MessageOf(check), "no exception");
  EXPECT_EQ(MessageOf(checkHolding), "no exception");
  EXPECT_EQ(OnAnotherThread([&] { return MessageOf(check); }), kFromAnotherThread);
  EXPECT_EQ(OnAnotherThread([&] { return MessageOf(checkHolding); }), "no exception");
  {
    // The owner holding the monitor does not lend it to other threads.
    const std::lock_guard hold(monitor);
    EXPECT_EQ(OnAnotherThread([&] { return MessageOf(check); }), kFromAnotherThread);
  }
  // The owner's free access ends while another thread holds the monitor. This case comes last
  // because elsewhere lives until the end of the test.
  THeldElsewhere elsewhere(monitor);
  EXPECT_EQ(MessageOf(check), kByOwnerWhileHeld);
}
