#pragma once
// What the cloud exchange code shares: amounts read and written independently of
// the user's locale, the tables between coin tickers, the service's coin codes and
// the order-book symbol IDs, the wire's dates, and two text helpers.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Lib.Types.h"

// `s` with every "," read as "." as a decimal number; raises EConvertError when
// it is not one.
long double CloudStrToAmount(const std::string& s);
// The same, `defaultValue` when the text is not a number.
long double CloudStrToAmountDef(const std::string& s, long double defaultValue);
// At most `digits` decimals, trailing zeros dropped, the user's decimal separator:
// for texts shown to the user and log lines.
std::string CloudAmountToStr(long double value, int32_t digits);
// The same with "." whatever the locale: for request lines.
std::string CloudAmountToStrInv(long double value, int32_t digits);

// The index of the first element equal to `value` (a-z read as A-Z), -1 when none.
int32_t CloudIndexOf(std::string_view value, std::span<const std::string_view> list);
// `values[i]` of the first key equal to `value` (a-z read as A-Z), else `defaultValue`.
std::string CloudLookup(std::string_view value, std::span<const std::string_view> keys,
                        std::span<const std::string_view> values, const std::string& defaultValue);

// Ticker to the service's coin code ("BTC" to "18332"), else `defaultValue`.
std::string CloudSymbolToPort(std::string_view symbol, const std::string& defaultValue);
// Coin code to ticker; only the three numeric codes are known.
std::string CloudPortToSymbol(std::string_view port, const std::string& defaultValue);
// Ticker to order-book symbol ID (1 BTC ... 5 QVX), else `defaultValue`.
int32_t CloudSymbolToID(std::string_view symbol, int32_t defaultValue);
std::string CloudIDToSymbol(int64_t id, const std::string& defaultValue);
// The ticker of a symbol ID; empty when unknown.
inline std::string CloudTicker(int64_t id) { return CloudIDToSymbol(id, ""); }

// The text after the `count`-th occurrence of any of `separators`; empty when
// `s` holds fewer; `s` itself for the count 0.
std::string CloudTextAfter(std::string_view s, std::string_view separators, int32_t count);
// The decimal IDs joined with `separator`.
std::string CloudJoinIDs(std::span<const int64_t> ids, std::string_view separator);

// Unix seconds (UTC) as a date-time of the device's zone, and back.
TDateTime CloudUnixToDateTime(int64_t unixTime);
// Raises EConvertError for a date-time too far from 1970 to count in seconds.
int64_t CloudDateTimeToUnix(TDateTime localDateTime);
// The date and time as the user's locale writes them; the number itself for a
// value too far out to be a date.
std::string CloudDateTimeToStr(TDateTime value);

// Decimal integers of the wire: an optional sign and digits, nothing else.
// The Def forms give `defaultValue` for any other text or a value that does not
// fit; CloudStrToInt64 raises EConvertError instead.
int64_t CloudStrToInt64(const std::string& s);
bool CloudTryStrToInt64(std::string_view s, int64_t& value);
int64_t CloudStrToInt64Def(std::string_view s, int64_t defaultValue);
int32_t CloudStrToInt32Def(std::string_view s, int32_t defaultValue);
