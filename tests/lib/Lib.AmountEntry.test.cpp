/*
 * Feeds typed amounts to ReadAmountEntry and checks the fault and the value it gives back. The
 * table fixes 7 decimals and a balance of 10; the second test varies the decimals and the length.
 */
#include "Lib.AmountEntry.h"

#include <gtest/gtest.h>

#include <string>

TEST(AmountEntry, OnlyAPlainDecimalWithinTheTokensDecimalsAndTheBalancePasses) {
  using F = TAmountEntryFault;
  const struct {
    const char* Text;
    F Fault;
    long double Value;
  } cases[] = {
      {"1.5", F::None, 1.5L},
      {"1,5", F::None, 1.5L},
      {"0.1234567", F::None, 0.1234567L},
      {"1.12345670", F::None, 1.1234567L},  // a trailing zero is no decimal
      {".5", F::None, 0.5L},
      {"10", F::None, 10},
      {"", F::Empty, 0},
      {"abc", F::NotANumber, 0},
      {"1 000", F::NotANumber, 0},
      {" 1", F::NotANumber, 0},
      {"1e3", F::NotANumber, 0},
      {"1.2.3", F::NotANumber, 0},
      {"+1", F::NotANumber, 0},
      {".", F::NotANumber, 0},
      {"inf", F::NotANumber, 0},
      {"0x10", F::NotANumber, 0},
      {"1.123456789", F::TooManyDecimals, 0},
      {"-3", F::NotPositive, 0},
      {"0", F::NotPositive, 0},
      {"0.0000000", F::NotPositive, 0},
      {"10.0000001", F::AboveAvailable, 10.0000001L},
      {"11", F::AboveAvailable, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // The value is 0 for each fault here except AboveAvailable, which keeps the number read:
    // 10.0000001 has just 7 decimals and fails only against the balance of 10.
    const TAmountEntry entry = ReadAmountEntry(c.Text, 7, 10);
    EXPECT_EQ(entry.Fault, c.Fault);
    EXPECT_EQ(entry.Value, c.Value);
  }
}

TEST(AmountEntry, AHugeNumberIsNoAmount) {
  // 5000 digits are more than a long double can hold, and this must come out as NotANumber rather
  // than as above the balance.
  const std::string huge(5000, '9');
  EXPECT_EQ(ReadAmountEntry(huge, 7, 10).Fault, TAmountEntryFault::NotANumber);
  EXPECT_EQ(ReadAmountEntry("5", 0, 10).Fault, TAmountEntryFault::None);
  EXPECT_EQ(ReadAmountEntry("0.5", 0, 10).Fault, TAmountEntryFault::TooManyDecimals);
}
