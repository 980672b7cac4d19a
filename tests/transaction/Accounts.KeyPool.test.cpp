#include "Accounts.KeyPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "Lib.ExceptionHook.h"
#include "Lib.Exceptions.h"

namespace {

// A generator that makes key n (1000 bytes of value n) only when the test lets it.
class TGatedGenerator {
 public:
  TBytes Make() {
    std::unique_lock<std::mutex> lock(FLock);
    ++FStarted;
    FChanged.notify_all();
    FChanged.wait(lock, [this] { return FAllowed >= FStarted; });
    if (FFail) throw Exception("no entropy");
    ++FMade;
    FChanged.notify_all();
    return TBytes(1000, uint8_t(FMade));
  }
  // Lets `count` more keys be made.
  void Allow(int count) {
    const std::lock_guard<std::mutex> guard(FLock);
    FAllowed += count;
    FChanged.notify_all();
  }
  void WaitStarted(int count) {
    std::unique_lock<std::mutex> lock(FLock);
    FChanged.wait(lock, [&] { return FStarted >= count; });
  }
  int Started() {
    const std::lock_guard<std::mutex> guard(FLock);
    return FStarted;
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

// Waits until the pool holds a key of value `n`.
void WaitForKey(TKeyPool& pool, uint8_t n) {
  while (pool.Peek() != TBytes(1000, n)) std::this_thread::yield();
}

}  // namespace

TEST(KeyPool, HandsOverOnlyWholeKeys) {
  TGatedGenerator generator;
  TKeyPool pool([&] { return generator.Make(); });
  EXPECT_TRUE(pool.Take().empty());
  pool.Generate();
  generator.WaitStarted(1);
  EXPECT_TRUE(pool.Take().empty()) << "no key before the generator is done";
  generator.Allow(1);
  WaitForKey(pool, 1);
  EXPECT_EQ(pool.Take(), TBytes(1000, 1));
  EXPECT_TRUE(pool.Take().empty()) << "a key is taken once";
  pool.Put(TBytes{7});
  EXPECT_EQ(pool.Take(), TBytes{7});
}

TEST(KeyPool, RequestsDuringGenerationAskForOneMoreKey) {
  TGatedGenerator generator;
  TKeyPool pool([&] { return generator.Make(); });
  pool.Generate();
  generator.WaitStarted(1);
  pool.Generate();
  pool.Generate();
  generator.Allow(5);
  WaitForKey(pool, 2);
  EXPECT_EQ(generator.Started(), 2);
}

TEST(KeyPool, TakersOnOtherThreadsNeverSeeAPartOfAKey) {
  std::atomic<int> made{0};
  TKeyPool pool([&] { return TBytes(4096, uint8_t(++made)); });
  std::atomic<bool> done{false};
  std::thread taker([&] {
    while (!done) {
      const TBytes key = pool.Take();
      if (key.empty()) continue;
      EXPECT_EQ(key.size(), 4096u);
      EXPECT_EQ(std::count(key.begin(), key.end(), key[0]), 4096);
    }
  });
  for (int i = 0; i < 2000; ++i) {
    pool.Generate();
    pool.Put(TBytes(4096, 0xEE));
  }
  done = true;
  taker.join();
}

TEST(KeyPool, DestructionWaitsForTheKeyBeingMade) {
  TGatedGenerator generator;
  auto pool = std::make_unique<TKeyPool>([&] { return generator.Make(); });
  pool->Generate();
  generator.WaitStarted(1);
  pool->Generate();
  // The destructor blocks on the key being made; the thread, joined, can no longer
  // touch the freed pool (the address sanitizer would see it).
  std::thread destroyer([&] { pool.reset(); });
  generator.Allow(2);
  destroyer.join();
}

TEST(KeyPool, AGeneratorFailureIsReportedAndLeavesThePool) {
  std::exception_ptr reported;
  std::mutex reportedLock;
  SetExceptionHook([&](std::exception_ptr e) {
    const std::lock_guard<std::mutex> guard(reportedLock);
    reported = e;
  });
  TGatedGenerator generator;
  {
    TKeyPool pool([&] { return generator.Make(); });
    pool.Put(TBytes{9});
    generator.SetFail(true);
    pool.Generate();
    generator.Allow(1);
    for (;;) {
      const std::lock_guard<std::mutex> guard(reportedLock);
      if (reported) break;
    }
    EXPECT_EQ(pool.Peek(), TBytes{9});
    generator.SetFail(false);
    pool.Generate();
    generator.Allow(1);
    WaitForKey(pool, 1);
  }
  SetExceptionHook(nullptr);
  EXPECT_THROW(std::rethrow_exception(reported), Exception);
}
