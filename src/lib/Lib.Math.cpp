#include "Lib.Math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Lib.Exceptions.h"
#include "Lib.FormatString.h"
#include "Lib.Types.h"

namespace {

constexpr int kMaxDigits = 18;

// 2^63: the first value above the signed 64-bit range, exact in long double.
constexpr long double kTwoPow63 = 9223372036854775808.0L;

}  // namespace

TFloatDecimal FloatToDecimal(long double value, int precision, int decimals) {
  if (!std::isfinite(value)) throw EArgumentException("FloatToDecimal: value is not finite");
  TFloatDecimal result;
  if (value == 0) return result;
  // glibc prints the exactly rounded 18-digit form: "d.ddddddddddddddddde±x".
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*Le", kMaxDigits - 1, std::fabs(value));
  std::string digits;
  digits.reserve(kMaxDigits);
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  int exponent = std::atoi(p + 1) + 1;

  const int cut = std::min(exponent + decimals, std::min(precision, kMaxDigits));
  if (cut < 0) return result;
  if (cut < kMaxDigits && digits[cut] >= '5') {
    digits.resize(cut);
    int i = cut - 1;
    for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits = "1";
      ++exponent;
    }
  } else {
    digits.resize(cut);
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  if (digits.empty()) return result;
  result.Exponent = exponent;
  result.Negative = value < 0;
  result.Digits = std::move(digits);
  return result;
}

std::string DecimalDigitsToStr(const std::string& digits, int exponent, char separator) {
  if (digits.empty()) return "0";
  const int length = int(digits.size());
  if (exponent <= 0) return std::string("0") + separator + std::string(-exponent, '0') + digits;
  if (exponent < length) return digits.substr(0, exponent) + separator + digits.substr(exponent);
  return digits + std::string(exponent - length, '0');
}

int64_t CeilToInt(long double value) {
  // The range is checked after rounding up: 2^63 - 0.5 rounds to 2^63, past int64_t.
  const long double ceiling = std::ceil(value);
  if (!(ceiling >= -kTwoPow63 && ceiling < kTwoPow63)) RaiseError("%g is out of range", {value});
  return int64_t(ceiling);
}

uint64_t AmountToInt(long double value, uint8_t decimals) {
  if (std::isnan(value) || value == INFINITY) RaiseError("%g is out of range", {value});
  if (value == -INFINITY) RaiseError("%g is negative value", {value});
  const TFloatDecimal d = FloatToDecimal(value, kMaxDigits, decimals + 1);
  if (d.Negative) RaiseError("%g is negative value", {value});
  // The digit after the last kept decimal only served the rounding above.
  int i = -d.Exponent;
  uint64_t q = 0;
  for (size_t k = 0; k < d.Digits.size() && i < decimals; ++k, ++i) q = q * 10 + uint64_t(d.Digits[k] - '0');
  if (q == 0) return 0;
  for (; i < decimals; ++i)
    if (__builtin_mul_overflow(q, 10u, &q)) RaiseError("%g is out of range", {value});
  return q;
}

int FractionDigits(long double value) {
  // Past any exponent a long double has: every one of the 18 digits is kept.
  constexpr int kAllDecimals = 1 << 16;
  const TFloatDecimal d = FloatToDecimal(value, kMaxDigits, kAllDecimals);
  return std::max(0, int(d.Digits.size()) - d.Exponent);
}

std::string AmountToStr(long double value, uint8_t decimals, char separator) {
  if (!std::isfinite(value)) return FloatToStrGeneral(value);
  const TFloatDecimal d = FloatToDecimal(value, 16, decimals + 2);
  const int kept = std::clamp(decimals + d.Exponent, 0, int(d.Digits.size()));
  std::string digits = d.Digits.substr(0, kept);
  digits.erase(digits.find_last_not_of('0') + 1);
  if (digits.empty()) return "0";
  return (d.Negative ? "-" : "") + DecimalDigitsToStr(digits, d.Exponent, separator);
}
