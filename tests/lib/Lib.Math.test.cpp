/*
 * Pins down how long double amounts are rounded on their way to integers, decimal digits and text.
 * The first tests are tables of values with expected results, and one checks that the shown text
 * and the integer units of an amount agree. The last compares FloatToDecimal with a second
 * implementation built on snprintf, over chosen, boundary and pseudo-random values. Several cases
 * rely on a long double with a 64-bit significand.
 */
#include "Lib.Math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Lib.Exceptions.h"

TEST(Math, CeilToInt) {
  const struct {
    long double value;
    int64_t expected;
  } cases[] = {
      {0, 0}, {0.0001L, 1}, {5, 5}, {-0.5L, 0}, {2.1L, 3}, {-2.5L, -2}, {-9.2e18L, -9200000000000000000}};
  for (const auto& c : cases) EXPECT_EQ(CeilToInt(c.value), c.expected) << double(c.value);
  // Both ends of int64_t must still convert. The value 2^63 - 0.5 below needs all 64 bits of the
  // significand; with fewer it would already be 2^63 before the call.
  EXPECT_EQ(CeilToInt(-0x1p63L), INT64_MIN);
  EXPECT_EQ(CeilToInt(0x1p63L - 1), INT64_MAX);
  EXPECT_THROW(CeilToInt(1e19L), Exception);
  EXPECT_THROW(CeilToInt(0x1p63L - 0.5L), Exception);  // rounds up to 2^63
  EXPECT_THROW(CeilToInt(NAN), Exception);
}

TEST(Math, AmountToIntRoundsAtOneMoreDecimalThenCuts) {
  // With two decimals, 1.2399 becomes 1.240 at three and is cut to 124, while 0.001 stays 0.001
  // and is cut to 0. Only a carry from the extra decimal can raise the result.
  const struct {
    long double value;
    uint8_t decimals;
    uint64_t expected;
  } cases[] = {
      {1.5, 8, 150000000}, {0.001, 8, 100000},
      {0, 8, 0},           {123, 2, 12300},
      {1.2349, 2, 123},  // 1.235 at three decimals, then cut
      {1.2399, 2, 124},    {0.001, 2, 0},
      {0.29, 2, 29},      // the double is 0.28999…; a plain floor gives 28
      {0.0099999, 2, 1},  // the carry runs out of the first digit
      {-0.0001, 2, 0},    // negative, but no digit survives
      {-0.0, 2, 0},        {18446744073709551615.0L, 0, 18446744073709551600u},  // 18 significant digits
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
      // Reached when the call returns without throwing; the failure is recorded and the loop goes
      // on to the next case.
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
      {0, 0},
      {12, 0},
      {1e20L, 0},
      {0.5L, 1},
      {-2.25L, 2},
      {0.1L, 1},
      {1.5L, 1},
      {0.9999999L, 7},
      {0.999999999L, 9},
      {10000000000.0L, 0},
      {9999999998.5L, 1},
      {0.0000001L, 7},
      {1e-12L, 12},
  };
  for (const auto& c : cases) EXPECT_EQ(FractionDigits(c.value), c.expected) << double(c.value);
}

// An amount with no more decimals than a token's is signed with the digits it
// is shown with; one with more is what a transfer refuses.
TEST(Math, AnAmountWithinTheDecimalsIsShownAndSignedAlike) {
  for (const long double value :
       {0.9999999L, 1.5L, 9999999998.5L, 10000000000.0L, 0.0000001L, 123.4567891L}) {
    ASSERT_LE(FractionDigits(value), 7);
    const uint64_t units = AmountToInt(value, 7);
    // The remainder loses its leading zeros in to_string, so they are put back: 0.0000001 gives 1
    // unit, fraction "1", and six zeros in front make "0000001".
    const std::string whole = std::to_string(units / 10000000), fraction = std::to_string(units % 10000000);
    std::string expected = whole + "." + std::string(7 - fraction.size(), '0') + fraction;
    // The point stops this erase from eating zeros of the whole part: "10000000000.0000000"
    // shrinks to "10000000000." and the next line drops the point.
    expected.erase(expected.find_last_not_of('0') + 1);
    if (expected.back() == '.') expected.pop_back();
    EXPECT_EQ(AmountToStr(value, 7, '.'), expected) << double(value);
  }
  // Here the two roundings part. AmountToInt rounds at eight decimals, where nine nines carry to
  // 1; AmountToStr rounds at nine, keeps them all and cuts to seven.
  EXPECT_GT(FractionDigits(0.999999999L), 7) << "shown 0.9999999, signed 1.0000000: refused";
}

