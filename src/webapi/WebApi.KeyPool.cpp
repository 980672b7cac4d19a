/*
 * Keeps generated keys in a queue shared by takers and one worker thread. FLock guards the queue
 * and the flags, and FWake wakes the worker when a taker asks for more or Stop is called.
 */
#include "WebApi.KeyPool.h"

#include "Lib.ExceptionHook.h"

TGenKeyThread::TGenKeyThread(int32_t keyPoolSize, TKeyGenerator generator)
    : FKeyPoolSize(keyPoolSize < 2 ? 1 : keyPoolSize), FGenerator(std::move(generator)) {
  // Started in the body, when every member the worker uses is already constructed.
  FThread = std::thread(&TGenKeyThread::Run, this);
}

TGenKeyThread::~TGenKeyThread() { Stop(); }

bool TGenKeyThread::TryGetKey(TBytes& key) {
  bool taken = false;
  {
    const std::lock_guard<std::mutex> guard(FLock);
    if (!FKeys.empty()) {
      key = std::move(FKeys.front());
      FKeys.pop_front();
      taken = true;
    }
    // With a size of 2 the worker fills up to 3 keys and rests; taking one leaves 2 and starts
    // nothing, taking another leaves 1 and sets FGrow.
    if (FKeys.size() < size_t(FKeyPoolSize)) FGrow = FAskedWhileMaking = true;
  }
  FWake.notify_all();
  return taken;
}

void TGenKeyThread::Stop() {
  {
    const std::lock_guard<std::mutex> guard(FLock);
    FStopped = true;
  }
  FWake.notify_all();
  // The test lets the destructor call Stop again after an earlier call.
  if (FThread.joinable()) FThread.join();
}

size_t TGenKeyThread::Count() const {
  const std::lock_guard<std::mutex> guard(FLock);
  return FKeys.size();
}

void TGenKeyThread::Run() {
  std::unique_lock<std::mutex> lock(FLock);
  for (;;) {
    FWake.wait(lock, [this] { return FStopped || FGrow; });
    if (FStopped) return;
    // Made without the lock, so that takers on the main thread never wait for it.
    FAskedWhileMaking = false;
    lock.unlock();
    TBytes key;
    try {
      key = FGenerator();
    } catch (...) {
      HandleApplicationException();
    }
    lock.lock();
    // Stop may have come while the lock was released.
    if (FStopped) return;
    if (key.empty()) {
      // A failing generator is not retried in a loop: the next taker wakes it.
      FGrow = FAskedWhileMaking;
      continue;
    }
    FKeys.push_back(std::move(key));
    if (FKeys.size() > size_t(FKeyPoolSize)) FGrow = false;
  }
}
