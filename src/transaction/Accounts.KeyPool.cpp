#include "Accounts.KeyPool.h"

#include "Lib.ExceptionHook.h"

TGenKeyThread::TGenKeyThread(int32_t keyPoolSize, TKeyGenerator generator)
    : FKeyPoolSize(keyPoolSize < 2 ? 1 : keyPoolSize), FGenerator(std::move(generator)) {
  const std::lock_guard<std::mutex> guard(FLock);
  Grow();
}

// Size 0: no reserve to refill, room for the one key that Generate replaces.
TGenKeyThread::TGenKeyThread(TKeyGenerator generator) : FKeyPoolSize(0), FGenerator(std::move(generator)) {}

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
    if (FKeys.size() < size_t(FKeyPoolSize)) Grow();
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
  if (FThread.joinable()) FThread.join();
}

void TGenKeyThread::Generate() {
  {
    const std::lock_guard<std::mutex> guard(FLock);
    Grow();
  }
  FWake.notify_all();
}

TBytes TGenKeyThread::Peek() const {
  const std::lock_guard<std::mutex> guard(FLock);
  return FKeys.empty() ? TBytes() : FKeys.front();
}

void TGenKeyThread::Put(TBytes key) {
  const std::lock_guard<std::mutex> guard(FLock);
  FKeys.push_back(std::move(key));
  DropOverCapacity();
}

size_t TGenKeyThread::Count() const {
  const std::lock_guard<std::mutex> guard(FLock);
  return FKeys.size();
}

void TGenKeyThread::Grow() {
  FGrow = FAskedWhileMaking = true;
  if (!FThread.joinable() && !FStopped) FThread = std::thread(&TGenKeyThread::Run, this);
}

void TGenKeyThread::DropOverCapacity() {
  while (FKeys.size() > size_t(FKeyPoolSize) + 1) FKeys.pop_front();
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
      // Reported, not raised: the thread must live on for the owner's next request.
      HandleApplicationException();
    }
    lock.lock();
    if (FStopped) return;
    // A failing generator is not retried in a loop: the next taker or Generate wakes it.
    const bool made = !key.empty();
    if (made) {
      FKeys.push_back(std::move(key));
      DropOverCapacity();
    }
    FGrow = FAskedWhileMaking || (made && FKeys.size() <= size_t(FKeyPoolSize));
  }
}
