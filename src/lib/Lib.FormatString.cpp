/*
 * Turns a format string and a list of typed arguments into text. FormatString walks the format
 * once, copies plain characters, parses the flag, width and precision of a placeholder and takes
 * the next argument in order. IntegerText and FloatOf pick the value out of the argument's
 * variant, PrintfText lets C format it, and NormalizeExponent or GroupThousands reshapes the
 * result before Pad applies the width. A mismatch ends in InvalidFormat, so no partial text is
 * returned.
 */
#include "Lib.FormatString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "Lib.Exceptions.h"

namespace {

// C's formatting of one value, as long as the text needs to be.
__attribute__((format(printf, 1, 2))) std::string PrintfText(const char* spec, ...) {
  // The first vsnprintf only measures, and it uses up `args`, so the second pass needs its own
  // copy taken beforehand.
  va_list args, again;
  va_start(args, spec);
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, spec, args);
  va_end(args);
  // A negative length, C's sign of failure, is taken as empty text.
  std::string text(size_t(std::max(length, 0)), '\0');
  // The extra byte is the terminator, which lands on the string's own closing zero.
  std::vsnprintf(text.data(), text.size() + 1, spec, again);
  va_end(again);
  return text;
}

[[noreturn]] void InvalidFormat(std::string_view format) {
  throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

// Rewrites C's exponent ("e+20", "e-05") in the system's form ("E20", "E-5").
std::string NormalizeExponent(std::string text) {
  const size_t e = text.find_first_of("eE");
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  size_t i = e + 1;
  std::string sign;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') sign = "-";
    ++i;
  }
  while (i + 1 < text.size() && text[i] == '0') ++i;
  // The zero-skipping loop stops before the last digit, so "1e+00" becomes "1E0" rather than
  // losing its exponent.
  return mantissa + "E" + sign + text.substr(i);
}

std::string Pad(std::string text, int width, bool left) {
  if (width > 0 && int(text.size()) < width) {
    const std::string fill(width - text.size(), ' ');
    text = left ? text + fill : fill + text;
  }
  return text;
}

std::string IntegerText(const TFormatArg::TValue& v, char kind, int precision, std::string_view format) {
  // C prints nothing for zero at precision 0, so an absent precision becomes 1.
  const int digits = precision < 0 ? 1 : precision;
  if (kind == 'd') {
    if (const auto* i = std::get_if<int64_t>(&v)) return PrintfText("%.*lld", digits, (long long)*i);
    if (const auto* u = std::get_if<uint64_t>(&v))
      return PrintfText("%.*llu", digits, (unsigned long long)*u);
    InvalidFormat(format);
  }
  // Signed values are reinterpreted as 64 unsigned bits: -1 gives sixteen "f" digits with %x.
  unsigned long long u;
  if (const auto* i = std::get_if<int64_t>(&v))
    u = uint64_t(*i);
  else if (const auto* uu = std::get_if<uint64_t>(&v))
    u = *uu;
  else
    InvalidFormat(format);
  if (kind == 'u') return PrintfText("%.*llu", digits, u);
  return kind == 'x' ? PrintfText("%.*llx", digits, u) : PrintfText("%.*llX", digits, u);
}

long double FloatOf(const TFormatArg::TValue& v, std::string_view format) {
  if (const auto* f = std::get_if<long double>(&v)) return *f;
  if (const auto* i = std::get_if<int64_t>(&v)) return (long double)*i;
  if (const auto* u = std::get_if<uint64_t>(&v)) return (long double)*u;
  InvalidFormat(format);
}

std::string GroupThousands(const std::string& fixed) {
  size_t start = fixed[0] == '-' ? 1 : 0;
  size_t dot = fixed.find('.');
  if (dot == std::string::npos) dot = fixed.size();
  std::string out = fixed.substr(0, start);
  // `left` counts the digits still to come before the point: "-1234567.89" gets a comma where 6
  // and 3 remain, giving "-1,234,567.89".
  for (size_t i = start; i < dot; ++i) {
    out += fixed[i];
    const size_t left = dot - i - 1;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out + fixed.substr(dot);
}

}  // namespace

std::string FloatToStrGeneral(long double value) { return NormalizeExponent(PrintfText("%.15Lg", value)); }

std::string FormatString(std::string_view format, std::initializer_list<TFormatArg> args) {
  std::string out;
  std::vector<const TFormatArg*> list;
  for (const auto& a : args) list.push_back(&a);
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    if (++i >= format.size()) InvalidFormat(format);
    if (format[i] == '%') {
      out += '%';
      continue;
    }
    bool left = false;
    if (format[i] == '-') {
      left = true;
      ++i;
    }
    int width = -1, precision = -1;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9')
      width = (width < 0 ? 0 : width) * 10 + (format[i++] - '0');
    if (i < format.size() && format[i] == '.') {
      precision = 0;
      ++i;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9')
        precision = precision * 10 + (format[i++] - '0');
    }
    // Catches a format that ends inside a placeholder, such as "%5", and one with more
    // placeholders than arguments; surplus arguments are ignored.
    if (i >= format.size() || next >= list.size()) InvalidFormat(format);
    // Letters are matched in either case, but "X" keeps its case because it selects upper-case hex
    // digits.
    const char kind = char(format[i] | 0x20) == 'x' ? format[i] : char(format[i] | 0x20);
    const auto& v = list[next++]->Value();
    std::string text;
    switch (kind) {
      case 's':
        if (const auto* s = std::get_if<std::string>(&v)) {
          text = precision >= 0 ? s->substr(0, size_t(precision)) : *s;
        } else {
          InvalidFormat(format);
        }
        break;
      case 'd':
      case 'u':
      case 'x':
      case 'X': text = IntegerText(v, kind, precision, format); break;
      case 'g':
        if (precision < 0) {
          text = FloatToStrGeneral(FloatOf(v, format));
        } else {
          text = NormalizeExponent(PrintfText("%.*Lg", precision, FloatOf(v, format)));
        }
        break;
      case 'f':
      case 'n':
        text = PrintfText("%.*Lf", precision < 0 ? 2 : precision, FloatOf(v, format));
        if (kind == 'n') text = GroupThousands(text);
        break;
      case 'e':
        // Precision counts all significant digits here, while C counts those after the point,
        // hence the minus one: "%.3e" turns 12345 into "1.23E4".
        text = NormalizeExponent(
            PrintfText("%.*Le", precision < 0 ? 14 : std::max(precision - 1, 0), FloatOf(v, format)));
        break;
      default: InvalidFormat(format);
    }
    out += Pad(std::move(text), width, left);
  }
  return out;
}
