#pragma once
// A run of independent jobs, one per index, on a few threads started for the
// run while the caller goes on with the results in index order: the threads
// take the indexes from the first on, and the caller that needs a result no
// thread has taken yet computes it itself, so the run never keeps it waiting
// longer than doing the job alone, however busy the machine is. For work that
// is a pure function of its input (checks and digests of a batch).

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// Threads a run starts at most.
constexpr size_t kMaxParallelWorkers = 3;

class TParallelRun {
 public:
  // Starts job(0) … job(count − 1) on up to kMaxParallelWorkers threads, one
  // per `jobsPerThread` jobs (none for a shorter run, or when no thread can be
  // started). Calls for different indexes may run at the same time.
  TParallelRun(size_t count, std::function<void(size_t index)> job, size_t jobsPerThread = 8);
  // Skips the calls not started and waits for the running ones.
  ~TParallelRun();
  TParallelRun(const TParallelRun&) = delete;
  TParallelRun& operator=(const TParallelRun&) = delete;

  // Returns once job(index) has returned, having called it here when no thread
  // had taken it; raises again what that call raised. The owner's thread only.
  void Wait(size_t index);

 private:
  enum : uint8_t { kFree, kTaken, kDone };
  // Takes `index` when it is free and calls the job.
  bool TryRun(size_t index);
  void Work();

  std::function<void(size_t)> FJob;
  std::unique_ptr<std::atomic<uint8_t>[]> FStates;
  std::vector<std::exception_ptr> FFailures;
  size_t FCount;
  std::atomic<size_t> FNext{0};
  std::atomic<bool> FStopping{false};
  std::vector<std::thread> FWorkers;
};
