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
  bool Reused;
};

TEST(MessageBuffers, AKeptBufferServesTheNextTakeThatFitsIt) {
  const TReuseCase cases[] = {
      {"the same size", 64 * 1024, 64 * 1024, true},
      {"a smaller size of the same class", 64 * 1024 + 100, 64 * 1024, true},
      {"a size of the class below", 64 * 1024, 40 * 1024, true},
      {"a larger size", 64 * 1024, 64 * 1024 + 1, false},
      {"a size far below", 1024 * 1024, 16 * 1024, false},
      {"a buffer below the kept sizes", kMinKeptBuffer - 1, kMinKeptBuffer - 1, false},
      {"a buffer above the kept sizes", kMaxKeptBuffer + 1, kMaxKeptBuffer + 1, false},
  };
  for (const TReuseCase& c : cases) {
    ASSERT_NO_FATAL_FAILURE(TakeAllKept());
    TBytes kept = Buffer(c.Kept);
    const uint8_t* storage = kept.data();
    KeepMessageBuffer(std::move(kept));
    const bool keepable = c.Kept >= kMinKeptBuffer && c.Kept <= kMaxKeptBuffer;
    EXPECT_EQ(KeptMessageBufferBytes(), keepable ? c.Kept : 0) << c.Sentence;
    const TBytes taken = TakeMessageBuffer(c.Taken);
    EXPECT_EQ(taken.size(), c.Taken) << c.Sentence;
    EXPECT_EQ(taken.data() == storage, c.Reused) << c.Sentence;
  }
  TakeAllKept();
}

TEST(MessageBuffers, WhatIsKeptStaysWithinItsBound) {
  ASSERT_NO_FATAL_FAILURE(TakeAllKept());
  std::vector<TBytes> buffers;
  for (size_t i = 0; i < 2 * kMaxKeptBufferBytes / kMaxKeptBuffer; ++i)
    buffers.push_back(Buffer(kMaxKeptBuffer));
  for (TBytes& buffer : buffers) KeepMessageBuffer(std::move(buffer));
  EXPECT_EQ(KeptMessageBufferBytes(), kMaxKeptBufferBytes);
  // Those kept are taken again before any new one is made.
  for (size_t i = 0; i < kMaxKeptBufferBytes / kMaxKeptBuffer; ++i) TakeMessageBuffer(kMaxKeptBuffer);
  EXPECT_EQ(KeptMessageBufferBytes(), 0u);
}

}  // namespace
