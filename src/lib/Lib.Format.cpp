#include "Lib.Format.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "Lib.Exceptions.h"
#include "Lib.FormatString.h"
#include "Lib.Math.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits from `i`; returns how many there were.
size_t SkipDigits(std::string_view s, size_t& i) {
  const size_t start = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i - start;
}

// The powers of ten that a long double holds exactly (5^27 needs 63 bits).
constexpr long double kExactPowersOfTen[] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
    1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int kMaxExactPower = 27;

// The value of a number text of the checked form, when its significant digits
// fit 64 bits and its power of ten is exact: one rounded multiplication or
// division of two exact values, so the same long double as from_chars gives,
// without its locale switch. nullopt where from_chars must decide.
std::optional<long double> ExactFloat(std::string_view text) {
  size_t i = 0;
  const bool negative = text[i] == '-';
  if (text[i] == '+' || text[i] == '-') ++i;
  uint64_t significand = 0;
  int significant = 0, exponent = 0;
  bool point = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    if (point) --exponent;
    if (significant == 0 && text[i] == '0') continue;
    if (++significant > 19) return std::nullopt;
    significand = significand * 10 + uint64_t(text[i] - '0');
  }
  if (i < text.size()) {
    ++i;
    const bool down = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') ++i;
    if (text.size() - i > 4) return std::nullopt;
    int written = 0;
    for (; i < text.size(); ++i) written = written * 10 + (text[i] - '0');
    exponent += down ? -written : written;
  }
  if (exponent < -kMaxExactPower || exponent > kMaxExactPower) return std::nullopt;
  const auto digits = static_cast<long double>(significand);
  const long double value =
      exponent >= 0 ? digits * kExactPowersOfTen[exponent] : digits / kExactPowersOfTen[-exponent];
  return negative ? -value : value;
}

std::optional<long double> TryParseFloat(std::string_view typed) {
  // A comma stands for the point; only such a text is copied to change it.
  std::string replaced;
  if (typed.find(',') != std::string_view::npos) {
    replaced.assign(typed);
    std::replace(replaced.begin(), replaced.end(), ',', '.');
    typed = replaced;
  }
  const size_t first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view text = typed.substr(first, typed.find_last_not_of(' ') + 1 - first);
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
  if (const auto exact = ExactFloat(text)) return exact;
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

bool TryStrToInt64(std::string_view text, int64_t& value) {
  // from_chars takes "-" but not "+", and a "+-" must not pass as "-".
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

int64_t StrToInt64(const std::string& text) {
  int64_t value = 0;
  if (!TryStrToInt64(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
  return value;
}
