#include "Net.BackgroundJob.h"

#include "Lib.ExceptionHook.h"

void ReportJobEnd(std::exception_ptr failure, const std::function<void(std::exception_ptr)>& onException,
                  const std::function<void()>& onDone) {
  if (!failure) {
    if (onDone) onDone();
  } else if (onException) {
    onException(failure);
  } else {
    HandleApplicationException(failure);
  }
}

void TBackgroundJob::Start(std::function<void()> work, TEndProc ended) {
  Cancel();
  auto token = std::make_shared<TToken>();
  FToken = token;
  FThread = std::thread([this, token, work = std::move(work), ended = std::move(ended)] {
    std::exception_ptr failure;
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    // `this` is used only while the token says the job is not cancelled: the
    // owner cancels before it goes away, on the same thread that runs this call.
    Queue([this, token, failure, ended] {
      if (token->Cancelled) return;
      FThread.join();
      FToken.reset();
      ended(failure);
    });
  });
}

void TBackgroundJob::Report(TThreadProcedure proc) {
  Queue([token = FToken, proc = std::move(proc)] {
    if (!token->Cancelled) proc();
  });
}

void TBackgroundJob::Cancel() {
  if (FToken) FToken->Cancelled = true;
  if (FThread.joinable()) FThread.join();
  // Only now: the job's thread reads the token until it has ended.
  FToken.reset();
}
