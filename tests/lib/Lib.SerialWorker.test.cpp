/*
 * Posts jobs to a TSerialWorker and checks their order, their thread, how failures are told and
 * how a full queue holds back the poster. The jobs share plain variables with the test, which
 * reads them only after Wait. The last test uses promises to hold the worker inside a job, so that
 * the state of the queue is known.
 */
#include "Lib.SerialWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <vector>

namespace {

TEST(SerialWorker, RunsJobsInTheirOrderOffTheCallersThread) {
  TSerialWorker worker(2);
  std::vector<int> order;
  std::atomic<bool> onCaller = false;
  const std::thread::id caller = std::this_thread::get_id();
  for (int i = 0; i < 50; ++i)
    worker.Post([&, i] {
      if (std::this_thread::get_id() == caller) onCaller = true;
      order.push_back(i);
    });
  worker.Wait();
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[size_t(i)], i);
  EXPECT_FALSE(onCaller);
}

TEST(SerialWorker, TheFirstFailureIsToldOnceAndTheJobsAfterItStillRun) {
  TSerialWorker worker(4);
  int ran = 0;
  worker.Post([] { throw std::runtime_error("first"); });
  worker.Post([] { throw std::runtime_error("second"); });
  worker.Post([&] { ++ran; });
  try {
    worker.Wait();
    FAIL() << "no failure told";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "first");
  }
  EXPECT_EQ(ran, 1);
  // Wait has handed the failure over and cleared it, so the next Wait raises nothing.
  EXPECT_EQ(worker.Failure(), nullptr);
  EXPECT_NO_THROW(worker.Wait());
}

TEST(SerialWorker, APosterWaitsForRoomAndCancelDropsWhatWaits) {
  TSerialWorker worker(1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> started;
  std::atomic<int> ran = 0;
  worker.Post([&, released] {
    started.set_value();
    released.wait();
    ++ran;
  });
  // The first job must have left the queue before the second is posted, or this thread could
  // itself block on the single place.
  started.get_future().wait();
  worker.Post([&] { ++ran; });
  // The queue is full: the third post waits until the first job ends.
  std::atomic<bool> posted = false;
  std::thread poster([&] {
    worker.Post([&] { ++ran; });
    posted = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(posted);
  release.set_value();
  poster.join();
  EXPECT_TRUE(posted);
  worker.Cancel();
  worker.Post([] { throw std::runtime_error("after"); });
  worker.Cancel();
  EXPECT_EQ(worker.Failure(), nullptr);
  // Cancel may drop the two later jobs, so only the first is sure to have run.
  EXPECT_GE(ran.load(), 1);
}

}  // namespace
