/*
 * Checks the smallest and largest byte TBytesRange::Create finds, compared unsigned: {128, 0, 255,
 * 3} gives 0 and 255, empty data zeros.
 */
#include "Mic.Types.h"

#include <gtest/gtest.h>

namespace {

TEST(BytesRange, TheSmallestAndTheLargestByte) {
  const struct {
    TBytes Data;
    uint8_t Min, Max;
  } cases[] = {{{}, 0, 0}, {{7}, 7, 7}, {{128, 0, 255, 3}, 0, 255}, {{90, 91, 89}, 89, 91}};
  for (const auto& c : cases) {
    const TBytesRange range = TBytesRange::Create(c.Data);
    EXPECT_EQ(range.MinValue, c.Min);
    EXPECT_EQ(range.MaxValue, c.Max);
  }
}

}  // namespace
