/*
 * Checks how calls posted from worker threads reach the thread that owns a TPlainMainLoop. The
 * tests set up a loop, hand it lambdas through Queue, ForceQueue or Synchronize, then pump it and
 * look at what the lambdas left in captured locals.
 */
#include "Lib.MainLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Lib.ExceptionHook.h"
#include "Lib.Exceptions.h"
#include "Lib.PlainMainLoop.h"

namespace {

using namespace std::chrono_literals;

TEST(MainLoop, CallsFromOtherThreadsRunOnTheMainThreadInOrder) {
  TPlainMainLoop loop;
  std::vector<int> seen;
  std::atomic<bool> wrongThread = false;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i)
      Queue([&, i] {
        if (!IsMainThread()) wrongThread = true;
        seen.push_back(i);
      });
  });
  // Joining before the loop is pumped works because Queue does not wait for its call: the 100
  // lambdas stay posted until RunUntil runs them.
  worker.join();
  ASSERT_TRUE(loop.RunUntil([&] { return seen.size() == 100; }, 5s));
  EXPECT_FALSE(wrongThread);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[size_t(i)], i);
}

TEST(MainLoop, QueueOnTheMainThreadRunsAtOnceAndForceQueueLater) {
  TPlainMainLoop loop;
  std::vector<std::string> seen;
  // Posted first but seen last, since ForceQueue waits for ProcessMessages even on the main
  // thread.
  ForceQueue([&] { seen.push_back("forced"); });
  Queue([&] { seen.push_back("queued"); });
  EXPECT_EQ(seen, std::vector<std::string>{"queued"});
  loop.ProcessMessages();
  EXPECT_EQ(seen, (std::vector<std::string>{"queued", "forced"}));
}

TEST(MainLoop, SynchronizeWaitsForTheCallAndRaisesItsException) {
  TPlainMainLoop loop;
  int value = 0;
  bool finished = false;
  std::string caught;
  std::thread worker([&] {
    Synchronize([&] { value = 42; });
    try {
      Synchronize([] { throw EArgumentException("bad call"); });
    } catch (const EArgumentException& e) {
      caught = e.Message();
    }
    Queue([&] { finished = true; });
  });
  // The loop has to run before the join: the worker blocks in Synchronize until its call is done
  // here. The assertion waits until after the join, as leaving with a joinable std::thread would
  // end the process.
  const bool ended = loop.RunUntil([&] { return finished; }, 5s);
  worker.join();
  ASSERT_TRUE(ended);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(caught, "bad call");
}

TEST(MainLoop, AnEscapingExceptionReachesTheHookAndTheLoopGoesOn) {
  TPlainMainLoop loop;
  std::string hooked;
  SetExceptionHook([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const Exception& ex) {
      hooked = ex.Message();
    }
  });
  bool after = false;
  ForceQueue([] { throw EArgumentException("lost call"); });
  ForceQueue([&] { after = true; });
  EXPECT_TRUE(loop.RunUntil([&] { return after; }, 5s));
  // The hook captures a local by reference, so it is removed before that local goes.
  SetExceptionHook(nullptr);
  EXPECT_EQ(hooked, "lost call");
}

TEST(MainLoop, NoLoopInstalledDropsPostedCalls) {
  { TPlainMainLoop loop; }
  EXPECT_FALSE(IsMainThread());
  EXPECT_THROW(MainLoop(), EAssertionFailed);
  bool ran = false;
  ForceQueue([&] { ran = true; });
  EXPECT_FALSE(ran);
}

TEST(MainLoop, TerminateEndsRunFromAnotherThread) {
  TPlainMainLoop loop;
  std::thread stopper([&] { ForceQueue([&] { loop.Terminate(); }); });
  loop.Run();
  stopper.join();
}

}  // namespace
