#pragma once
// Threads for the tests of the thread rules: a call run on a thread of its own,
// and a monitor held by another thread.

#include <future>
#include <mutex>
#include <semaphore>
#include <thread>
#include <utility>

#include "Lib.Monitor.h"

// Runs `call` on a new thread and returns its result there; the thread has ended
// when it returns.
template <typename TCall>
auto OnAnotherThread(TCall&& call) {
  return std::async(std::launch::async, std::forward<TCall>(call)).get();
}

// Holds `monitor` on a thread of its own from construction to destruction.
class THeldElsewhere {
 public:
  explicit THeldElsewhere(TMonitor& monitor)
      : FThread([this, &monitor] {
          const std::lock_guard hold(monitor);
          FHeld.release();
          FRelease.acquire();
        }) {
    FHeld.acquire();
  }
  ~THeldElsewhere() {
    FRelease.release();
    FThread.join();
  }
  THeldElsewhere(const THeldElsewhere&) = delete;
  THeldElsewhere& operator=(const THeldElsewhere&) = delete;

 private:
  std::binary_semaphore FHeld{0};
  std::binary_semaphore FRelease{0};
  std::thread FThread;
};
