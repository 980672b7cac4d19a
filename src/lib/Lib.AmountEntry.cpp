#include "Lib.AmountEntry.h"

#include <cmath>
#include <string>

#include "Lib.Format.h"

namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one separator and at least one digit; the fractional
// digits (trailing zeros dropped) counted into `fraction`.
bool IsPlainDecimal(std::string_view text, int& fraction) {
  size_t digits = 0;
  size_t point = std::string_view::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsAsciiDigit(text[i])) {
      ++digits;
    } else if ((text[i] == '.' || text[i] == ',') && point == std::string_view::npos) {
      point = i;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  fraction = 0;
  if (point == std::string_view::npos) return true;
  std::string_view tail = text.substr(point + 1);
  while (!tail.empty() && tail.back() == '0') tail.remove_suffix(1);
  fraction = static_cast<int>(tail.size());
  return true;
}

}  // namespace

TAmountEntry ReadAmountEntry(std::string_view text, int decimals, long double available) {
  if (text.empty()) return {TAmountEntryFault::Empty, 0};
  // A minus before a number is a number, only not one that can be sent.
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  int fraction = 0;
  if (!IsPlainDecimal(text, fraction)) return {TAmountEntryFault::NotANumber, 0};
  const long double value = ParseFloatDef(std::string(text), -1);
  if (!std::isfinite(value) || value < 0) return {TAmountEntryFault::NotANumber, 0};
  if (fraction > decimals) return {TAmountEntryFault::TooManyDecimals, 0};
  if (negative || value == 0) return {TAmountEntryFault::NotPositive, 0};
  if (value > available) return {TAmountEntryFault::AboveAvailable, value};
  return {TAmountEntryFault::None, value};
}
