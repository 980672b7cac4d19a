#include "Crypto.Random.h"

#include <gtest/gtest.h>

namespace {

// After four draws the lag words are those draws, so the next output is known:
// the generator's recurrence, with the carry taken from the last draw.
uint64_t PredictNext() {
  uint64_t x[4];
  for (uint64_t& v : x) v = NextRandom64();
  return 2111111111u * x[0] + 1492u * x[1] + 1776u * x[2] + 5115u * x[3] + (x[3] >> 32);
}

}  // namespace

TEST(Random, DrawsFollowTheMultiplyWithCarryRecurrence) {
  uint64_t t = PredictNext();
  EXPECT_EQ(NextRandom64(), t);

  t = PredictNext();
  EXPECT_EQ(RandomBelow(0), 0u);  // no draw
  EXPECT_EQ(RandomBelow(1), 0u);
  EXPECT_EQ(RandomBelow(1000003), t % 1000003);

  t = PredictNext();
  EXPECT_EQ(NextRandomByte(), uint8_t(t ^ (t >> 8) ^ (t >> 16) ^ (t >> 24)));
  t = PredictNext();
  EXPECT_EQ(NextRandomBit(), (t & 1) != 0);
}

TEST(Random, NonZeroBytesAreNeverZero) {
  int seen[256] = {};
  for (int i = 0; i < 20000; ++i) ++seen[NextNonZeroRandomByte()];
  EXPECT_EQ(seen[0], 0);
  for (int b = 1; b < 256; ++b) EXPECT_GT(seen[b], 0) << b;
}
