#include "Net.MessageBuffers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes every kept buffer, so that a case starts from none whatever ran before.
void TakeAllKept() {
  for (size_t size = kMinKeptBuffer; size <= kMaxKeptBuffer; size *= 2)
    for (size_t before = KeptMessageBufferBytes(); before > 0; before = KeptMessageBufferBytes()) {
      TakeMessageBuffer(size);
      if (KeptMessageBufferBytes() == before) break;
    }
  ASSERT_EQ(KeptMessageBufferBytes(), 0u);
}

TBytes Buffer(size_t capacity) {
  TBytes bytes(capacity, 0x5A);
  bytes.shrink_to_fit();
  return bytes;
}

struct TReuseCase {
  const char* Sentence;
  size_t Kept, Taken;
  bool Held, Reused;
};

TEST(MessageBuffers, AKeptBufferServesTheNextTakeThatFitsIt) {
  const TReuseCase cases[] = {
      {"the same size", 64 * 1024, 64 * 1024, true, true},
      {"a smaller size of the same class", 64 * 1024 + 100, 64 * 1024, true, true},
      {"a size of the class below", 64 * 1024, 40 * 1024, true, true},
      {"a larger size", 64 * 1024, 64 * 1024 + 1, true, false},
      {"a size far below", 1024 * 1024, 16 * 1024, true, false},
      {"a buffer below the kept sizes", kMinKeptBuffer - 1, kMinKeptBuffer - 1, false, false},
      {"a buffer between the small and the large kept sizes", kMaxKeptSmallBuffer + 1,
       kMaxKeptSmallBuffer + 1, false, false},
      {"a large buffer", 5'120'037, 5'120'037, true, true},
      {"a size between the ranges taken from a large buffer", 5'120'037, 3 * 1024 * 1024, true, true},
      {"a buffer above the kept sizes", kMaxKeptBuffer + 1, kMaxKeptBuffer + 1, false, false},
  };
  for (const TReuseCase& c : cases) {
    ASSERT_NO_FATAL_FAILURE(TakeAllKept());
    TBytes kept = Buffer(c.Kept);
    const uint8_t* storage = kept.data();
    KeepMessageBuffer(std::move(kept));
    EXPECT_EQ(KeptMessageBufferBytes(), c.Held ? c.Kept : 0) << c.Sentence;
    const TBytes taken = TakeMessageBuffer(c.Taken);
    EXPECT_EQ(taken.size(), c.Taken) << c.Sentence;
    // A buffer that was not kept is freed: a new one may get its address, so
    // only a kept one (alive until taken) is told apart by its address.
    if (c.Held) {
      EXPECT_EQ(taken.data() == storage, c.Reused) << c.Sentence;
    }
    EXPECT_EQ(KeptMessageBufferBytes(), c.Held && !c.Reused ? c.Kept : 0) << c.Sentence;
  }
  TakeAllKept();
}

// Taking only a kept buffer gives the one that fits, and nothing when none does.
TEST(MessageBuffers, TakingOnlyAKeptBufferNeverMakesOne) {
  ASSERT_NO_FATAL_FAILURE(TakeAllKept());
  EXPECT_EQ(TakeKeptMessageBuffer(64 * 1024).capacity(), 0u);
  TBytes kept = Buffer(5'120'037);
  const uint8_t* storage = kept.data();
  KeepMessageBuffer(std::move(kept));
  EXPECT_EQ(TakeKeptMessageBuffer(6 * 1024 * 1024).capacity(), 0u) << "a larger size";
  const TBytes taken = TakeKeptMessageBuffer(5'000'000);
  EXPECT_EQ(taken.size(), 5'000'000u);
  EXPECT_EQ(taken.data(), storage);
  EXPECT_EQ(KeptMessageBufferBytes(), 0u);
}

// Small and large buffers each stay within their own bound: a run of large
// messages does not take the room of the small ones.
TEST(MessageBuffers, WhatIsKeptStaysWithinItsBound) {
  ASSERT_NO_FATAL_FAILURE(TakeAllKept());
  const struct {
    size_t Size, Bound;
  } ranges[] = {{kMaxKeptSmallBuffer, kMaxKeptBufferBytes}, {kMaxKeptBuffer, kMaxKeptLargeBufferBytes}};
  for (const auto& range : ranges)
    for (size_t i = 0; i < 2 * range.Bound / range.Size; ++i) KeepMessageBuffer(Buffer(range.Size));
  EXPECT_EQ(KeptMessageBufferBytes(), kMaxKeptBufferBytes + kMaxKeptLargeBufferBytes);
  // Those kept are taken again before any new one is made.
  for (const auto& range : ranges)
    for (size_t i = 0; i < range.Bound / range.Size; ++i) TakeMessageBuffer(range.Size);
  EXPECT_EQ(KeptMessageBufferBytes(), 0u);
}

}  // namespace
