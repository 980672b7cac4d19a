#include "Accounts.KeyPool.h"

#include "Lib.ExceptionHook.h"

TKeyPool::TKeyPool(TKeyGenerator generator) : FGenerator(std::move(generator)) {}

TKeyPool::~TKeyPool() {
  {
    const std::lock_guard<std::mutex> guard(FLock);
    FStopping = true;
  }
  FWake.notify_all();
  if (FThread.joinable()) FThread.join();
}

void TKeyPool::Generate() {
  {
    const std::lock_guard<std::mutex> guard(FLock);
    ++FRequested;
    if (!FThread.joinable()) FThread = std::thread(&TKeyPool::Run, this);
  }
  FWake.notify_all();
}

TBytes TKeyPool::Peek() const {
  const std::lock_guard<std::mutex> guard(FLock);
  return FKey;
}

TBytes TKeyPool::Take() {
  const std::lock_guard<std::mutex> guard(FLock);
  TBytes key;
  key.swap(FKey);
  return key;
}

void TKeyPool::Put(TBytes key) {
  const std::lock_guard<std::mutex> guard(FLock);
  FKey = std::move(key);
}

void TKeyPool::Run() {
  std::unique_lock<std::mutex> lock(FLock);
  for (;;) {
    FWake.wait(lock, [this] { return FStopping || FServed < FRequested; });
    if (FStopping) return;
    const uint64_t covers = FRequested;
    // The lock is not held while the key is made, so that the owner's thread never waits for it.
    lock.unlock();
    TBytes key;
    try {
      key = FGenerator();
    } catch (...) {
      // Reported, not raised: the thread must live on for the owner's next request.
      HandleApplicationException();
    }
    lock.lock();
    FServed = covers;
    if (!key.empty()) FKey = std::move(key);
  }
}
