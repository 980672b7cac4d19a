#pragma once
// One job at a time on a thread of its own, reporting to the main thread: its
// progress through queued calls and its end through one call with what it
// raised. A cancelled job reports nothing more, so that its owner may go away
// as soon as Cancel returns.

#include <exception>
#include <functional>
#include <memory>
#include <thread>

#include "Lib.MainLoop.h"

// A job's end as its owner reports it: a failure to `onException`, or to the
// exception hook when that is not set; otherwise `onDone`, when set.
void ReportJobEnd(std::exception_ptr failure, const std::function<void(std::exception_ptr)>& onException,
                  const std::function<void()>& onDone);

class TBackgroundJob {
 public:
  // Receives what the job raised; null when it ended normally.
  using TEndProc = std::function<void(std::exception_ptr)>;

  TBackgroundJob() = default;
  // Cancels a running job.
  ~TBackgroundJob() { Cancel(); }
  TBackgroundJob(const TBackgroundJob&) = delete;
  TBackgroundJob& operator=(const TBackgroundJob&) = delete;

  // Main thread only, with no job running: runs `work` on a new thread; when it
  // has ended, `ended` runs on the main thread unless Cancel came first.
  void Start(std::function<void()> work, TEndProc ended);
  // From the job's thread: queues `proc` to the main thread, where it runs
  // unless the job was cancelled meanwhile.
  void Report(TThreadProcedure proc);
  // Main thread only: drops the end call and the queued reports, then waits for
  // the thread to end. The caller makes the work stop first (it is not
  // interrupted). Nothing when no job runs.
  void Cancel();
  // A job was started and neither its end call ran nor Cancel.
  bool Running() const { return FThread.joinable(); }

 private:
  // Lives as long as the last queued call of its job; touched on the main thread only.
  struct TToken {
    bool Cancelled = false;
  };

  std::shared_ptr<TToken> FToken;
  std::thread FThread;
};
