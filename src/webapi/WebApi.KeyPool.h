#pragma once
// The web-user key-pair pool: a worker thread that keeps up to size + 1 private
// keys ready, so that a web registration takes one at once instead of waiting
// for RSA key generation. It refills once a taker leaves fewer than size keys.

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
  // Stops the thread when Stop was not called.
  ~TGenKeyThread();
  TGenKeyThread(const TGenKeyThread&) = delete;
  TGenKeyThread& operator=(const TGenKeyThread&) = delete;

  // Takes the oldest key; false at once when the pool is empty. Wakes the
  // generator whenever fewer than the target size remain.
  bool TryGetKey(TBytes& key);
  // Returns once the thread has ended; a key being made is dropped.
  void Stop();

  int32_t KeyPoolSize() const { return FKeyPoolSize; }
  size_t Count() const;

 private:
  void Run();

  const int32_t FKeyPoolSize;
  TKeyGenerator FGenerator;
  mutable std::mutex FLock;
  std::condition_variable FWake;
  std::deque<TBytes> FKeys;
  // Checked and changed under FLock together with FKeys, so that a taker's
  // wake-up is never undone by the generator seeing an older count.
  bool FGrow = true;
  // A taker came while a key was being made: a failed attempt still leaves
  // that taker's wake-up standing.
  bool FAskedWhileMaking = false;
  bool FStopped = false;
  std::thread FThread;
};
