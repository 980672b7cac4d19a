/*
 * Keeps waiting and running operations in one state object under one lock and gives each started
 * operation its own thread. RunWorker runs Main, flags its end and queues a closure for the main
 * loop; that closure runs Completion, then FinishOperation removes the entry, starts waiting
 * operations and joins the thread. A slot therefore stays taken until the main loop has run the
 * closure, even when Main ended long before.
 */
#include "Services.OperationQueue.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "Lib.MainLoop.h"
#include "Lib.Types.h"

struct TOperationQueueState {
  struct TRunning {
    std::thread Thread;
    std::shared_ptr<TOperation> Operation;
    // Set once Main returned or threw, while the entry stays until its completion ran. The
    // destructor waits for this flag and not for an empty map, which only the main thread it
    // blocks could bring about.
    bool MainEnded = false;
  };

  mutable std::mutex Lock;
  std::condition_variable MainEnded;
  int32_t MaxCount = 1;
  bool Closed = false;
  std::deque<std::unique_ptr<TOperation>> Waiting;
  std::map<uint64_t, TRunning> Running;
  uint64_t NextID = 1;
};

namespace {

// Both run with the state's lock held.
void StartLocked(const std::shared_ptr<TOperationQueueState>& state, std::unique_ptr<TOperation> op);
void StartWaitingLocked(const std::shared_ptr<TOperationQueueState>& state) {
  // With the maximum raised from 1 to 3, one running and five waiting, two start and three go on
  // waiting. A maximum of 0 starts nothing.
  while (!state->Closed && !state->Waiting.empty() && int32_t(state->Running.size()) < state->MaxCount) {
    std::unique_ptr<TOperation> next = std::move(state->Waiting.front());
    state->Waiting.pop_front();
    StartLocked(state, std::move(next));
  }
}

// On the main thread, after the operation's completion ran (or was dropped):
// the thread has nothing left to do but end, so joining it does not wait long.
void FinishOperation(const std::shared_ptr<TOperationQueueState>& state, uint64_t id) {
  std::thread ended;
  {
    const std::lock_guard guard(state->Lock);
    const auto found = state->Running.find(id);
    // The entry is gone when a completion destroyed its own queue: the destructor has then joined
    // the thread already.
    if (found == state->Running.end()) return;
    ended = std::move(found->second.Thread);
    state->Running.erase(found);
    StartWaitingLocked(state);
  }
  if (ended.joinable()) ended.join();
}

void RunWorker(const std::shared_ptr<TOperationQueueState>& state, uint64_t id,
               std::shared_ptr<TOperation> op) {
  std::exception_ptr failure;
  try {
    if (op->Main) op->Main(*op);
  } catch (...) {
    failure = std::current_exception();
  }
  // The completion travels to the main thread; the queue may be gone when it
  // arrives, so it holds the state only weakly.
  TThreadProcedure complete = [weak = std::weak_ptr(state), id, op, failure] {
    const auto alive = weak.lock();
    if (!alive) return;
    // Declared before `clear`, so it runs last, and on every way out: a dropped or throwing
    // completion still frees its slot.
    const TDefer finish([&] { FinishOperation(alive, id); });
    if (op->Terminated() || !op->Completion) return;
    op->FException = failure;
    const TDefer clear([&] { op->FException = nullptr; });
    op->Completion(*op);
  };
  {
    // Must precede the queueing. Otherwise FinishOperation could erase the entry first, and
    // Running[id] would create an empty one that keeps a slot taken.
    const std::lock_guard guard(state->Lock);
    state->Running[id].MainEnded = true;
  }
  state->MainEnded.notify_all();
  try {
    ForceQueue(std::move(complete));
  } catch (...) {
    // Without a main loop nothing can complete; the destructor still joins.
  }
}

void StartLocked(const std::shared_ptr<TOperationQueueState>& state, std::unique_ptr<TOperation> op) {
  const uint64_t id = state->NextID++;
  std::shared_ptr<TOperation> shared(std::move(op));
  // The caller's lock keeps the worker from flagging this entry before Thread is assigned, even
  // when Main returns at once.
  auto& running = state->Running[id];
  running.Operation = shared;
  running.Thread = std::thread(RunWorker, state, id, shared);
}

}  // namespace

TOperationQueue::TOperationQueue(int32_t maxConcurrentOperationCount)
    : FState(std::make_shared<TOperationQueueState>()) {
  FState->MaxCount = maxConcurrentOperationCount;
}

TOperationQueue::~TOperationQueue() {
  Cancel();
  std::vector<std::thread> threads;
  {
    std::unique_lock guard(FState->Lock);
    FState->Closed = true;
    // Waiting releases the lock, so the workers can set their flags.
    FState->MainEnded.wait(guard, [&] {
      for (const auto& [id, running] : FState->Running)
        if (!running.MainEnded) return false;
      return true;
    });
    for (auto& [id, running] : FState->Running) threads.push_back(std::move(running.Thread));
    FState->Running.clear();
  }
  for (std::thread& thread : threads)
    if (thread.joinable()) thread.join();
}

int32_t TOperationQueue::MaxConcurrentOperationCount() const {
  const std::lock_guard guard(FState->Lock);
  return FState->MaxCount;
}

void TOperationQueue::SetMaxConcurrentOperationCount(int32_t value) {
  const std::lock_guard guard(FState->Lock);
  // Lowering it stops nothing: from 4 to 2 with four running, the next waiting operation starts
  // only once three have finished.
  FState->MaxCount = value;
  StartWaitingLocked(FState);
}

void TOperationQueue::AddOperation(std::unique_ptr<TOperation> operation) {
  const std::lock_guard guard(FState->Lock);
  // A free slot means nothing older is waiting, because finishing an operation and raising the
  // maximum both refill the slots under this lock.
  if (int32_t(FState->Running.size()) < FState->MaxCount)
    StartLocked(FState, std::move(operation));
  else
    FState->Waiting.push_back(std::move(operation));
}

void TOperationQueue::AddOperation(TOperationProc main, TOperationProc completion) {
  AddOperation(std::make_unique<TOperation>(std::move(main), std::move(completion)));
}

void TOperationQueue::Cancel() {
  std::deque<std::unique_ptr<TOperation>> dropped;
  {
    const std::lock_guard guard(FState->Lock);
    dropped.swap(FState->Waiting);
    // This also drops a completion already queued, since the flag is read when it arrives; until
    // then the operation keeps its slot.
    for (auto& [id, running] : FState->Running) running.Operation->FTerminated = true;
  }
  // The waiting operations are freed outside the lock: their destructors are the caller's code.
}

int32_t TOperationQueue::RunningCount() const {
  const std::lock_guard guard(FState->Lock);
  return int32_t(FState->Running.size());
}

int32_t TOperationQueue::WaitingCount() const {
  const std::lock_guard guard(FState->Lock);
  return int32_t(FState->Waiting.size());
}
