#pragma once
// The scalar value types stored inline in chain records: money (TAmount) and
// time (TUnixTime). Their widths and encodings are part of the chain files.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "Lib.Types.h"

// A count of the smallest unit of a token. The amount A of a token with D
// decimals stands for A / 10^D whole units; D travels beside it.
using TAmount = uint64_t;

namespace TAmountHelper {

constexpr TAmount MaxValue() { return UINT64_MAX; }
// The largest amount that is a whole number of units: 10^decimals ×
// (MaxValue div 10^decimals); 0 from 20 decimals on, where no unit fits.
TAmount MaxIntValue(uint8_t decimals);

// self + amount, or ERequireException "amount overflow" (code 0) past MaxValue.
TAmount SafeAdd(TAmount self, TAmount amount);
// self - amount, or ERequireException "amount overflow" (code 0) when amount > self.
TAmount SafeSub(TAmount self, TAmount amount);
// Whether amount × 10^decimals is a number no larger than MaxValue.
bool Fits(long double amount, uint8_t decimals);
// Sets `self` to AmountToInt(amount, decimals). Raises "amount overflow"
// (ERequireException) when amount × 10^decimals exceeds MaxValue or is not a
// number, and AmountToInt's error for a negative amount; `self` is written only
// on success.
void SafeSet(TAmount& self, long double amount, uint8_t decimals);
// 10^decimals: the amount of one whole unit.
long double Unit(uint8_t decimals);
// self / Unit(decimals).
long double SafeGet(TAmount self, uint8_t decimals);
// Decimal text of self / 10^decimals: no sign, no grouping, no trailing
// fractional zero ("0.005", "123.45", "1").
std::string ToString(TAmount self, uint8_t decimals, char decimalSeparator);

}  // namespace TAmountHelper

// Whole seconds since 1970-01-01T00:00:00 UTC; 8 bytes in records.
struct TUnixTime {
  int64_t Data = 0;

  // The machine's clock as real UTC seconds, so that nodes in every zone agree.
  static TUnixTime Now();
  // 2^31 - 1: 2038-01-19T03:14:07Z.
  static constexpr TUnixTime Max() { return TUnixTime{2147483647}; }
  // The date-time taken as UTC; fractions of a second are dropped toward zero.
  // A value too far from 1970 to count in milliseconds raises EConvertError.
  static TUnixTime FromDateTime(TDateTime dateTime);
  // ISO 8601 date or date-time, basic or extended form, optional fraction of a
  // second, optional "Z" or ±hh[[:]mm] offset (none means UTC); hour 24, minute
  // 60 and a fraction rounding to 1000 ms roll over. Anything else, and a moment
  // outside the years 1 to 9999 UTC (which ToString could not write), raises
  // EConvertError.
  static TUnixTime FromString(const std::string& text);

  TDateTime ToDateTime() const;
  // The same moment as a date-time of the device's time zone.
  TDateTime ToLocalDateTime() const;
  // "yyyy-mm-ddThh:nn:ss.000Z" in UTC; signed requests carry exactly this form.
  std::string ToString() const;
  // True when from ≤ self ≤ to.
  bool InRange(TUnixTime fromTime, TUnixTime toTime) const;

  friend auto operator<=>(const TUnixTime&, const TUnixTime&) = default;
};
static_assert(std::is_standard_layout_v<TUnixTime> && std::is_trivially_copyable_v<TUnixTime>);
static_assert(offsetof(TUnixTime, Data) == 0 && sizeof(TUnixTime) == 8);
