/*
 * Converts between the text of request parameters and typed values. Every integer reader goes
 * through ReadInteger, which parses digits under the range of its target type; the narrower
 * readers then apply their own limits to a local copy. The throwing ParamTo readers wrap the
 * matching TryParamTo function through RequireParam, so both families accept exactly the same
 * texts. MaskParams is built from SplitParams and JoinParams.
 */
#include "Transaction.Utils.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "Lib.Format.h"
#include "Lib.Math.h"
#include "Lib.Types.h"

namespace {

// Returns -1 for a character that is no digit in `base`, which ends the reading; letters count
// only in base 16.
int DigitValue(char c, unsigned base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The one integer syntax of parameter texts; T's range bounds the magnitude.
// The value of the digits read so far is stored even on failure, because the
// storage payloads read their sizes that way.
template <typename T>
bool ReadInteger(std::string_view text, T& result) {
  constexpr uint64_t kMaxPositive = uint64_t(std::numeric_limits<T>::max());
  // For int32_t this is 2147483648, one more than the positive limit. For unsigned types it is 0,
  // so "-0" reads while "-1" fails.
  constexpr uint64_t kMaxNegative = std::is_signed_v<T> ? kMaxPositive + 1 : 0;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // The increment consumes either sign; only "-" sets the flag.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  const uint64_t limit = negative ? kMaxNegative : kMaxPositive;
  uint64_t magnitude = 0;
  // A text that ends before its first digit, such as "", "-" or "$", fails and leaves 0.
  bool valid = i < text.size();
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    // The test runs before the multiplication, so magnitude never passes limit; the first
    // comparison keeps limit - digit from wrapping below zero. For int32_t with magnitude
    // 214748364, digit 7 passes because (2147483647 - 7) / 10 is 214748364, while digit 8 gives
    // 214748363 and stops the loop.
    if (digit < 0 || uint64_t(digit) > limit || magnitude > (limit - digit) / base) {
      valid = false;
      break;
    }
    magnitude = magnitude * base + digit;
  }
  // Modular conversion: -2^63 has no positive counterpart in T.
  result = T(negative ? 0 - magnitude : magnitude);
  return valid;
}

// T is deduced from the reader passed in, so the reader alone fixes the result type and its range.
template <typename T>
T RequireParam(bool (*reader)(std::string_view, T&), std::string_view value, const std::string& message) {
  T result{};
  Require(reader(value, result), message);
  return result;
}

}  // namespace

std::vector<std::string> SplitParams(std::string_view text, int32_t count, char separator) {
  std::vector<std::string> values;
  if (!text.empty()) {
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string_view::npos; start = end + 1)
      values.emplace_back(text.substr(start, end - start));
    values.emplace_back(text.substr(start));
  }
  // Empty text satisfies a count of 0 but not 1.
  Require(count == -1 || values.size() == size_t(count), "wrong params count");
  return values;
}

// Nothing is escaped: a value that contains the separator comes back from SplitParams as two.
std::string JoinParams(const std::vector<std::string>& values, char separator) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += separator;
    text += values[i];
  }
  return text;
}

bool TryParamToInt32(std::string_view value, int32_t& result) { return ReadInteger(value, result); }
bool TryParamToInt64(std::string_view value, int64_t& result) { return ReadInteger(value, result); }
bool TryParamToUInt64(std::string_view value, uint64_t& result) { return ReadInteger(value, result); }

// The range is that of int32_t, so "4294967295" fails and leaves 429496729, the digits read before
// the overflow.
bool TryParamToUInt32(std::string_view value, uint32_t& result) {
  int32_t signedValue = 0;
  const bool valid = ReadInteger(value, signedValue);
  result = uint32_t(signedValue);
  return valid;
}

bool TryParamToByte(std::string_view value, uint8_t& result) {
  // The wide local catches values such as 256 before the narrowing cast could wrap them to 0.
  int32_t wide = 0;
  if (!ReadInteger(value, wide) || wide < 0 || wide > 255) return false;
  result = uint8_t(wide);
  return true;
}

bool TryParamToFloat(std::string_view value, long double& result) {
  // The user's number parser also takes "," for the point; a parameter never does.
  if (value.find(',') != std::string_view::npos) return false;
  // NaN marks failure: the accepted forms never spell it.
  const long double parsed = ParseFloatDef(std::string(value), std::numeric_limits<long double>::quiet_NaN());
  if (std::isnan(parsed)) return false;
  result = parsed;
  return true;
}

bool TryParamToUnixTime(std::string_view value, TUnixTime& result) {
  int64_t seconds = 0;
  // Seconds are tried first, so "2024" means 2024 seconds, not a year. "2024-01-01" stops at the
  // first "-" and goes on to the date parser; the partial number stays in the local.
  if (TryParamToInt64(value, seconds)) {
    result = TUnixTime{seconds};
    return true;
  }
  try {
    result = TUnixTime::FromString(std::string(value));
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

std::string UnixTimeToParam(TUnixTime value) { return std::to_string(value.Data); }

TAddress ParamToAddress(std::string_view value) { return TAddress::Create(value); }

std::string AddressToParam(const TAddress& value) { return value.ToString(); }

std::string FloatToParam(uint8_t decimals, long double value) { return AmountToStr(value, decimals, '.'); }

int32_t ParamToInt32(std::string_view value, const std::string& message) {
  return RequireParam(TryParamToInt32, value, message);
}
int64_t ParamToInt64(std::string_view value, const std::string& message) {
  return RequireParam(TryParamToInt64, value, message);
}
uint64_t ParamToUInt64(std::string_view value, const std::string& message) {
  return RequireParam(TryParamToUInt64, value, message);
}
uint32_t ParamToUInt32(std::string_view value, const std::string& message) {
  return RequireParam(TryParamToUInt32, value, message);
}
uint8_t ParamToByte(std::string_view value, const std::string& message) {
  return RequireParam(TryParamToByte, value, message);
}
long double ParamToFloat(std::string_view value, const std::string& message) {
  return RequireParam(TryParamToFloat, value, message);
}
TUnixTime ParamToUnixTime(std::string_view value, const std::string& message) {
  return RequireParam(TryParamToUnixTime, value, message);
}

std::string MaskParams(std::string_view params, const std::vector<uint16_t>& secretIndexes) {
  // A count of -1 lets a text with the wrong number of values still be masked instead of raising.
  std::vector<std::string> values = SplitParams(params, -1);
  for (const uint16_t index : secretIndexes)
    if (index < values.size()) values[index] = "******";
  return JoinParams(values, ' ');
}
