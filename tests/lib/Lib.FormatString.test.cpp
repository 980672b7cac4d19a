#include "Lib.FormatString.h"

#include <gtest/gtest.h>

#include "Lib.Exceptions.h"

TEST(FormatString, Placeholders) {
  struct TCase {
    const char* format;
    std::initializer_list<TFormatArg> args;
    const char* expected;
  };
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

TEST(FormatString, MismatchRaisesConvertError) {
  EXPECT_THROW(FormatString("%d", {"text"}), EConvertError);
  EXPECT_THROW(FormatString("%s", {5}), EConvertError);
  EXPECT_THROW(FormatString("%s %s", {"one"}), EConvertError);
  EXPECT_THROW(FormatString("%", {}), EConvertError);
  EXPECT_THROW(FormatString("%q", {1}), EConvertError);
}
