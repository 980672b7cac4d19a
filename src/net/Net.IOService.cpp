#include "Net.IOService.h"

#include <thread>

namespace {

class TIOService {
 public:
  TIOService() : FWork(asio::make_work_guard(FContext)), FThread([this] { FContext.run(); }) {}
  ~TIOService() {
    FWork.reset();
    FContext.stop();
    FThread.join();
  }

  asio::io_context FContext;

 private:
  asio::executor_work_guard<asio::io_context::executor_type> FWork;
  std::thread FThread;
};

}  // namespace

asio::io_context& NetIOContext() {
  static TIOService service;
  return service.FContext;
}
