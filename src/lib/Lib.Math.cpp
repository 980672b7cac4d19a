#include "Lib.Math.h"

#include <algorithm>
#include <array>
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

__extension__ using TUInt128 = unsigned __int128;

constexpr uint64_t kTenPow17 = 100000000000000000;
constexpr uint64_t kTenPow18 = 1000000000000000000;

// 5^s for s up to 27, the largest below 2^64.
constexpr int kMaxFivePower = 27;
constexpr auto kFivePowers = [] {
  std::array<uint64_t, kMaxFivePower + 1> powers{};
  powers[0] = 1;
  for (size_t s = 1; s < powers.size(); ++s) powers[s] = powers[s - 1] * 5;
  return powers;
}();

// v rounded to 18 significant digits as an integer n (10^17 ≤ n < 10^18) with
// v ≈ n × 10^(exponent − 17), rounded to nearest with ties to even as glibc's
// printf rounds. Exact in integers: v = m × 2^q, so v × 10^s = m × 5^s × 2^(q+s),
// which 128 bits hold while s ≤ 27 (v above about 10^-10). False outside that
// range, and from 10^18 up.
bool ExactSignificand(long double v, uint64_t& n, int& exponent) {
  int e2 = 0;
  const auto m = uint64_t(std::ldexp(std::frexp(v, &e2), 64));
  const int q = e2 - 64;
  // v lies in [2^(e2-1), 2^e2): its decimal exponent is k or k + 1.
  const int k = int(std::floor((e2 - 1) * 0.30102999566398119521L));
  for (int s = kMaxDigits - 1 - k; s >= kMaxDigits - 2 - k; --s) {
    if (s < 0 || s > kMaxFivePower) return false;
    const TUInt128 p = TUInt128(m) * kFivePowers[size_t(s)];
    const int shift = q + s;
    TUInt128 whole = 0;
    bool up = false;
    if (shift >= 0) {
      // A shift that would lose bits is left to printf.
      if (shift > 0 && (shift >= 128 || (p >> (128 - shift)) != 0)) return false;
      whole = p << shift;
    } else if (-shift < 128) {
      whole = p >> -shift;
      const TUInt128 rest = p - (whole << -shift);
      const TUInt128 half = TUInt128(1) << (-shift - 1);
      up = rest > half || (rest == half && (whole & 1) != 0);
    } else {
      return false;
    }
    if (whole >= kTenPow18) continue;  // the exponent is k + 1
    if (whole < kTenPow17) return false;
    n = uint64_t(whole) + (up ? 1 : 0);
    exponent = kMaxDigits - 1 - s;
    if (n == kTenPow18) {
      n = kTenPow17;
      ++exponent;
    }
    return true;
  }
  return false;
}

// The 18 significant digits of finite v > 0 and the decimal exponent of the
// first one: v ≈ d.ddddddddddddddddd × 10^exponent, exactly rounded.
int SignificantDigits(long double v, char (&digits)[kMaxDigits]) {
  uint64_t n = 0;
  int exponent = 0;
  if (ExactSignificand(v, n, exponent)) {
    for (int i = kMaxDigits - 1; i >= 0; --i, n /= 10) digits[i] = char('0' + n % 10);
    return exponent;
  }
  // glibc prints the exactly rounded 18-digit form: "d.ddddddddddddddddde±x".
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*Le", kMaxDigits - 1, v);
  int count = 0;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits[count++] = *p;
  return std::atoi(p + 1);
}

}  // namespace

TFloatDecimal FloatToDecimal(long double value, int precision, int decimals) {
  if (!std::isfinite(value)) throw EArgumentException("FloatToDecimal: value is not finite");
  TFloatDecimal result;
  if (value == 0) return result;
  char digits[kMaxDigits];
  int exponent = SignificantDigits(std::fabs(value), digits) + 1;

  const int cut = std::min(exponent + decimals, std::min(precision, kMaxDigits));
  if (cut < 0) return result;
  int length = cut;
  if (cut < kMaxDigits && digits[cut] >= '5') {
    int i = cut - 1;
    for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits[0] = '1';
      length = 1;
      ++exponent;
    }
  }
  while (length > 0 && digits[length - 1] == '0') --length;
  if (length == 0) return result;
  result.Exponent = exponent;
  result.Negative = value < 0;
  result.Digits.assign(digits, size_t(length));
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
