#include "Lib.MainLoop.h"

#include <future>
#include <mutex>

#include "Lib.Exceptions.h"

namespace {

// Never destroyed, so that threads still posting at process exit find it.
std::mutex& LoopMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
IMainLoop* gLoop = nullptr;

// Posts under the lock so that a loop being removed is never called.
void Post(TThreadProcedure proc) {
  std::lock_guard lock(LoopMutex());
  if (gLoop != nullptr) gLoop->Post(std::move(proc));
}

}  // namespace

void SetMainLoop(IMainLoop* loop) {
  std::lock_guard lock(LoopMutex());
  gLoop = loop;
}

IMainLoop& MainLoop() {
  std::lock_guard lock(LoopMutex());
  if (gLoop == nullptr) throw EAssertionFailed("no main loop is installed");
  return *gLoop;
}

bool IsMainThread() {
  std::lock_guard lock(LoopMutex());
  return gLoop != nullptr && gLoop->IsMainThread();
}

// One look at the loop under its lock: this hands every request of the HTTP
// server to the main thread.
void Queue(TThreadProcedure proc) {
  {
    std::lock_guard lock(LoopMutex());
    if (gLoop == nullptr) return;
    if (!gLoop->IsMainThread()) return gLoop->Post(std::move(proc));
  }
  proc();
}

void ForceQueue(TThreadProcedure proc) { Post(std::move(proc)); }

void Synchronize(TThreadProcedure proc) {
  if (IsMainThread()) {
    proc();
    return;
  }
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> result = done->get_future();
  Post([done, proc = std::move(proc)] {
    try {
      proc();
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  });
  result.get();
}
