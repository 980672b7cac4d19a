/*
 * Checks how TOperationQueue runs operations: mains on worker threads, up to the maximum given to
 * the constructor, and completions on the main thread. A slot becomes free only through the main
 * loop, so a test has to pump it before a waiting operation can start. TGates holds mains inside
 * until the test lets them go, which fixes the order in which they end, and TCountedOperation
 * shows when operations are freed. Cancel and destruction drop completions but let a main that has
 * started return.
 */
#include "Services.OperationQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Lib.Exceptions.h"
#include "Lib.PlainMainLoop.h"

namespace {

using namespace std::chrono_literals;

// Gates that the test opens one by one, and a count of the Mains that entered.
class TGates {
 public:
  explicit TGates(size_t count) : FOpen(count, false) {}
  // Counts the entry first, so WaitEntered sees a main that is still held. The wait releases
  // FLock, which lets other mains enter and the test open gates. A gate stays open, so entering
  // after Open does not block.
  void Enter(size_t i) {
    std::unique_lock guard(FLock);
    ++FEntered;
    FChanged.notify_all();
    FChanged.wait(guard, [&] { return FOpen[i]; });
  }
  void Open(size_t i) {
    const std::lock_guard guard(FLock);
    FOpen[i] = true;
    FChanged.notify_all();
  }
  int Entered() {
    const std::lock_guard guard(FLock);
    return FEntered;
  }
  // Returns false after 5 s. It compares with >= because more mains may have entered by the time
  // it looks.
  bool WaitEntered(int count) {
    std::unique_lock guard(FLock);
    return FChanged.wait_for(guard, 5s, [&] { return FEntered >= count; });
  }

 private:
  std::mutex FLock;
  // Shared by the held mains and the waiting test, hence notify_all and a condition checked at
  // each wake.
  std::condition_variable FChanged;
  std::vector<bool> FOpen;
  int FEntered = 0;
};

// An operation that counts its own destruction.
class TCountedOperation : public TOperation {
 public:
  TCountedOperation(std::atomic<int>& freed, TOperationProc main, TOperationProc completion)
      : TOperation(std::move(main), std::move(completion)), FFreed(freed) {}
  ~TCountedOperation() override { ++FFreed; }

