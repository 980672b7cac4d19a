/*
 * Runs one process-wide asio context on a small set of threads, and lets other threads hand work
 * to it and wait for the outcome through a promise.
 */
#include "Net.IOService.h"

#include <future>
#include <thread>
#include <vector>

namespace {

constexpr int kIOThreads = 2;

class TIOService {
 public:
  // The work guard keeps run() from returning while no handler is pending.
  TIOService() : FWork(asio::make_work_guard(FContext)) {
    for (int i = 0; i < kIOThreads; ++i) FThreads.emplace_back([this] { FContext.run(); });
  }
  ~TIOService() {
    FWork.reset();
    FContext.stop();
    for (std::thread& thread : FThreads) thread.join();
  }

  // Declared first, since the guard and the threads are built on it.
  asio::io_context FContext{kIOThreads};

 private:
  asio::executor_work_guard<asio::io_context::executor_type> FWork;
  std::vector<std::thread> FThreads;
};

}  // namespace

asio::io_context& NetIOContext() {
  static TIOService service;
  return service.FContext;
}

void RunOnIOThreads(const asio::any_io_executor& executor, std::function<void()> proc) {
  asio::io_context& context = NetIOContext();
  if (context.stopped()) return proc();
  if (context.get_executor().running_in_this_thread()) return asio::post(executor, std::move(proc));
  std::promise<void> ran;
  std::future<void> done = ran.get_future();
  // Capturing by reference holds because the caller stays in done.get() until the promise is set.
  asio::post(executor, [&proc, &ran] {
    try {
      proc();
      ran.set_value();
    } catch (...) {
      ran.set_exception(std::current_exception());
    }
  });
  done.get();
}
