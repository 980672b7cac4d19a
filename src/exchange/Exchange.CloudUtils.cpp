/*
 * Converts between the cloud exchange's wire texts and the amounts, integers, dates and tickers
 * the program works with. The code tables are parallel lists searched through CloudIndexOf, so an
 * entry's position alone ties a key to its value. Integer and amount reading has a form that
 * raises and a Def form that falls back to the caller's value. Amounts are written with the
 * locale's separator or with a plain point, from the same digit limit.
 */
#include "Exchange.CloudUtils.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ctime>

#include "Blockchain.Types.h"
#include "Lib.Exceptions.h"
#include "Lib.Format.h"
#include "Lib.Localization.h"
#include "Lib.Math.h"
#include "Lib.Text.h"

namespace {

constexpr std::string_view kPortSymbols[] = {"BTC", "LTC", "ETH", "USDT", "rEDO", "TRX", "TRON_USDT"};
constexpr std::string_view kPorts[] = {"18332", "19332", "5555", "USDT", "rEDO", "TRX", "TRON_USDT"};
// Only the service's numeric codes name a coin of their own.
constexpr std::string_view kReversePorts[] = {"18332", "19332", "5555"};
constexpr std::string_view kReverseSymbols[] = {"BTC", "LTC", "ETH"};
// These IDs must run from 1 without gaps: CloudSymbolToID computes an ID from the position in
// kIDSymbols, while CloudIDToSymbol looks it up here.
constexpr std::string_view kSymbolIDs[] = {"1", "2", "3", "4", "5"};
constexpr std::string_view kIDSymbols[] = {"BTC", "LTC", "ETH", "JXT", "QVX"};

// The clamp comes before the narrowing, since -1 cast straight to uint8_t would ask for 255
// decimals.
uint8_t Decimals(int32_t digits) { return uint8_t(std::clamp(digits, 0, 18)); }

}  // namespace

long double CloudStrToAmount(const std::string& s) { return ParseFloat(s); }

long double CloudStrToAmountDef(const std::string& s, long double defaultValue) {
  return ParseFloatDef(s, defaultValue);
}

std::string CloudAmountToStr(long double value, int32_t digits) {
  return AmountToStr(value, Decimals(digits), LocaleDecimalSeparator());
}

std::string CloudAmountToStrInv(long double value, int32_t digits) {
  return AmountToStr(value, Decimals(digits), '.');
}

int32_t CloudIndexOf(std::string_view value, std::span<const std::string_view> list) {
  for (size_t i = 0; i < list.size(); ++i)
    if (SameTextAscii(value, list[i])) return int32_t(i);
  return -1;
}

std::string CloudLookup(std::string_view value, std::span<const std::string_view> keys,
                        std::span<const std::string_view> values, const std::string& defaultValue) {
  const int32_t i = CloudIndexOf(value, keys);
  // The size check keeps a key without a counterpart in a shorter `values` list from reading past
  // its end; such a key gives the default.
  return i >= 0 && size_t(i) < values.size() ? std::string(values[size_t(i)]) : defaultValue;
}

std::string CloudSymbolToPort(std::string_view symbol, const std::string& defaultValue) {
  return CloudLookup(symbol, kPortSymbols, kPorts, defaultValue);
}

std::string CloudPortToSymbol(std::string_view port, const std::string& defaultValue) {
  return CloudLookup(port, kReversePorts, kReverseSymbols, defaultValue);
}

int32_t CloudSymbolToID(std::string_view symbol, int32_t defaultValue) {
  const int32_t i = CloudIndexOf(symbol, kIDSymbols);
  // Positions count from 0 and IDs from 1, so "ETH" at position 2 becomes 3.
  return i >= 0 ? i + 1 : defaultValue;
}

std::string CloudIDToSymbol(int64_t id, const std::string& defaultValue) {
  return CloudLookup(std::to_string(id), kSymbolIDs, kIDSymbols, defaultValue);
}

std::string CloudTextAfter(std::string_view s, std::string_view separators, int32_t count) {
  if (count <= 0) return std::string(s);
  size_t pos = 0;
  // Each separator counts, even adjacent ones: "a b c" with a blank and count 2 moves `pos` to 2,
  // then 4, and leaves "c". A separator at the very end leaves `pos` equal to the size, for which
  // substr gives an empty text.
  for (int32_t found = 0; found < count; ++found) {
    pos = s.find_first_of(separators, pos);
    if (pos == std::string_view::npos) return {};
    ++pos;
  }
  return std::string(s.substr(pos));
}

std::string CloudJoinIDs(std::span<const int64_t> ids, std::string_view separator) {
  std::string text;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) text += separator;
    text += std::to_string(ids[i]);
  }
  return text;
}

TDateTime CloudUnixToDateTime(int64_t unixTime) { return TUnixTime{unixTime}.ToLocalDateTime(); }

int64_t CloudDateTimeToUnix(TDateTime localDateTime) {
  // The local fields are read as if they were UTC; mktime then applies the zone's
  // offset in effect at that date (daylight saving included).
  const std::time_t fields = std::time_t(TUnixTime::FromDateTime(localDateTime).Data);
  std::tm broken{};
  if (::gmtime_r(&fields, &broken) == nullptr) return fields;
  // A negative flag makes mktime work out daylight saving itself; the 0 left by gmtime_r would
  // claim standard time and put summer dates an hour off. In a zone two hours ahead of UTC, 12:00
  // comes out as 10:00 UTC.
  broken.tm_isdst = -1;
  const std::time_t utc = std::mktime(&broken);
  return utc == std::time_t(-1) ? fields : int64_t(utc);
}

bool CloudTryStrToInt64(std::string_view s, int64_t& value) { return TryStrToInt64(s, value); }

int64_t CloudStrToInt64(const std::string& s) { return StrToInt64(s); }

int64_t CloudStrToInt64Def(std::string_view s, int64_t defaultValue) {
  int64_t value = 0;
  return CloudTryStrToInt64(s, value) ? value : defaultValue;
}

int32_t CloudStrToInt32Def(std::string_view s, int32_t defaultValue) {
  int64_t value = 0;
  // The range is checked on the 64-bit value, before the cast: 2147483648 gives the default
  // instead of wrapping to a negative number.
  if (!CloudTryStrToInt64(s, value) || value < INT32_MIN || value > INT32_MAX) return defaultValue;
  return int32_t(value);
}

std::string CloudDateTimeToStr(TDateTime value) {
  std::time_t fields = 0;
  try {
    fields = std::time_t(TUnixTime::FromDateTime(value).Data);
  } catch (const EConvertError&) {
    return std::to_string(value);
  }
  std::tm broken{};
  // The value already holds local fields, so they are split with gmtime_r; localtime_r would add
  // the zone's offset a second time.
  if (::gmtime_r(&fields, &broken) == nullptr) return std::to_string(value);
  return FormatLocaleDateTime(broken);
}
