#include "Lib.Format.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "Lib.Exceptions.h"
#include "Lib.FormatString.h"
#include "Lib.Math.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits from `i`; returns how many there were.
size_t SkipDigits(const std::string& s, size_t& i) {
  const size_t start = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i - start;
}

std::optional<long double> TryParseFloat(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
  // from_chars takes more forms than a typed number may have (inf, nan, hex
  // digits in some modes), so the form is checked first.
  size_t i = 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  size_t digits = SkipDigits(text, i);
  if (i < text.size() && text[i] == '.') {
    ++i;
    digits += SkipDigits(text, i);
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (SkipDigits(text, i) == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
  long double value = 0;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string FormatFixed(long double value, int minDecimals, int maxDecimals, char separator) {
  if (!std::isfinite(value)) return FloatToStrGeneral(value);
  const TFloatDecimal d = FloatToDecimal(value, 18, maxDecimals);
  std::string digits = d.Digits;
  int exponent = d.Exponent;
  if (exponent <= 0) {
    digits.insert(0, size_t(-exponent), '0');
    exponent = 0;
  }
  digits.resize(std::max(digits.size(), size_t(exponent + minDecimals)), '0');
  const std::string whole = exponent == 0 ? "0" : digits.substr(0, size_t(exponent));
  const std::string fraction = digits.substr(size_t(exponent));
  return (d.Negative ? "-" : "") + whole + (fraction.empty() ? "" : separator + fraction);
}

char EnvironmentDecimalSeparator() {
  // The empty name asks for the locale the environment selects for the category.
  const locale_t locale = ::newlocale(LC_NUMERIC_MASK, "", locale_t(0));
  if (locale == locale_t(0)) return '.';
  const char* radix = ::nl_langinfo_l(RADIXCHAR, locale);
  const char separator = radix != nullptr && std::strlen(radix) == 1 ? radix[0] : '.';
  ::freelocale(locale);
  return separator;
}

char LocaleDecimalSeparator() {
  static const char separator = EnvironmentDecimalSeparator();
  return separator;
}

std::string FormatAmount(long double value, uint8_t decimals) {
  return AmountToStr(value, decimals, LocaleDecimalSeparator());
}

std::string FormatPercent(long double value) {
  const std::string digits = FormatFixed(std::fabs(value), 2, 2, LocaleDecimalSeparator());
  const char* sign = value > 0 ? "+" : value < 0 ? "-" : "";
  return sign + digits + "%";
}

std::string FormatDollars(long double value) {
  return "$ " + FormatFixed(value, 2, 2, LocaleDecimalSeparator());
}

long double ParseFloat(const std::string& text) {
  const auto value = TryParseFloat(text);
  if (!value) throw EConvertError("'" + text + "' is not a valid floating point value");
  return *value;
}

long double ParseFloatDef(const std::string& text, long double defaultValue) {
  return TryParseFloat(text).value_or(defaultValue);
}

long double ParseFloatOrDefault(const std::string& text, long double defaultValue) {
  return text.empty() ? defaultValue : ParseFloat(text);
}
