/*
 * Runs counted jobs through TParallelRun and waits for them by index. Wait(i) has to return after
 * job i has ended, or raise what that job raised. The jobs write into vectors declared before the
 * run, so these outlive it even when the run is left early.
 */
#include "Lib.ParallelRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

TEST(ParallelRun, EveryJobRunsOnceAndIsDoneWhenWaitReturns) {
  // Empty, too short for a thread, just long enough for one, and long runs.
  for (const size_t count : {0u, 1u, 7u, 8u, 100u, 5000u}) {
    SCOPED_TRACE(count);
    std::vector<std::atomic<int>> calls(count);
    std::vector<size_t> squares(count);
    {
      TParallelRun run(count, [&](size_t i) {
        // The counter is atomic so that a job run twice on two threads would still be counted;
        // squares needs no guard, as each job writes only its own element.
        ++calls[i];
        squares[i] = i * i;
      });
      // The last first: the owner may run it itself, ahead of the threads.
      if (count > 0) {
        run.Wait(count - 1);
        EXPECT_EQ(squares[count - 1], (count - 1) * (count - 1));
      }
      for (size_t i = 0; i < count; ++i) {
        run.Wait(i);
        ASSERT_EQ(squares[i], i * i) << i;
      }
    }
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(calls[i].load(), 1) << i;
  }
}

TEST(ParallelRun, WaitRaisesWhatItsJobRaisedAndTheOthersStillRun) {
  std::vector<int> done(100);
  TParallelRun run(done.size(), [&](size_t i) {
    if (i == 10) throw std::runtime_error("job 10");
    done[i] = 1;
  });
  for (size_t i = 0; i < done.size(); ++i) {
    if (i == 10) {
      EXPECT_THROW(run.Wait(i), std::runtime_error);
      // The failure stays with its job: a second Wait raises it again.
      EXPECT_THROW(run.Wait(i), std::runtime_error);
      continue;
    }
    run.Wait(i);
    EXPECT_EQ(done[i], 1) << i;
  }
}

TEST(ParallelRun, ARunLeftEarlyEndsWithoutRunningAJobTwice) {
  std::vector<std::atomic<int>> calls(10000);
  {
    TParallelRun run(calls.size(), [&](size_t i) { ++calls[i]; });
    run.Wait(0);
  }
  // Only job 0 was waited for, so the others may have run once or not at all.
  EXPECT_EQ(calls[0].load(), 1);
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_LE(calls[i].load(), 1) << i;
}

}  // namespace
