#pragma once
// Rounding, and the conversions between a decimal amount held as an extended
// float (long double) and its integer count of smallest units or its text.

#include <cstdint>
#include <string>

// Decimal digit form of a float: the value is ±0.Digits × 10^Exponent.
// Digits holds at most 18 significant digits without trailing zeros; the value
// 0 has no digits, exponent 0 and Negative false.
struct TFloatDecimal {
  int Exponent = 0;
  bool Negative = false;
  std::string Digits;
};

// Converts a finite `value` keeping at most `precision` (≤ 18) significant digits
// and at most `decimals` fractional digits, rounding half away from zero on the
// value's 18-digit decimal form. A non-finite value raises EArgumentException.
TFloatDecimal FloatToDecimal(long double value, int precision, int decimals);

// Text of 0.`digits` × 10^`exponent` with `separator` as the decimal point:
// no sign, no grouping, no trailing fractional zero, "0" for no digits.
std::string DecimalDigitsToStr(const std::string& digits, int exponent, char separator);

// The smallest integer not below `value`; raises "<value> is out of range" when
// that does not fit 64 bits.
int64_t CeilToInt(long double value);

// `value` in units of 10^-`decimals`: rounded at decimals + 1 fractional digits,
// then cut at `decimals`. Raises "<value> is negative value" for a negative value
// that does not round to zero, and "<value> is out of range" when the result
// does not fit 64 bits or the value is not finite.
uint64_t AmountToInt(long double value, uint8_t decimals);

// How many fractional digits the value's 18-digit decimal form has (0.5 has 1,
// 0.999999999 has 9, 12 has 0): an amount with no more than a token's decimals
// is signed and shown with the same digits. Raises EArgumentException for a
// value that is not finite.
int FractionDigits(long double value);

// Decimal text of `value` rounded at decimals + 2 fractional digits and cut at
// `decimals`: "-" for a negative value, no grouping, no trailing separator or
// fractional zero ("1.5", "0.05", "1200", "0"); "inf", "-inf" or "nan" for a
// value that is not finite.
std::string AmountToStr(long double value, uint8_t decimals, char separator);
