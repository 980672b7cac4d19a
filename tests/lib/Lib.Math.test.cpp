#include "Lib.Math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Lib.Exceptions.h"

TEST(Math, CeilToInt) {
  const struct {
    long double value;
    int64_t expected;
  } cases[] = {{0, 0}, {0.0001L, 1}, {5, 5}, {-0.5L, 0}, {2.1L, 3}, {-2.5L, -2}, {-9.2e18L, -9200000000000000000}};
  for (const auto& c : cases) EXPECT_EQ(CeilToInt(c.value), c.expected) << double(c.value);
  EXPECT_EQ(CeilToInt(-0x1p63L), INT64_MIN);
  EXPECT_EQ(CeilToInt(0x1p63L - 1), INT64_MAX);
  EXPECT_THROW(CeilToInt(1e19L), Exception);
  EXPECT_THROW(CeilToInt(0x1p63L - 0.5L), Exception);  // rounds up to 2^63
  EXPECT_THROW(CeilToInt(NAN), Exception);
}

TEST(Math, AmountToIntRoundsAtOneMoreDecimalThenCuts) {
  const struct {
    long double value;
    uint8_t decimals;
    uint64_t expected;
  } cases[] = {
      {1.5, 8, 150000000},
      {0.001, 8, 100000},
      {0, 8, 0},
      {123, 2, 12300},
      {1.2349, 2, 123},  // 1.235 at three decimals, then cut
      {1.2399, 2, 124},
      {0.001, 2, 0},
      {0.29, 2, 29},  // the double is 0.28999…; a plain floor gives 28
      {0.0099999, 2, 1},  // the carry runs out of the first digit
      {-0.0001, 2, 0},   // negative, but no digit survives
      {-0.0, 2, 0},
      {18446744073709551615.0L, 0, 18446744073709551600u},  // 18 significant digits
  };
  for (const auto& c : cases)
    EXPECT_EQ(AmountToInt(c.value, c.decimals), c.expected) << double(c.value) << " " << int(c.decimals);
}

TEST(Math, AmountToIntErrors) {
  const struct {
    long double value;
    uint8_t decimals;
    const char* message;
  } cases[] = {
      {-1.5, 8, "-1.5 is negative value"},
      {1e30L, 0, "1E30 is out of range"},
      {0.5, 255, "0.5 is out of range"},
      {NAN, 2, "nan is out of range"},
  };
  for (const auto& c : cases) {
    try {
      AmountToInt(c.value, c.decimals);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(Math, FractionDigitsCountsTheDigitsAfterThePointOfTheDecimalForm) {
  const struct {
    long double value;
    int expected;
  } cases[] = {
      {0, 0},          {12, 0},        {1e20L, 0},          {0.5L, 1},          {-2.25L, 2},
      {0.1L, 1},       {1.5L, 1},      {0.9999999L, 7},     {0.999999999L, 9},  {10000000000.0L, 0},
      {9999999998.5L, 1}, {0.0000001L, 7}, {1e-12L, 12},
  };
  for (const auto& c : cases) EXPECT_EQ(FractionDigits(c.value), c.expected) << double(c.value);
}

// An amount with no more decimals than a token's is signed with the digits it
// is shown with; one with more is what a transfer refuses.
TEST(Math, AnAmountWithinTheDecimalsIsShownAndSignedAlike) {
  for (const long double value : {0.9999999L, 1.5L, 9999999998.5L, 10000000000.0L, 0.0000001L, 123.4567891L}) {
    ASSERT_LE(FractionDigits(value), 7);
    const uint64_t units = AmountToInt(value, 7);
    const std::string whole = std::to_string(units / 10000000), fraction = std::to_string(units % 10000000);
    std::string expected = whole + "." + std::string(7 - fraction.size(), '0') + fraction;
    expected.erase(expected.find_last_not_of('0') + 1);
    if (expected.back() == '.') expected.pop_back();
    EXPECT_EQ(AmountToStr(value, 7, '.'), expected) << double(value);
  }
  EXPECT_GT(FractionDigits(0.999999999L), 7) << "shown 0.9999999, signed 1.0000000: refused";
}

TEST(Math, AmountToStrRoundsAtTwoMoreDecimalsThenCuts) {
  const struct {
    long double value;
    uint8_t decimals;
    char separator;
    const char* expected;
  } cases[] = {
      {1.5, 2, '.', "1.5"},      {0.05, 2, '.', "0.05"},   {100, 2, '.', "100"},
      {1.999, 2, '.', "1.99"},   {1.99999, 2, '.', "2"},   {0, 2, '.', "0"},
      {-0.001, 2, '.', "0"},     {-2.5, 2, '.', "-2.5"},   {12.99, 0, '.', "12"},
      {12.999, 0, '.', "13"},    {1234.5, 3, ',', "1234,5"}, {1e20L, 2, '.', "100000000000000000000"},
      {100.001, 2, '.', "100"},  {0.00012, 8, '.', "0.00012"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AmountToStr(c.value, c.decimals, c.separator), c.expected) << double(c.value);
}
