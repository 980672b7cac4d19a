/*
 * Checks that equal seeds replay equal fractions from 0 up to but not including 1, and that two
 * unseeded generators differ.
 */
#include "Lib.Random.h"

#include <gtest/gtest.h>

TEST(Random, SeededGeneratorReplaysItsSequence) {
  TGeneralRandom a(99), b(99), c(100);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const double x = a.NextFraction();
    ASSERT_EQ(x, b.NextFraction());
    ASSERT_TRUE(x >= 0 && x < 1) << x;
    differs |= x != c.NextFraction();
  }
  EXPECT_TRUE(differs);
}

TEST(Random, OSSeededGeneratorsDiffer) {
  TGeneralRandom a, b;
  EXPECT_NE(a.NextFraction(), b.NextFraction());
}
