#pragma once
// Message formatting with the format strings used across the system:
// %s, %d, %u, %x, %X, %g, %f, %e, %n (grouped thousands) and %%, each with optional "-" (left
// justify), width and ".precision" ("%.2d" pads an integer to two digits).
// An argument that does not fit its placeholder, or a missing one, raises
// EConvertError.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

class TFormatArg {
 public:
  using TValue = std::variant<int64_t, uint64_t, long double, std::string>;

  template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
  TFormatArg(T v) : FValue(int64_t(v)) {}
  template <
      typename T,
      std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>, int> = 0>
  TFormatArg(T v) : FValue(uint64_t(v)) {}
  TFormatArg(bool v) : FValue(int64_t(v)) {}
  template <typename T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
  TFormatArg(T v) : FValue((long double)v) {}
  TFormatArg(const char* v) : FValue(std::string(v)) {}
  TFormatArg(std::string_view v) : FValue(std::string(v)) {}
  TFormatArg(const std::string& v) : FValue(v) {}

  const TValue& Value() const { return FValue; }

 private:
  TValue FValue;
};

std::string FormatString(std::string_view format, std::initializer_list<TFormatArg> args);

// The general number form: fixed or scientific, whichever is shorter, with up to
// 15 significant digits ("1.5", "1E20", "-2.5E-5").
std::string FloatToStrGeneral(long double value);
