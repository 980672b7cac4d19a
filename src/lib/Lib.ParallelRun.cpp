/*
 * Shares indexed jobs between worker threads and the owner through one atomic state per index.
 * Workers draw indexes from FNext, Wait claims the one it needs, and the exchange in TryRun lets
 * just one of them run it. An exception is kept per index until Wait rethrows it.
 */
#include "Lib.ParallelRun.h"

#include <algorithm>
#include <system_error>
#include <utility>

TParallelRun::TParallelRun(size_t count, std::function<void(size_t index)> job, size_t jobsPerThread)
    : FJob(std::move(job)),
      FStates(std::make_unique<std::atomic<uint8_t>[]>(count)),
      FFailures(count),
      FCount(count) {
  for (size_t i = 0; i < count; ++i) FStates[i].store(kFree, std::memory_order_relaxed);
  // With 8 jobs per thread, 20 jobs give 2 threads and 7 give none; Wait then runs the jobs
  // itself.
  const size_t wanted = std::min(kMaxParallelWorkers, count / std::max<size_t>(jobsPerThread, 1));
  FWorkers.reserve(wanted);
  for (size_t k = 0; k < wanted; ++k) {
    try {
      FWorkers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // The threads there are, and the owner, do the rest.
      break;
    }
  }
}

TParallelRun::~TParallelRun() {
  FStopping = true;
  for (std::thread& worker : FWorkers) worker.join();
}

bool TParallelRun::TryRun(size_t index) {
  uint8_t expected = kFree;
  if (!FStates[index].compare_exchange_strong(expected, kTaken, std::memory_order_acquire)) return false;
  try {
    FJob(index);
  } catch (...) {
    FFailures[index] = std::current_exception();
  }
  // Release pairs with the acquire load in Wait, so the job's results and FFailures[index] are
  // visible once kDone is seen.
  FStates[index].store(kDone, std::memory_order_release);
  FStates[index].notify_all();
  return true;
}

void TParallelRun::Work() {
  for (size_t i; !FStopping.load(std::memory_order_relaxed) && (i = FNext.fetch_add(1)) < FCount;) TryRun(i);
}

void TParallelRun::Wait(size_t index) {
  if (!TryRun(index)) {
    for (uint8_t state; (state = FStates[index].load(std::memory_order_acquire)) != kDone;)
      FStates[index].wait(state);
  }
  if (FFailures[index]) std::rethrow_exception(FFailures[index]);
}