 private:
  // The counter must outlive the operation, so tests declare it before the queue.
  std::atomic<int>& FFreed;
};

TEST(OperationQueue, RunsAtMostTheMaximumAndStartsTheOldestWaitingAfterACompletion) {
  TPlainMainLoop loop;
  TGates gates(5);
  std::vector<int> completed;
  // One completion on the wrong thread, or one not marked completed, leaves this false to the end.
  bool onMainThread = true;
  TOperationQueue queue(3);
  for (int i = 0; i < 5; ++i)
    queue.AddOperation([&, i](TOperation&) { gates.Enter(size_t(i)); },
                       [&, i](TOperation& op) {
                         onMainThread = onMainThread && IsMainThread() && op.IsCompleted();
                         completed.push_back(i);
                       });
  ASSERT_TRUE(gates.WaitEntered(3));
  EXPECT_EQ(queue.RunningCount(), 3);
  EXPECT_EQ(queue.WaitingCount(), 2);

  // The second ends first: its completion comes first and frees the slot for the fourth.
  gates.Open(1);
  // The vector needs no lock: completions run on this thread, inside RunUntil.
  ASSERT_TRUE(loop.RunUntil([&] { return completed.size() == 1; }, 5s));
  ASSERT_TRUE(gates.WaitEntered(4));
  EXPECT_EQ(queue.WaitingCount(), 1);
  // Gives a fifth main that started too early time to show itself.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(gates.Entered(), 4);  // not the fifth yet: three run

  gates.Open(0);
  ASSERT_TRUE(loop.RunUntil([&] { return completed.size() == 2; }, 5s));
  ASSERT_TRUE(gates.WaitEntered(5));
  // Opens from the last to the first, waiting for each completion: for i = 4, 3, 2 the expected
  // size 5 - i + 2 is 3, 4, 5.
  for (size_t i : {4, 3, 2}) {
    gates.Open(i);
    ASSERT_TRUE(loop.RunUntil([&] { return completed.size() == 5 - i + 2; }, 5s));
  }
  EXPECT_EQ(completed, (std::vector<int>{1, 0, 4, 3, 2}));
  EXPECT_TRUE(onMainThread);
  EXPECT_EQ(queue.RunningCount(), 0);
}

TEST(OperationQueue, AnExceptionOfMainReachesTheCompletion) {
  TPlainMainLoop loop;
  TOperationQueue queue(3);
  std::string message;
  // Starts as true so that the false checked below can only come from the completion.
  bool done = false, completedFlag = true;
  queue.AddOperation([](TOperation&) { throw EArgumentException("no such article"); },
                     [&](TOperation& op) {
                       completedFlag = op.IsCompleted();
                       try {
                         std::rethrow_exception(op.FException);
                       } catch (const Exception& e) {
                         message = e.Message();
                       }
                       done = true;
                     });
  ASSERT_TRUE(loop.RunUntil([&] { return done; }, 5s));
  EXPECT_FALSE(completedFlag);
  EXPECT_EQ(message, "no such article");
}

TEST(OperationQueue, CancelFreesTheWaitingAndDropsTheRunningCompletions) {
  TPlainMainLoop loop;
  TGates gates(5);
  // The mains count on worker threads and need atomics; completions would run on this thread, so a
  // plain int is enough.
  std::atomic<int> freed = 0, mainsEnded = 0, mainsSawTerminated = 0;
  int completions = 0;
  TOperationQueue queue(3);
  for (int i = 0; i < 5; ++i)
    queue.AddOperation(std::make_unique<TCountedOperation>(
        freed,
        [&, i](TOperation& op) {
          gates.Enter(size_t(i));
          if (op.Terminated()) ++mainsSawTerminated;
          ++mainsEnded;
        },
        [&](TOperation&) { ++completions; }));
  ASSERT_TRUE(gates.WaitEntered(3));
  queue.Cancel();
  // Read straight after Cancel, without running the loop: the waiting operations are freed inside
  // the call, while the three held at their gates remain.
  EXPECT_EQ(freed, 2);  // the waiting two, unrun
  for (size_t i = 0; i < 5; ++i) gates.Open(i);
  // Cancelled operations keep their slots until their mains return and the loop has run.
  ASSERT_TRUE(loop.RunUntil([&] { return queue.RunningCount() == 0; }, 5s));
  EXPECT_EQ(mainsEnded, 3);
  EXPECT_EQ(mainsSawTerminated, 3);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(freed, 5);
  EXPECT_EQ(gates.Entered(), 3);

  // The queue goes on working after a cancel.
  bool done = false;
  queue.AddOperation([](TOperation&) {}, [&](TOperation&) { done = true; });
  EXPECT_TRUE(loop.RunUntil([&] { return done; }, 5s));
}

TEST(OperationQueue, AnOperationWithoutCompletionRunsAndIsFreed) {
  TPlainMainLoop loop;
  std::atomic<int> freed = 0;
  std::atomic<bool> ran = false;
  TOperationQueue queue(1);
  queue.AddOperation(std::make_unique<TCountedOperation>(
      freed, [&](TOperation&) { ran = true; }, nullptr));
  // Even with a null completion the operation is freed only after its main has run.
  ASSERT_TRUE(loop.RunUntil([&] { return freed == 1; }, 5s));
  EXPECT_TRUE(ran);
  EXPECT_EQ(queue.RunningCount(), 0);
}

TEST(OperationQueue, DestructionWaitsForARunningMainAndDropsItsCompletion) {
  TPlainMainLoop loop;
  std::atomic<bool> mainReturned = false, entered = false;
  bool completed = false;
  {
    // The inner scope destroys the queue while the loop is not being pumped.
    TOperationQueue queue(3);
    queue.AddOperation(
        [&](TOperation& op) {
          entered = true;
          // Stands for a request that notices the cancel only at its next piece.
          while (!op.Terminated()) std::this_thread::sleep_for(1ms);
          // Leaves a gap after the cancel is noticed: a destructor that did not wait would return
          // before mainReturned is set.
          std::this_thread::sleep_for(50ms);
          mainReturned = true;
        },
        [&](TOperation&) { completed = true; });
    while (!entered) std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(mainReturned);
  // Runs whatever is still queued, to show that the dropped completion is not among it.
  loop.ProcessMessages();
  EXPECT_FALSE(completed);
}

TEST(OperationQueue, DestructionWithACompletionQueuedNeverRunsIt) {
  TPlainMainLoop loop;
  std::atomic<bool> mainReturned = false;
  bool completed = false;
  {
    TOperationQueue queue(3);
    queue.AddOperation([&](TOperation&) { mainReturned = true; }, [&](TOperation&) { completed = true; });
    while (!mainReturned) std::this_thread::sleep_for(1ms);
    // The loop is not run here, so the completion cannot execute before the queue is destroyed.
    std::this_thread::sleep_for(20ms);  // the completion is queued by now
  }
  loop.ProcessMessages();
  EXPECT_FALSE(completed);
}

TEST(OperationQueue, ACompletionThatRaisesStillFreesItsSlot) {
  TPlainMainLoop loop;
  TOperationQueue queue(1);
  bool second = false;
  // With a single slot the second operation can start only if the first gives its slot back
  // despite the exception, which must not escape from the loop either.
  queue.AddOperation([](TOperation&) {}, [](TOperation&) { throw EArgumentException("screen failed"); });
  queue.AddOperation([](TOperation&) {}, [&](TOperation&) { second = true; });
  EXPECT_TRUE(loop.RunUntil([&] { return second; }, 5s));
}

}  // namespace
