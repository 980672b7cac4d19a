/*
 * Checks a printf-like formatter that takes typed arguments: what its placeholders write, how it
 * copes with results of hundreds of characters, and that a format which does not fit its arguments
 * raises EConvertError.
 */
#include "Lib.FormatString.h"

#include <gtest/gtest.h>

#include "Lib.Exceptions.h"

TEST(FormatString, Placeholders) {
  struct TCase {
    const char* format;
    // The list only refers to its array, which lives as long as `cases`; a copy of a TCase must
    // not outlive that table.
    std::initializer_list<TFormatArg> args;
    const char* expected;
  };
  // A precision on %d pads with zeros, so 3 under %.2d gives "03". Exponents have neither plus nor
  // padding: "1E20", "1E-5".
  const TCase cases[] = {
      {"%s and %s", {"a", std::string("b")}, "a and b"},
      {"%d items", {-42}, "-42 items"},
      {"%.4d-%.2d-%.2dT%.2d", {2024, 3, 7, 0}, "2024-03-07T00"},
      {"%u", {18446744073709551615ull}, "18446744073709551615"},
      {"%x/%X", {255, 255}, "ff/FF"},
      {"%g", {-1.5}, "-1.5"},
      {"%g", {1e20}, "1E20"},
      {"%g", {0.00001}, "1E-5"},
      {"%g", {123456789012345.0}, "123456789012345"},
      {"%.2f", {3.14159}, "3.14"},
      {"%n", {1234567.891}, "1,234,567.89"},
      {"100%%", {}, "100%"},
      {"[%5s|%-5s]", {"ab", "cd"}, "[   ab|cd   ]"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatString(c.format, c.args), c.expected) << c.format;
}

TEST(FormatString, LongNumbersAreWrittenWhole) {
  const std::string twoPow500 =
      "3273390607896141870013189696827599152216642046043064789483291368096133796404674554883270092325904157"
      "150886684127560071009217256545885393053328527589376";
  EXPECT_EQ(FormatString("%.0f", {0x1p500L}), twoPow500);
  EXPECT_EQ(FormatString("%f", {0x1p500L}), twoPow500 + ".00");
  const std::string grouped = FormatString("%n", {0x1p500L});
  // 151 digits take (151 - 1) / 3 = 50 commas, and ".00" adds 3.
  EXPECT_EQ(grouped.size(), 151u + 50 + 3);
  EXPECT_EQ(grouped.substr(grouped.size() - 11), ",589,376.00");
  // The precision of %e counts all significant digits, unlike in C: one before the point and 199
  // after it.
  EXPECT_EQ(FormatString("%.200e", {0.5L}), "5." + std::string(199, '0') + "E-1");
  const std::string general = FormatString("%.300g", {0x1p-300L});  // 210 exact digits
  // 210 digits, the point and "E-91" make 215.
  EXPECT_EQ(general.size(), 215u);
  EXPECT_EQ(general.substr(0, 6) + general.substr(general.size() - 10), "4.9090140625E-91");
  EXPECT_EQ(FormatString("%.150d", {7}), std::string(149, '0') + "7");
}

TEST(FormatString, MismatchRaisesConvertError) {
  EXPECT_THROW(FormatString("%d", {"text"}), EConvertError);
  EXPECT_THROW(FormatString("%s", {5}), EConvertError);
  EXPECT_THROW(FormatString("%s %s", {"one"}), EConvertError);
  EXPECT_THROW(FormatString("%", {}), EConvertError);
  EXPECT_THROW(FormatString("%q", {1}), EConvertError);
}