TEST(Math, AmountToStrRoundsAtTwoMoreDecimalsThenCuts) {
  const struct {
    long double value;
    uint8_t decimals;
    char separator;
    const char* expected;
  } cases[] = {
      {1.5, 2, '.', "1.5"},     {0.05, 2, '.', "0.05"},       {100, 2, '.', "100"},
      {1.999, 2, '.', "1.99"},  {1.99999, 2, '.', "2"},       {0, 2, '.', "0"},
      {-0.001, 2, '.', "0"},    {-2.5, 2, '.', "-2.5"},       {12.99, 0, '.', "12"},
      {12.999, 0, '.', "13"},   {1234.5, 3, ',', "1234,5"},   {1e20L, 2, '.', "100000000000000000000"},
      {100.001, 2, '.', "100"}, {0.00012, 8, '.', "0.00012"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AmountToStr(c.value, c.decimals, c.separator), c.expected) << double(c.value);
}

// The digits and exponent of every value are those of glibc's exactly rounded
// "%.17Le" form, then cut and rounded as FloatToDecimal documents: random
// 64-bit significands from 10^-14 to 10^20, ties of the 18th digit after odd
// and even ones, the neighbours of powers of ten, and amounts of 7 decimals.
TEST(Math, FloatToDecimalGivesThePrintedDigitsOfTheValue) {
  const auto printed = [](long double value, int precision, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(value));
    std::string digits;
    const char* p = buf;
    for (; *p != 'e'; ++p)
      if (*p != '.') digits += *p;
    // The digits are read as a fraction behind the point, so the exponent is one more than the
    // printed one: 1.5e+00 becomes 0.15 with exponent 1.
    int exponent = std::atoi(p + 1) + 1;
    // The number of digits to keep, bounded by the decimals, the precision and the 18 digits
    // printed. For 0.5 with no decimals it is 0, yet the dropped 5 still rounds up to 1; below 0
    // even the first digit is too far right to round, so the result is zero.
    const int cut = std::min(exponent + decimals, std::min(precision, 18));
    if (cut < 0) return TFloatDecimal{};
    // At a cut of 18 there is no further digit to look at, and snprintf has already rounded the
    // last one.
    const bool up = cut < 18 && digits[size_t(cut)] >= '5';
    digits.resize(size_t(cut));
    if (up) {
      int i = cut - 1;
      for (; i >= 0 && digits[size_t(i)] == '9'; --i) digits[size_t(i)] = '0';
      if (i >= 0) {
        ++digits[size_t(i)];
      } else {
        // The carry ran through every kept digit, or none was kept. A lone 1 one place higher
        // replaces them: 0.9999999 at three digits becomes "1" with exponent 1.
        digits = "1";
        ++exponent;
      }
    }
    // When no digit other than 0 is left, npos + 1 wraps to 0 and the whole string goes, which
    // makes the result an unsigned zero.
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.empty()) return TFloatDecimal{};
    return TFloatDecimal{exponent, value < 0, digits};
  };
  std::vector<long double> values = {1,
                                     0.5L,
                                     0.1L,
                                     1e-7L,
                                     1e17L,
                                     1e18L,
                                     1e-10L,
                                     1e-11L,
                                     123456789.1234567L,
                                     9223372036854775807.0L,
                                     18446744073709551615.0L,
                                     -3.25L};
  // 19-digit integers are exact: the 18th digit is followed by exactly 5.
  for (const char* tie : {"1234567890123456785", "1234567890123456775", "9999999999999999995",
                          "1000000000000000005", "1000000000000000015"})
    for (int scale = -3; scale <= 0; ++scale)
      values.push_back(std::strtold(tie, nullptr) * std::pow(2.0L, scale));
  for (int e = -14; e <= 20; ++e) {
    const long double power = std::pow(10.0L, e);
    // The neighbour below a power of ten differs from it by less than 18 digits can show, so its
    // digits must round up to a 1 with the higher exponent.
    values.insert(values.end(), {power, std::nextafter(power, 0.0L), std::nextafter(power, 1e30L)});
  }
  // A xorshift generator with a fixed seed, so a failure can be repeated. The state must not be
  // zero, or it would stay zero.
  uint64_t state = 88172645463325252u;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int n = 0; n < 20000; ++n) {
    // Setting the top bit gives a full 64-bit significand; the scale of -110 to 3 then spans about
    // 7e-15 to 1.5e20.
    values.push_back(std::ldexp(static_cast<long double>(next() | (1ull << 63)), int(next() % 114) - 110));
    values.push_back(static_cast<long double>(next() % 100000000000000) / 1e7L);
  }
  // With 1 << 16 decimals the precision alone decides the cut; the pairs with few decimals let the
  // decimals decide for smaller values.
  const struct {
    int precision, decimals;
  } cuts[] = {{18, 1 << 16}, {16, 9}, {18, 8}, {18, 2}, {18, 0}, {3, 20}};
  for (const long double value : values)
    for (const auto& c : cuts) {
      const TFloatDecimal expected = printed(value, c.precision, c.decimals);
      const TFloatDecimal got = FloatToDecimal(value, c.precision, c.decimals);
      ASSERT_EQ(got.Digits, expected.Digits) << double(value) << " " << c.precision << " " << c.decimals;
      ASSERT_EQ(got.Exponent, expected.Exponent) << double(value);
      ASSERT_EQ(got.Negative, expected.Negative) << double(value);
    }
}
