#pragma once
// Runs jobs one after the other, in the order they were posted, on a thread of
// its own that lives as long as the worker: a run of jobs starts no thread per
// job, and the poster waits only when the queue is full. Post, Wait and Cancel
// belong to one thread, the owner's.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class TSerialWorker {
 public:
  // At most `maxWaiting` jobs wait beside the running one.
  explicit TSerialWorker(size_t maxWaiting);
  // Drops the jobs not started and waits for the running one.
  ~TSerialWorker();
  TSerialWorker(const TSerialWorker&) = delete;
  TSerialWorker& operator=(const TSerialWorker&) = delete;

  // Queues `job`, after waiting for room. Without a thread (none could be
  // started) the job runs here and now.
  void Post(std::function<void()> job);
  // The first exception a job threw since the last Wait or Cancel, or none;
  // does not wait.
  std::exception_ptr Failure();
  // Waits until every job posted has run, then rethrows the first exception
  // one of them threw since the last Wait or Cancel.
  void Wait();
  // Drops the jobs not started, waits for the running one and forgets failures.
  void Cancel();

 private:
  void Run();
  // Under FMutex: until nothing is queued or running.
  void WaitIdle(std::unique_lock<std::mutex>& lock);

  const size_t FMaxWaiting;
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::deque<std::function<void()>> FJobs;
  bool FRunning = false, FStopping = false;
  std::exception_ptr FFailure;
  std::thread FThread;
};
