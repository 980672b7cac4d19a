#include "Net.IOService.h"

#include <malloc.h>

#include <thread>
#include <vector>

namespace {

constexpr int kIOThreads = 2;
// Message buffers of up to the message cap come and go in bursts on several
// threads; by default the allocator hands freed memory back to the system at
// once and every burst pays for the pages again. Below this size it keeps it.
constexpr int kKeptFreeMemory = 64 * 1024 * 1024;

class TIOService {
 public:
  TIOService() : FWork(asio::make_work_guard(FContext)) {
    ::mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
    ::mallopt(M_MMAP_THRESHOLD, kKeptFreeMemory);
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
