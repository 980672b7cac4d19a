#pragma once
// The key-pair pool: private keys made in advance on a background thread, so
// that a registration or a key import never waits for RSA key generation.
// A pool of size N keeps up to N + 1 keys and refills once a taker leaves
// fewer than N behind (the web users' pool); a pool without a size holds the
// one key that each Generate makes anew (the local accounts' pool).

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "Lib.Stream.h"

class TGenKeyThread {
 public:
  using TKeyGenerator = std::function<TBytes()>;

  // Target size `keyPoolSize` (1 when below 2); the thread starts at once and
  // fills the pool with keys of `generator`, which runs on that thread.
  explicit TGenKeyThread(int32_t keyPoolSize, TKeyGenerator generator);
  // A pool of one key, made only on Generate; the thread starts with the first.
  explicit TGenKeyThread(TKeyGenerator generator);
  // Stops the thread when Stop was not called.
  ~TGenKeyThread();
  TGenKeyThread(const TGenKeyThread&) = delete;
  TGenKeyThread& operator=(const TGenKeyThread&) = delete;

  // Takes the oldest key; false at once when the pool is empty. Wakes the
  // generator whenever fewer than the target size remain.
  bool TryGetKey(TBytes& key);
  // Returns once the thread has ended; a key being made is dropped, and no key
  // is made afterwards. The keys held stay to be taken.
  void Stop();

  // Returns at once; one more key is made, and the oldest drops out when the
  // pool is full. Calls that come while a key is being made ask for one more
  // key after it.
  void Generate();
  // The key TryGetKey would take, whole, or empty when none is ready.
  TBytes Peek() const;
  // Adds `key` as if it had been made: the oldest drops out when the pool is full.
  void Put(TBytes key);

  int32_t KeyPoolSize() const { return FKeyPoolSize; }
  size_t Count() const;

 private:
  // Under FLock: lets the thread make keys, starting it when it has not run yet.
  void Grow();
  // Under FLock: keeps the oldest keys out beyond the pool's capacity.
  void DropOverCapacity();
  void Run();

  const int32_t FKeyPoolSize;
  TKeyGenerator FGenerator;
  mutable std::mutex FLock;
  std::condition_variable FWake;
  std::deque<TBytes> FKeys;
  // Checked and changed under FLock together with FKeys, so that a taker's
  // wake-up is never undone by the generator seeing an older count.
  bool FGrow = false;
  // A taker or Generate came while a key was being made: a failed attempt
  // still leaves its wake-up standing, and a made key one more to make.
  bool FAskedWhileMaking = false;
  bool FStopped = false;
  std::thread FThread;
};
