/*
 * Tests TGenKeyThread, which makes keys on a background thread, in two forms: a pool of a given
 * size that refills itself, and a pool of one key that makes a key on Generate. TGatedGenerator
 * holds the pool's thread inside a call until the test lets it go, so a test can act while a key
 * is being made. The n-th key is filled with the byte n, so order and replacement show in the
 * content. Tests poll for a state they expect, and sleep briefly where they check that nothing
 * further happens.
 */
#include "Accounts.KeyPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "Lib.ExceptionHook.h"
#include "Lib.Exceptions.h"

namespace {

using namespace std::chrono_literals;

// The n-th key a generator makes.
TBytes Key(int n) { return TBytes(1000, uint8_t(n)); }

// A generator that makes Key(n) as its n-th key, each only when the test lets
// it: closed at first, it holds every call until Allow or Open.
class TGatedGenerator {
 public:
  // Each call raises FStarted and waits until FAllowed has caught up. After Allow(1) the first
  // call passes; the second makes FStarted 2 and waits for another Allow. The first notify wakes
  // WaitStarted. This relies on calls coming one at a time, as they do from a pool's single
  // thread.
  TBytes operator()() {
    std::unique_lock<std::mutex> lock(FLock);
    ++FStarted;
    FChanged.notify_all();
    FChanged.wait(lock, [this] { return FAllowed >= FStarted; });
    // Checked after the gate: a failing call uses up an allowance and counts as started, but not
    // as made, so the next good key keeps the number.
    if (FFail) throw Exception("no entropy");
    ++FMade;
    FChanged.notify_all();
    return Key(FMade);
  }
  // Lets `count` more keys be made.
  void Allow(int count) {
    const std::lock_guard<std::mutex> guard(FLock);
    // Allowances add up. Open adds half of INT_MAX, which leaves room for further Allow calls
    // without overflow.
    FAllowed += count;
    FChanged.notify_all();
  }
  // Lets every key be made from now on.
  void Open() { Allow(INT_MAX / 2); }
  void WaitStarted(int count) {
    std::unique_lock<std::mutex> lock(FLock);
    FChanged.wait(lock, [&] { return FStarted >= count; });
  }
  int Started() {
    const std::lock_guard<std::mutex> guard(FLock);
    return FStarted;
  }
  int Made() {
    const std::lock_guard<std::mutex> guard(FLock);
    return FMade;
  }
  void SetFail(bool fail) {
    const std::lock_guard<std::mutex> guard(FLock);
    FFail = fail;
  }

 private:
  std::mutex FLock;
  std::condition_variable FChanged;
  int FStarted = 0, FAllowed = 0, FMade = 0;
  bool FFail = false;
};

// Waits up to 5 s for `done`; its last answer.
bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  // Asked once more, so a condition met during the last sleep still counts.
  return done();
}

bool WaitForCount(const TGenKeyThread& pool, size_t count) {
  return WaitUntil([&] { return pool.Count() == count; });
}

bool WaitForKey(const TGenKeyThread& pool, int n) {
  return WaitUntil([&] { return pool.Peek() == Key(n); });
}

// The pool of a given size.

TEST(KeyPool, FillsToOneAboveItsSize) {
  struct TCase {
    int32_t Requested;
    int32_t Size;
  };
  // A request for 0 is raised to size 1. The pool fills to one above its size, so 20 gives 21
  // keys.
  for (const TCase c : {TCase{0, 1}, TCase{1, 1}, TCase{2, 2}, TCase{20, 20}}) {
    SCOPED_TRACE(c.Requested);
    // Declared before the pool, so it is destroyed after it: the pool's thread calls the generator
    // until the pool's destructor has joined it.
    TGatedGenerator generator;
    generator.Open();
    TGenKeyThread pool(c.Requested, [&] { return generator(); });
    EXPECT_EQ(pool.KeyPoolSize(), c.Size);
    ASSERT_TRUE(WaitForCount(pool, size_t(c.Size) + 1));
    // Gives a surplus key time to show up in the count below.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(generator.Made(), c.Size + 1);
  }
}

