#pragma once
// One private key made in advance on a background thread, so that a registration
// or a key import never waits for RSA key generation.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "Lib.Stream.h"

class TKeyPool {
 public:
  using TKeyGenerator = std::function<TBytes()>;

  // `generator` makes one private key; it runs on the pool's thread.
  explicit TKeyPool(TKeyGenerator generator);
  // Waits for a key being made, then ends the thread; no key is made afterwards.
  ~TKeyPool();
  TKeyPool(const TKeyPool&) = delete;
  TKeyPool& operator=(const TKeyPool&) = delete;

  // Returns at once; a new key replaces the pooled one when it is ready. Calls
  // that come while a key is being made ask for one more key after it. A generator
  // failure goes to the exception hook and leaves the pool as it was.
  void Generate();
  // The pooled key as a whole, or empty when none is ready.
  TBytes Peek() const;
  // The pooled key as a whole, leaving the pool empty; empty when none is ready.
  TBytes Take();
  // Replaces the pooled key.
  void Put(TBytes key);

 private:
  void Run();

  TKeyGenerator FGenerator;
  mutable std::mutex FLock;
  std::condition_variable FWake;
  TBytes FKey;
  uint64_t FRequested = 0;  // Generate calls so far
  uint64_t FServed = 0;     // requests that a key made since covers
  bool FStopping = false;
  std::thread FThread;  // started by the first Generate
};
