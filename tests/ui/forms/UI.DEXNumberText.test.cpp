/*
 * Pins down how decimal numbers kept as text are cut, rounded, checked against a step and
 * multiplied. The tables are written once with "." and the parameterized suite runs them with both
 * "." and ",", converting inputs and expected results through S. A separate test takes texts whose
 * separator differs from the one passed in, which the shared tables cannot express.
 */
#include "UI.DEXNumberText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The case's "." written as `separator`.
std::string With(std::string text, char separator) {
  // Each "." is replaced and not just the first, so the malformed "1.2.3" becomes "1,2,3" and
  // tests the same thing.
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

class DEXNumberText : public testing::TestWithParam<char> {
 protected:
  char Separator() const { return GetParam(); }
  std::string S(const char* text) const { return With(text, Separator()); }
};

// A step of 0.01 allows two fraction digits: "1.2356" is cut to "1.23" and rounds to "1.24".
// Trailing zeros and a bare separator go, so "9.96" at 0.1 rounds to "10" and not "10.0". A
// missing leading zero is added, while an empty text stays empty.
TEST_P(DEXNumberText, FitToPrecisionCutsOrRoundsHalfUpAndTidies) {
  const struct {
    const char* Text;
    long double Step;
    const char* Cut;
    const char* HalfUp;
  } cases[] = {
      {"1.2345", 0.01L, "1.23", "1.23"},
      {"1.2356", 0.01L, "1.23", "1.24"},
      {"9.96", 0.1L, "9.9", "10"},
      {".5", 0.1L, "0.5", "0.5"},
      {"2.500", 0.001L, "2.5", "2.5"},
      {"0.999", 0.01L, "0.99", "1"},
      {"12.7", 1, "12", "12.7"},
      {"3.10", 0.01L, "3.1", "3.1"},
      {"3.00", 0.01L, "3", "3"},
      {"7", 0.01L, "7", "7"},
      {"1.25", 0.25L, "1.25", "1.25"},
      {"12.75", 10, "12", "13"},
      {"", 0.1L, "", ""},
      {"5.", 0.1L, "5", "5"},
      {"1.2.3", 0.1L, "1.2", "1.2.3"},
      {"0.00001", 0.0001L, "0", "0"},
      {"0.00005", 0.0001L, "0", "0.0001"},
      {"1234.5678", 0.001L, "1234.567", "1234.568"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(FitToPrecision(S(c.Text), false, c.Step, Separator()), S(c.Cut));
    EXPECT_EQ(FitToPrecision(S(c.Text), true, c.Step, Separator()), S(c.HalfUp));
  }
}

// CheckPrecision gets no separator, so it must recognize both by itself. At 0.01 "0.12" passes and
// "0.123" does not. "5." passes, having no fraction digits yet, as happens while a number is being
// typed. Steps of 1, 10 and 0 allow no fraction digits.
TEST_P(DEXNumberText, CheckPrecisionCountsTheFractionDigitsTheStepAllows) {
  const struct {
    const char* Text;
    long double Step;
    bool Passes;
  } cases[] = {
      {"0.123", 0.01L, false}, {"0.12", 0.01L, true},     {"5.5", 0.1L, true}, {"5.", 0.1L, true},
      {"1.25", 0.1L, false},   {"12", 1, true},           {"1.5", 1, false},   {"1.5", 0, false},
      {"", 0.1L, true},        {"0.1234", 0.0001L, true}, {"12", 10, true},    {"1.2", 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(CheckPrecision(S(c.Text), c.Step), c.Passes);
  }
}

// The step does not shorten the product: 1.5 x 1.5 stays "2.25" at 0.1. The fraction digits of
// both texts add up, so 123456.7 x 0.0001 keeps 1 + 4 = 5 of them, "12.34567". Trailing zeros are
// dropped, as in 0.25 x 0.4 = "0.1", and an empty factor gives "0".
TEST_P(DEXNumberText, MultiplyTextsKeepsTheDigitsOfBothTexts) {
  const struct {
    const char* Price;
    const char* Amount;
    long double Step;
    const char* Product;
  } cases[] = {
      {"1.5", "1.5", 0.1L, "2.25"},
      {"1.5", "1.5", 0.01L, "2.25"},
      {"0.25", "0.4", 0.01L, "0.1"},
      {"12.5", "0.02", 0.01L, "0.25"},
      {"", "3", 0.1L, "0"},
      {"0.5", "3", 0.1L, "1.5"},
      {"4", "2.52", 0.01L, "10.08"},
      {"0.1", "0.2", 0.01L, "0.02"},
      {"1000", "99.8", 0.1L, "99800"},
      {"2", "", 0.1L, "0"},
      {"0.3", "3", 0.1L, "0.9"},
      {"123456.7", "0.0001", 0.0001L, "12.34567"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Price) + " x " + c.Amount);
    EXPECT_EQ(MultiplyTexts(S(c.Price), S(c.Amount), c.Step, Separator()), S(c.Product));
  }
}

INSTANTIATE_TEST_SUITE_P(Separators, DEXNumberText, testing::Values('.', ','),
                         [](const testing::TestParamInfo<char>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so the separator itself cannot serve as one.
                           return info.param == '.' ? std::string("Point") : std::string("Comma");
                         });

// Cutting keeps the leading part of the text with the separator it came with, so "1.2356" stays
// "1.23" though "," is passed. Rounding writes a new figure and uses the passed separator, giving
// "1,24".
TEST(DEXNumberTextMixed, ATextKeepsItsSeparatorUntilAFigureIsWrittenAfresh) {
  const struct {
    const char* Text;
    bool HalfUp;
    char Separator;
    const char* Fitted;
  } cases[] = {
      {"1.2356", true, ',', "1,24"},
      {"1.2356", false, ',', "1.23"},
      {"1,2356", true, '.', "1.24"},
      {"1,2356", false, '.', "1,23"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(FitToPrecision(c.Text, c.HalfUp, 0.01L, c.Separator), c.Fitted);
  }
  // The first "," is the separator even after a ".".
  EXPECT_EQ(FitToPrecision("1.2,35", false, 0.1L, '.'), "1.2,3");
  // Both factors are read whichever separator they use; the product takes the one passed.
  EXPECT_EQ(MultiplyTexts("1.5", "1,5", 0.1L, ','), "2,25");
}

}  // namespace