TEST(KeyPool, RefillsOnlyBelowItsSizeAndHandsOutOldestFirst) {
  TGatedGenerator generator;
  generator.Open();
  TGenKeyThread pool(20, [&] { return generator(); });
  ASSERT_TRUE(WaitForCount(pool, 21));
  EXPECT_EQ(pool.Peek(), Key(1));
  TBytes key;
  ASSERT_TRUE(pool.TryGetKey(key));
  EXPECT_EQ(key, Key(1));
  std::this_thread::sleep_for(30ms);
  // Taking one of 21 leaves 20, which is not below the size, so no key is made.
  EXPECT_EQ(pool.Count(), 20u);
  EXPECT_EQ(generator.Made(), 21);

  // This take leaves 19, below the size, and the pool fills up to 21 again: two more keys, 23 made
  // in all.
  ASSERT_TRUE(pool.TryGetKey(key));
  EXPECT_EQ(key, Key(2));
  EXPECT_TRUE(WaitForCount(pool, 21));
  EXPECT_EQ(generator.Made(), 23);
}

TEST(KeyPool, EmptyPoolAnswersAtOnceAndWakesTheGenerator) {
  TGatedGenerator generator;
  TGenKeyThread pool(1, [&] { return generator(); });
  TBytes key;
  // The gate is still closed, so the pool must be empty, and the call has to return without
  // waiting for a key.
  EXPECT_FALSE(pool.TryGetKey(key));
  EXPECT_TRUE(key.empty());
  generator.Open();
  ASSERT_TRUE(WaitForCount(pool, 2));
  // Many takers against the generator: the pool always comes back to its
  // size, and to one above it when the last taker left it below.
  for (int round = 0; round < 200; ++round) pool.TryGetKey(key);
  EXPECT_TRUE(WaitUntil([&] { return pool.Count() >= 1; }));
  std::this_thread::sleep_for(20ms);
  // Either count is right: a last take that leaves 1 key causes no refill, while one that leaves
  // none brings the pool back to 2.
  EXPECT_GE(pool.Count(), 1u);
  EXPECT_LE(pool.Count(), 2u);
}

TEST(KeyPool, StopEndsTheThreadIdleOrGenerating) {
  {
    TGatedGenerator generator;
    generator.Open();
    TGenKeyThread pool(1, [&] { return generator(); });
    ASSERT_TRUE(WaitForCount(pool, 2));
    pool.Stop();
    TBytes key;
    // Stopping ends the making of keys; those already pooled can still be taken.
    EXPECT_TRUE(pool.TryGetKey(key));
  }
  {
    TGatedGenerator generator;
    TGenKeyThread pool(1, [&] { return generator(); });
    // Stop blocks this thread while a key is being made, so the gate has to be opened from another
    // one.
    std::thread opener([&] {
      std::this_thread::sleep_for(20ms);
      generator.Open();
    });
    pool.Stop();  // waits for the key being made, which is dropped
    opener.join();
    EXPECT_EQ(pool.Count(), 0u);
  }
  // The destructor alone, with one more key asked for, blocks on the key being
  // made; the thread, joined, can no longer touch the freed pool (the address
  // sanitizer would see it).
  TGatedGenerator generator;
  auto pool = std::make_unique<TGenKeyThread>([&] { return generator(); });
  pool->Generate();
  generator.WaitStarted(1);
  pool->Generate();
  std::thread destroyer([&] { pool.reset(); });
  // Two are allowed in case the thread begins the second key before the stop reaches it; with one,
  // that call could hold the join forever.
  generator.Allow(2);
  destroyer.join();
}

TEST(KeyPool, GeneratorFailureWaitsForTheNextTaker) {
  std::atomic<int> calls = 0;
  TGenKeyThread pool(1, [&]() -> TBytes {
    if (++calls == 1) throw std::runtime_error("no entropy");
    return TBytes{7};
  });
  EXPECT_TRUE(WaitUntil([&] { return calls > 0; }));
  std::this_thread::sleep_for(20ms);
  // The failed attempt is not repeated by itself. The empty-handed take below is what starts the
  // next one, which then fills the pool to 1 + 1 keys.
  EXPECT_EQ(pool.Count(), 0u);
  TBytes key;
  EXPECT_FALSE(pool.TryGetKey(key));
  EXPECT_TRUE(WaitForCount(pool, 2));
}

TEST(KeyPool, ATakerDuringAFailingAttemptStillWakesTheGenerator) {
  std::mutex lock;
  std::condition_variable asked;
  bool taken = false;
  std::atomic<int> calls = 0;
  // Here the request arrives while the first attempt is still running, so the pool must remember
  // it past the failure. If it were lost, no later taker would come and the count would stay 0.
  TGenKeyThread pool(1, [&]() -> TBytes {
    if (++calls > 1) return TBytes{7};
    // The first attempt fails only after a taker has come and gone.
    std::unique_lock<std::mutex> guard(lock);
    asked.wait(guard, [&] { return taken; });
    throw std::runtime_error("no entropy");
  });
  EXPECT_TRUE(WaitUntil([&] { return calls > 0; }));
  TBytes key;
  EXPECT_FALSE(pool.TryGetKey(key));
  {
    // Setting the flag under the lock keeps the notify from falling between the generator's check
    // of it and its wait.
    const std::lock_guard<std::mutex> guard(lock);
    taken = true;
  }
  asked.notify_all();
  EXPECT_TRUE(WaitForCount(pool, 2));
}

