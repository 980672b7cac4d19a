#pragma once
// The parameter text of a request: the values of one payload, each written as
// text, with U+0001 between them. These functions split and join such texts,
// read one value into a typed field and write a number back as text. Every
// reader and writer is independent of the user's locale ("." is the decimal
// point) and keeps no state, so all of them may run on any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Blockchain.DataTypes.h"
#include "Blockchain.Types.h"

constexpr char kParamSeparator = '\x01';
// Separates the items of a list nested inside one value (the NFT co-authors).
constexpr char kNestedParamSeparator = '\x02';

// The values of `text` cut at every `separator`; the empty text holds no value,
// a text with k separators holds k + 1. A `count` other than -1 requires exactly
// that many values, else ERequireException "wrong params count".
std::vector<std::string> SplitParams(std::string_view text, int32_t count, char separator = kParamSeparator);
// The values with `separator` between them; no values and one empty value both
// give the empty text.
std::string JoinParams(const std::vector<std::string>& values, char separator = kParamSeparator);

// The integer readers accept leading blanks, an optional sign and either decimal
// digits or hexadecimal digits after "$", "x", "X", "0x" or "0X", with nothing
// after the digits. They return false for any other text or a value out of range;
// `result` then holds the value of the digits read before the failing character
// ("12ab" gives 12, "ab" gives 0). The unsigned 64-bit reader takes "-" only in
// front of zeros.
bool TryParamToInt32(std::string_view value, int32_t& result);
bool TryParamToInt64(std::string_view value, int64_t& result);
bool TryParamToUInt64(std::string_view value, uint64_t& result);
// Reads a 32-bit signed integer and stores its 32 bits ("-1" gives 4294967295).
bool TryParamToUInt32(std::string_view value, uint32_t& result);
// Reads a 32-bit signed integer in 0..255; on failure `result` is unchanged.
bool TryParamToByte(std::string_view value, uint8_t& result);
// Reads a decimal number: blanks around it, an optional sign, digits with an
// optional "." and fraction, an optional exponent. A comma or any other character
// fails and leaves `result` unchanged.
bool TryParamToFloat(std::string_view value, long double& result);

// Decimal seconds since 1970 UTC, or else ISO 8601 text (a zone offset is
// applied). Any other text returns false and leaves `result` unchanged.
bool TryParamToUnixTime(std::string_view value, TUnixTime& result);

// The value unchanged.
inline std::string ParamToStr(std::string_view value) { return std::string(value); }

// The same readers for the payload parsers: a bad value raises
// ERequireException(`message`, 0).
int32_t ParamToInt32(std::string_view value, const std::string& message);
int64_t ParamToInt64(std::string_view value, const std::string& message);
uint64_t ParamToUInt64(std::string_view value, const std::string& message);
uint32_t ParamToUInt32(std::string_view value, const std::string& message);
uint8_t ParamToByte(std::string_view value, const std::string& message);
long double ParamToFloat(std::string_view value, const std::string& message);
TUnixTime ParamToUnixTime(std::string_view value, const std::string& message);

// Decimal seconds.
std::string UnixTimeToParam(TUnixTime value);
// The address of a text: its first 32 ANSI bytes, zero-filled. Never checked.
TAddress ParamToAddress(std::string_view value);
// The address text up to its first zero byte.
std::string AddressToParam(const TAddress& value);

// At most `decimals` digits after ".", cut (not rounded) at that place after a
// first rounding to 16 significant digits and decimals + 2 places; no trailing
// zeros, never an exponent; "0" when no digit remains ("-" only in front of a
// non-zero text).
std::string FloatToParam(uint8_t decimals, long double value);

// The values of `params` joined with single blanks, the value at each of
// `secretIndexes` replaced by "******" (indexes past the last value are ignored).
// This is the form in which a request may be logged.
std::string MaskParams(std::string_view params, const std::vector<uint16_t>& secretIndexes);
