#include "Net.IOService.h"

#include <thread>
#include <vector>

namespace {

constexpr int kIOThreads = 2;

class TIOService {
 public:
  TIOService() : FWork(asio::make_work_guard(FContext)) {
    for (int i = 0; i < kIOThreads; ++i) FThreads.emplace_back([this] { FContext.run(); });
  }
  ~TIOService() {
    FWork.reset();
    FContext.stop();
    for (std::thread& thread : FThreads) thread.join();
  }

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