// The pool of one key, made on Generate.

TEST(KeyPool, OneKeyPoolHandsOverOnlyWholeKeys) {
  TGatedGenerator generator;
  TGenKeyThread pool([&] { return generator(); });
  TBytes key;
  EXPECT_FALSE(pool.TryGetKey(key));
  pool.Generate();
  generator.WaitStarted(1);
  EXPECT_FALSE(pool.TryGetKey(key)) << "no key before the generator is done";
  generator.Allow(1);
  ASSERT_TRUE(WaitForKey(pool, 1));
  ASSERT_TRUE(pool.TryGetKey(key));
  EXPECT_EQ(key, Key(1));
  EXPECT_FALSE(pool.TryGetKey(key)) << "a key is taken once";
  pool.Put(TBytes{7});
  pool.Put(TBytes{8});
  EXPECT_EQ(pool.Count(), 1u) << "a key put replaces the pooled one";
  ASSERT_TRUE(pool.TryGetKey(key));
  EXPECT_EQ(key, TBytes{8});
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(generator.Started(), 1) << "taking does not refill a pool of one key";
}

TEST(KeyPool, RequestsDuringGenerationAskForOneMoreKey) {
  TGatedGenerator generator;
  TGenKeyThread pool([&] { return generator(); });
  pool.Generate();
  generator.WaitStarted(1);
  // Two requests during one generation merge into a single further key: five are allowed, yet just
  // two calls start.
  pool.Generate();
  pool.Generate();
  generator.Allow(5);
  ASSERT_TRUE(WaitForKey(pool, 2));
  EXPECT_EQ(pool.Count(), 1u) << "the new key replaces the pooled one";
  EXPECT_EQ(generator.Started(), 2);
}

TEST(KeyPool, TakersOnOtherThreadsNeverSeeAPartOfAKey) {
  std::atomic<int> made{0};
  // All bytes of a key are equal, so a key mixed from two would show as a count below 4096. The
  // byte wraps after 255, which does no harm since the value itself is not checked.
  TGenKeyThread pool([&] { return TBytes(4096, uint8_t(++made)); });
  std::atomic<bool> done{false};
  std::thread taker([&] {
    while (!done) {
      TBytes key;
      if (!pool.TryGetKey(key)) continue;
      EXPECT_EQ(key.size(), 4096u);
      EXPECT_EQ(std::count(key.begin(), key.end(), key[0]), 4096);
    }
  });
  for (int i = 0; i < 2000; ++i) {
    pool.Generate();
    // Puts from this thread race with the generator's keys for the same single place, while the
    // taker empties it.
    pool.Put(TBytes(4096, 0xEE));
  }
  done = true;
  taker.join();
}

TEST(KeyPool, AGeneratorFailureIsReportedAndLeavesThePool) {
  std::exception_ptr reported;
  std::mutex reportedLock;
  // The hook runs on the pool's thread, hence the lock around the shared pointer.
  SetExceptionHook([&](std::exception_ptr e) {
    const std::lock_guard<std::mutex> guard(reportedLock);
    reported = e;
  });
  TGatedGenerator generator;
  {
    TGenKeyThread pool([&] { return generator(); });
    pool.Put(TBytes{9});
    generator.SetFail(true);
    pool.Generate();
    generator.Allow(1);
    EXPECT_TRUE(WaitUntil([&] {
      const std::lock_guard<std::mutex> guard(reportedLock);
      return reported != nullptr;
    }));
    // The key put earlier survives the failed attempt.
    EXPECT_EQ(pool.Peek(), TBytes{9});
    generator.SetFail(false);
    pool.Generate();
    generator.Allow(1);
    // The failed call did not count as made, so the first good key is Key(1), and it replaces the
    // one put.
    EXPECT_TRUE(WaitForKey(pool, 1));
  }
  // The hook refers to locals of this test, so it is removed before they go. The pool's thread has
  // ended with the block above, which is why the pointer can be read below without the lock.
  SetExceptionHook(nullptr);
  EXPECT_THROW(std::rethrow_exception(reported), Exception);
}

}  // namespace
