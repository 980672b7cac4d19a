/*
 * Exercises a pool whose own thread makes keys ahead of demand by calling a generator the test
 * supplies. The tests hold the generator at a gate or let it throw, to catch the thread at a
 * chosen moment. The pool is expected to fill to one above its size and rest, and to start again
 * when a TryGetKey leaves it below its size or finds it empty. Since the thread keeps its own
 * time, the tests poll for a count up to a deadline and use short sleeps to show that nothing
 * further happens.
 */
#include "WebApi.KeyPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A key generator that counts its keys and, while closed, holds each call.
class TGatedGenerator {
 public:
  TBytes operator()() {
    std::unique_lock<std::mutex> lock(FLock);
    FWake.wait(lock, [this] { return FOpen; });
    // Keys are numbered from 1, so a key's value tells when it was made; the byte wraps to 0 at
    // the 256th.
    return TBytes{uint8_t(++Made)};
  }
  void SetOpen(bool open) {
    {
      const std::lock_guard<std::mutex> guard(FLock);
      FOpen = open;
    }
    FWake.notify_all();
  }
  // Atomic because the tests read it without FLock while the pool's thread counts up.
  std::atomic<int> Made = 0;

 private:
  std::mutex FLock;
  std::condition_variable FWake;
  bool FOpen = true;
};

// Waits up to 5 s for `done`; its last answer.
bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  // Asks once more after the loop, so a condition met during the last sleep still counts. `done`
  // must therefore bear being called again after it has answered true.
  return done();
}

bool WaitForCount(const TGenKeyThread& pool, size_t count) {
  return WaitUntil([&] { return pool.Count() == count; });
}

TEST(GenKeyThread, FillsToOneAboveItsSize) {
  struct TCase {
    int32_t Requested;
    int32_t Size;
  };
  for (const TCase c : {TCase{0, 1}, TCase{1, 1}, TCase{2, 2}, TCase{20, 20}}) {
    SCOPED_TRACE(c.Requested);
    // Declared before the pool and so destroyed after it, because the pool's thread calls it by
    // reference.
    TGatedGenerator generator;
    TGenKeyThread pool(c.Requested, [&] { return generator(); });
    EXPECT_EQ(pool.KeyPoolSize(), c.Size);
    ASSERT_TRUE(WaitForCount(pool, size_t(c.Size) + 1));
    // Gives a surplus key time to appear: for size 20, Made must stay at 21.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(generator.Made, c.Size + 1);
  }
}

TEST(GenKeyThread, RefillsOnlyBelowItsSizeAndHandsOutOldestFirst) {
  TGatedGenerator generator;
  TGenKeyThread pool(20, [&] { return generator(); });
  ASSERT_TRUE(WaitForCount(pool, 21));
  TBytes key;
  ASSERT_TRUE(pool.TryGetKey(key));
  EXPECT_EQ(key, TBytes{1});
  // Taking one of 21 leaves 20, which is not below the size, so no key may be made.
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(pool.Count(), 20u);
  EXPECT_EQ(generator.Made, 21);

  ASSERT_TRUE(pool.TryGetKey(key));
  EXPECT_EQ(key, TBytes{2});
  // The second take leaves 19, below 20, so the pool makes two keys to get back to 21, and Made
  // goes from 21 to 23.
  EXPECT_TRUE(WaitForCount(pool, 21));
  EXPECT_EQ(generator.Made, 23);
}

TEST(GenKeyThread, EmptyPoolAnswersAtOnceAndWakesTheGenerator) {
  TGatedGenerator generator;
  // Closed before the pool exists, or its thread could slip a key in before the first TryGetKey.
  generator.SetOpen(false);
  TGenKeyThread pool(1, [&] { return generator(); });
  TBytes key;
  EXPECT_FALSE(pool.TryGetKey(key));
  EXPECT_TRUE(key.empty());
  generator.SetOpen(true);
  ASSERT_TRUE(WaitForCount(pool, 2));
  // Many takers against the generator: the pool always comes back to its
  // size, and to one above it when the last taker left it below.
  for (int round = 0; round < 200; ++round) pool.TryGetKey(key);
  EXPECT_TRUE(WaitUntil([&] { return pool.Count() >= 1; }));
  std::this_thread::sleep_for(20ms);
  EXPECT_GE(pool.Count(), 1u);
  EXPECT_LE(pool.Count(), 2u);
}

TEST(GenKeyThread, StopEndsTheThreadIdleOrGenerating) {
  {
    TGatedGenerator generator;
    TGenKeyThread pool(1, [&] { return generator(); });
    ASSERT_TRUE(WaitForCount(pool, 2));
    pool.Stop();
    TBytes key;
    // Stop ends the making of keys but leaves those already in the pool to be taken.
    EXPECT_TRUE(pool.TryGetKey(key));
  }
  TGatedGenerator generator;
  generator.SetOpen(false);
  TGenKeyThread pool(1, [&] { return generator(); });
  // Stop blocks this thread while the generator is held at the gate, so another thread has to open
  // it.
  std::thread opener([&] {
    std::this_thread::sleep_for(20ms);
    generator.SetOpen(true);
  });
  pool.Stop();  // waits for the key being made, which is dropped
  opener.join();
  EXPECT_EQ(pool.Count(), 0u);
}

TEST(GenKeyThread, GeneratorFailureWaitsForTheNextTaker) {
  std::atomic<int> calls = 0;
  TGenKeyThread pool(1, [&]() -> TBytes {
    if (++calls == 1) throw std::runtime_error("no entropy");
    return TBytes{7};
  });
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (calls == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  // A thread that retried by itself after the failure would have put keys in the pool by now.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(pool.Count(), 0u);
  TBytes key;
  EXPECT_FALSE(pool.TryGetKey(key));
  EXPECT_TRUE(WaitForCount(pool, 2));
}

TEST(GenKeyThread, ATakerDuringAFailingAttemptStillWakesTheGenerator) {
  std::mutex lock;
  std::condition_variable asked;
  bool taken = false;
  std::atomic<int> calls = 0;
  TGenKeyThread pool(1, [&]() -> TBytes {
    if (++calls > 1) return TBytes{7};
    // The first attempt fails only after a taker has come and gone.
    std::unique_lock<std::mutex> guard(lock);
    asked.wait(guard, [&] { return taken; });
    throw std::runtime_error("no entropy");
  });
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (calls == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  TBytes key;
  // This request arrives while the thread is inside the failing call, not asleep. It has to be
  // remembered past the failure, or the pool would stay empty and the wait below would time out.
  EXPECT_FALSE(pool.TryGetKey(key));
  {
    const std::lock_guard<std::mutex> guard(lock);
    taken = true;
  }
  asked.notify_all();
  EXPECT_TRUE(WaitForCount(pool, 2));
}

}  // namespace
