/*
 * Checks number formatting and parsing in both directions: signed percent and dollar texts, fixed
 * decimals, the decimal separator taken from the environment, and text read back as long double or
 * int64_t. The tests walk tables of inputs and expected results and name the failing input in the
 * message. Float parsing is also compared with std::from_chars on generated texts. Refused input
 * must raise EConvertError, unless the function called offers a default or a false result.
 */
#include "Lib.Format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Lib.Exceptions.h"
#include "LocaleEnvironment.h"
#include "LocalizedText.h"

TEST(Format, PercentAndDollars) {
  // The percent text puts a plus before a value above zero, even when it rounds to zero: 0.001
  // gives "+0.00%". The dollar text drops the sign of a value that rounds to zero. 0.125 is exact
  // in binary, so it is a true tie and tells rounding away from zero from rounding to even, which
  // would give 0.12.
  const struct {
    long double value;
    const char* percent;
    const char* dollars;
  } cases[] = {
      {5, "+5.00%", "$ 5.00"},
      {-1.234, "-1.23%", "$ -1.23"},
      {0, "0.00%", "$ 0.00"},
      {0.001, "+0.00%", "$ 0.00"},
      {-0.001, "-0.00%", "$ 0.00"},  // the section follows the sign before rounding
      {3.5, "+3.50%", "$ 3.50"},
      {-3.5, "-3.50%", "$ -3.50"},
      {0.125, "+0.13%", "$ 0.13"},  // half away from zero
      {1234567.891, "+1234567.89%", "$ 1234567.89"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPercent(c.value), Localized(c.percent)) << double(c.value);
    EXPECT_EQ(FormatDollars(c.value), Localized(c.dollars)) << double(c.value);
  }
  // Two decimals are the most here, not the least: 1.5 is not padded to 1.50.
  EXPECT_EQ(FormatAmount(1.5, 2), Localized("1.5"));
}

