#include "Blockchain.Ico.h"

#include <gtest/gtest.h>

TEST(Ico, NormalizeLookAlikeSymbol) {
  const struct {
    const char* symbol;
    const char* expected;
  } cases[] = {
      {"A10B5", "AIOBS"}, {"x105", "xIOS"}, {"OIS", "OIS"}, {"2_4", "2_4"}, {"", ""}, {"a1o", "aIo"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeLookAlikeSymbol(c.symbol), c.expected) << c.symbol;
  // Look-alikes at the same place meet; a "1" facing an "O" does not.
  EXPECT_EQ(NormalizeLookAlikeSymbol("T0KEN5"), NormalizeLookAlikeSymbol("TOKENS"));
  EXPECT_NE(NormalizeLookAlikeSymbol("A1"), NormalizeLookAlikeSymbol("AO"));
}
