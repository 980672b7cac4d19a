/*
 * Exercises the signing queue with real RSA keys and worker threads. Requests pushed by a test are
 * signed on a worker and handed to the callback through the main loop, which the test runs on its
 * own thread. The vectors and counters filled by the callbacks therefore need no lock, and nothing
 * arrives unless the test runs the loop.
 */
#include "DEX.QueueSign.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "Crypto.RSA.h"
#include "Lib.PlainMainLoop.h"

namespace {

using namespace std::chrono_literals;

// Generated once, on first use, since making an RSA key is slow.
const TBytes& Key() {
  static const TBytes key = NewRSAKey();
  return key;
}

TRequestSign Request(uint8_t n) {
  TRequestSign r;
  r.AccountID = 7;
  // The first byte marks the request, so a test can tell which one arrived.
  r.Request = TBytes{n, 1, 2, 3};
  return r;
}

bool WaitUntil(const std::function<bool()>& done) {
  // Polls for up to 2000 * 5 ms = 10 s without running the main loop, so hand-overs stay posted
  // meanwhile.
  for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(5ms);
  return done();
}

TEST(QueueSign, GrowsBeforeItIsFullAndSaysSo) {
  TPlainMainLoop loop;
  std::vector<TRequestSign> sent;
  {
    // The loop is not run: the one worker holds its first request in the hand-over.
    TQueueSign queue(1, Key(), [&](const TRequestSign& r) { sent.push_back(r); });
    EXPECT_TRUE(queue.PushRequestSign(Request(0)));
    ASSERT_TRUE(WaitUntil([&] { return queue.Length() == 0; }));
    // Growth comes two short of the maximum and by a fifth: the push at 98 waiting returns false
    // and lifts 100 to 120, the one at 118 lifts 120 to 144.
    const struct {
      int Waiting;
      bool Result;
      int MaxSize;
    } rows[] = {{97, true, 100}, {98, false, 120}, {99, true, 120}, {117, true, 120}, {118, false, 144}};
    for (const auto& row : rows) {
      while (queue.Length() < row.Waiting) ASSERT_TRUE(queue.PushRequestSign(Request(1)));
      EXPECT_EQ(queue.PushRequestSign(Request(2)), row.Result) << row.Waiting;
      EXPECT_EQ(queue.MaxSize(), row.MaxSize) << row.Waiting;
    }
  }
  // Destroyed with a hand-over posted: it does nothing when it runs later.
  loop.ProcessMessages();
  EXPECT_TRUE(sent.empty());
}

TEST(QueueSign, SignsInOrderAndTheSignaturesVerify) {
  TPlainMainLoop loop;
  std::vector<TRequestSign> sent;
  TQueueSign queue(1, Key(), [&](const TRequestSign& r) { sent.push_back(r); });
  for (uint8_t n = 0; n < 5; ++n) queue.PushRequestSign(Request(n));
  ASSERT_TRUE(loop.RunUntil([&] { return sent.size() == 5; }, 30s));
  const TBytes publicKey = RSAPublicKeyOf(Key());
  for (uint8_t n = 0; n < 5; ++n) {
    EXPECT_EQ(sent[n].Request.at(0), n);
    EXPECT_TRUE(sent[n].Verify(publicKey));
  }
}

TEST(QueueSign, AWorkerOutlivesAFailedHandOverAndABadKey) {
  TPlainMainLoop loop;
  std::vector<uint8_t> sent;
  TQueueSign queue(1, Key(), [&](const TRequestSign& r) {
    if (r.Request[0] == 0) throw std::runtime_error("send failed");
    sent.push_back(r.Request[0]);
  });
  queue.PushRequestSign(Request(0));
  queue.PushRequestSign(Request(1));
  ASSERT_TRUE(loop.RunUntil([&] { return sent.size() == 1; }, 30s));
  EXPECT_EQ(sent[0], 1);

  // A key that cannot sign: nothing goes out unsigned, and the worker stays.
  int handed = 0;
  TQueueSign bad(1, TBytes{1, 2, 3}, [&](const TRequestSign&) { ++handed; });
  bad.PushRequestSign(Request(0));
  bad.PushRequestSign(Request(1));
  ASSERT_TRUE(WaitUntil([&] { return bad.Length() == 0; }));
  // A condition that stays false keeps the loop running the full 200 ms, so a late hand-over would
  // be counted.
  loop.RunUntil([] { return false; }, 200ms);
  EXPECT_EQ(handed, 0);
}

TEST(QueueSign, NoWorkersNeverSignAndDestructionEndsWaitingWorkers) {
  TPlainMainLoop loop;
  int handed = 0;
  {
    TQueueSign idle(0, Key(), [&](const TRequestSign&) { ++handed; });
    for (uint8_t n = 0; n < 5; ++n) idle.PushRequestSign(Request(n));
    loop.RunUntil([] { return false; }, 100ms);
    EXPECT_EQ(idle.Length(), 5);
    // Until the bound, when the queue says it is full.
    while (idle.Length() < kQueueSignMaxWaiting - 1) idle.PushRequestSign(Request(0));
    EXPECT_FALSE(idle.Full());
    idle.PushRequestSign(Request(0));
    EXPECT_TRUE(idle.Full());
    // Four workers with nothing to sign: leaving the block has to wake and end them, or the test
    // would hang.
    TQueueSign waiting(4, Key(), [&](const TRequestSign&) { ++handed; });
  }
  EXPECT_EQ(handed, 0);
}

}  // namespace