TEST(Format, DecimalSeparatorFollowsTheUsersLocale) {
  // Set is static, yet this object must live as long as the loop that changes the variables,
  // because it puts them back at the end.
  const TLocaleEnvironment environment;
  // LC_ALL comes first, then LC_NUMERIC, then LANG. The fifth case shows it: "C.UTF-8" in LC_ALL
  // gives a point though both others ask for Russian.
  const struct {
    const char *lcAll, *lcNumeric, *lang;
    char separator;
  } cases[] = {
      {"ru_RU.UTF-8", nullptr, nullptr, ','},
      {nullptr, "ru_RU.UTF-8", "C.UTF-8", ','},  // the numbers' own category wins over LANG
      {nullptr, nullptr, "ru_RU.UTF-8", ','},
      {"", "", "ru_RU.UTF-8", ','},  // an empty variable counts as unset
      {"C.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", '.'},
      {nullptr, nullptr, "en_US.UTF-8", '.'},
      {nullptr, nullptr, "xx_NOWHERE.UTF-8", '.'},  // not installed
      {nullptr, nullptr, nullptr, '.'},
  };
  for (const auto& c : cases) {
    TLocaleEnvironment::Set(c.lcAll, c.lcNumeric, nullptr, c.lang);
    EXPECT_EQ(EnvironmentDecimalSeparator(), c.separator)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcNumeric ? c.lcNumeric : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST(Format, FixedDecimals) {
  // Digits are rounded at maxDecimals, then trailing zeros go until minDecimals are left: 2 with 2
  // to 8 gives "2,00", and 0.123456 with 2 to 4 gives "0,1235". Zeros of the whole part stay, as
  // in 1200, and -0.0001 loses its sign once it rounds to zero.
  const struct {
    long double value;
    int minDecimals, maxDecimals;
    const char* expected;
  } cases[] = {
      {1234.5, 2, 2, "1234,50"}, {0.123456, 2, 4, "0,1235"}, {2, 2, 8, "2,00"},      {0.5, 0, 0, "1"},
      {1200, 0, 3, "1200"},      {-0.0001, 2, 3, "0,00"},    {-1.25, 1, 4, "-1,25"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFixed(c.value, c.minDecimals, c.maxDecimals, ','), c.expected) << double(c.value);
}

// Every number text gives the long double that from_chars gives, bit for bit:
// short and 19-digit ones, powers of ten at the edge of the exact ones, halves
// of the last place, zeros of either sign, and random digits, points and exponents.
TEST(Format, ParseFloatGivesTheCorrectlyRoundedValue) {
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "-0.000",
                                    "0e5",
                                    "1",
                                    "0.1",
                                    "0.0000001",
                                    "9999999999999999999",
                                    "18446744073709551615",
                                    "1234567890123456789e27",
                                    "1234567890123456789e-27",
                                    "1e28",
                                    "1e-28",
                                    "000000000000000000000001.5",
                                    "0.30000000000000000000001",
                                    "9223372036854775807.5",
                                    "18446744073709551617",
                                    "2.5e-0003",
                                    "1e00001"};
  // The seed is fixed, so a failure repeats on the next run. It must not be zero, since shifts and
  // xors would then yield zero for ever.
  uint64_t state = 88172645463325252u;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int n = 0; n < 20000; ++n) {
    // The shift of 0 to 63 bits varies the length, from up to 20 digits down to a single one.
    std::string digits = std::to_string(next() >> (next() % 64));
    // The point may fall before the first digit or after the last, giving texts such as ".12" and
    // "12.".
    const size_t point = next() % (digits.size() + 1);
    std::string text = (next() % 2 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point);
    // The exponent runs from -30 to 30. The cast comes before the subtraction, which would
    // otherwise wrap around in unsigned arithmetic.
    if (next() % 2) text += "e" + std::to_string(int(next() % 61) - 30);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    long double expected = 0;
    const char* begin = text.data();
    std::from_chars(begin, text.data() + text.size(), expected);
    // The bytes are compared because == takes 0 and -0 as equal and would miss a lost sign.
    const long double parsed = ParseFloat(text);
    // The 80 bits of the value, sign included; not the padding after them.
    EXPECT_EQ(std::memcmp(&parsed, &expected, 10), 0) << text;
  }
}

TEST(Format, ParseFloatTakesCommaOrPoint) {
  const struct {
    const char* text;
    long double expected;
  } cases[] = {{"1,5", 1.5L}, {"1.5", 1.5L}, {" -2.5e3 ", -2500}, {"+3", 3}, {".25", 0.25L}, {"7.", 7}};
  for (const auto& c : cases) EXPECT_EQ(ParseFloat(c.text), c.expected) << c.text;

  // One separator is allowed and no digit grouping, so "1,234.5" is refused. A number too large
  // for the type raises as well, instead of becoming infinity.
  for (const char* bad : {"abc", "", "1,234.5", "1 2", "inf", "nan", "0x10", "1e", "-", "1e99999"})
    EXPECT_THROW(ParseFloat(bad), EConvertError) << bad;
  EXPECT_EQ(ParseFloatDef("abc", 7), 7);
  EXPECT_EQ(ParseFloatDef("2,5", 7), 2.5L);
  // ParseFloatOrDefault gives its default for an empty text but raises for a malformed one, while
  // ParseFloatDef gives it for "abc" too.
  EXPECT_EQ(ParseFloatOrDefault("", 7), 7);
  EXPECT_THROW(ParseFloatOrDefault("abc", 7), EConvertError);
}

TEST(Format, StrToInt64TakesASignAndDigitsOnly) {
  // The lowest value has a magnitude one above the highest, so a parser that reads the digits as a
  // positive int64_t and then negates would fail on it.
  const struct {
    const char* text;
    int64_t expected;
  } cases[] = {{"0", 0},
               {"-12", -12},
               {"+7", 7},
               {"9223372036854775807", INT64_MAX},
               {"-9223372036854775808", INT64_MIN}};
  for (const auto& c : cases) EXPECT_EQ(StrToInt64(c.text), c.expected) << c.text;
  // Spaces around the number are refused here, though ParseFloat accepts them. The long number is
  // INT64_MAX + 1.
  for (const char* bad : {"", "x", " 1", "1 ", "+-1", "1.0", "0x10", "9223372036854775808", "+"}) {
    SCOPED_TRACE(bad);
    int64_t value = 0;
    EXPECT_FALSE(TryStrToInt64(bad, value));
    try {
      // The raising variant must refuse the same texts as TryStrToInt64 and quote the text
      // unchanged in its message.
      StrToInt64(bad);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid integer value");
    }
  }
}
