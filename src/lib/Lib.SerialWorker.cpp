/*
 * Feeds a bounded queue to one thread, started by the first Post. FChanged serves every wait here:
 * for a job, for room and for idleness, which is why changes are announced with notify_all. A
 * job's exception is held in FFailure, the first one winning, until Wait takes it or Cancel drops
 * it.
 */
#include "Lib.SerialWorker.h"

#include <system_error>
#include <utility>

// A limit of 0 becomes 1, since Post waits for fewer than FMaxWaiting jobs and would otherwise
// wait forever.
TSerialWorker::TSerialWorker(size_t maxWaiting) : FMaxWaiting(maxWaiting == 0 ? 1 : maxWaiting) {}

TSerialWorker::~TSerialWorker() {
  {
    std::lock_guard lock(FMutex);
    FJobs.clear();
    FStopping = true;
  }
  FChanged.notify_all();
  if (FThread.joinable()) FThread.join();
}

void TSerialWorker::Post(std::function<void()> job) {
  if (!FThread.joinable()) {
    try {
      FThread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // No job can be queued at this point, as no thread has ever started, so running it here
      // keeps the order.
      try {
        job();
      } catch (...) {
        std::lock_guard lock(FMutex);
        if (!FFailure) FFailure = std::current_exception();
      }
      return;
    }
  }
  {
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [&] { return FJobs.size() < FMaxWaiting; });
    FJobs.push_back(std::move(job));
  }
  FChanged.notify_all();
}

std::exception_ptr TSerialWorker::Failure() {
  std::lock_guard lock(FMutex);
  return FFailure;
}

void TSerialWorker::Wait() {
  std::exception_ptr failure;
  {
    std::unique_lock lock(FMutex);
    WaitIdle(lock);
    failure = std::exchange(FFailure, nullptr);
  }
  if (failure) std::rethrow_exception(failure);
}

void TSerialWorker::Cancel() {
  std::unique_lock lock(FMutex);
  FJobs.clear();
  WaitIdle(lock);
  // Cleared only after the wait, because the running job may still fail.
  FFailure = nullptr;
}

void TSerialWorker::WaitIdle(std::unique_lock<std::mutex>& lock) {
  FChanged.wait(lock, [&] { return FJobs.empty() && !FRunning; });
}

void TSerialWorker::Run() {
  std::unique_lock lock(FMutex);
  for (;;) {
    FChanged.wait(lock, [&] { return FStopping || !FJobs.empty(); });
    if (FStopping) return;
    std::function<void()> job = std::move(FJobs.front());
    FJobs.pop_front();
    FRunning = true;
    lock.unlock();
    FChanged.notify_all();
    std::exception_ptr failure;
    try {
      job();
    } catch (...) {
      failure = std::current_exception();
    }
    // The job's captures go before the owner hears that it ran.
    job = nullptr;
    lock.lock();
    FRunning = false;
    if (failure && !FFailure) FFailure = failure;
    FChanged.notify_all();
  }
}
