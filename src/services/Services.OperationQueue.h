#pragma once
// Units of work run on worker threads, at most a set number at once, each
// handing its outcome back to the main thread. One thread per running
// operation; the others wait in first-in-first-out order. A worker never waits
// for the main thread: a finished Main queues its completion, and the slot is
// freed (and the oldest waiting operation started) on the main thread after it.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

class TOperation;
struct TOperationQueueState;
using TOperationProc = std::function<void(TOperation&)>;

class TOperation {
 public:
  TOperation() = default;
  TOperation(TOperationProc main, TOperationProc completion)
      : Main(std::move(main)), Completion(std::move(completion)) {}
  virtual ~TOperation() = default;
  TOperation(const TOperation&) = delete;
  TOperation& operator=(const TOperation&) = delete;

  // True when Main returned normally; meaningful inside Completion.
  bool IsCompleted() const { return !FException; }
  // True once the queue was cancelled: a long Main should stop early (its
  // completion is dropped anyway). Safe from any thread.
  bool Terminated() const { return FTerminated; }

  // The exception that ended Main, or none; set before Completion runs.
  std::exception_ptr FException;
  // Run on a worker thread.
  TOperationProc Main;
  // Run on the main thread after Main; may be empty.
  TOperationProc Completion;

 private:
  friend class TOperationQueue;
  std::atomic<bool> FTerminated{false};
};

class TOperationQueue {
 public:
  // Main thread only, like every method here; the process's main loop must run
  // for completions to arrive and waiting operations to start.
  explicit TOperationQueue(int32_t maxConcurrentOperationCount);
  // Cancels, then waits until every running Main has returned. Must not be
  // called from a worker of this queue.
  ~TOperationQueue();
  TOperationQueue(const TOperationQueue&) = delete;
  TOperationQueue& operator=(const TOperationQueue&) = delete;

  int32_t MaxConcurrentOperationCount() const;
  void SetMaxConcurrentOperationCount(int32_t value);

  // Takes the operation: starts it when fewer than the maximum run, else queues it.
  void AddOperation(std::unique_ptr<TOperation> operation);
  void AddOperation(TOperationProc main, TOperationProc completion);
  // Frees every waiting operation unrun and marks the running ones terminated:
  // their Main runs to its end, but their Completion never runs.
  void Cancel();

  // Operations counted as running (from start until after their completion) and waiting.
  int32_t RunningCount() const;
  int32_t WaitingCount() const;

 private:
  std::shared_ptr<TOperationQueueState> FState;
};
