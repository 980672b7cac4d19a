#include "Lib.FormatString.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Lib.Exceptions.h"

namespace {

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
  char buf[80];
  if (kind == 'd') {
    if (const auto* i = std::get_if<int64_t>(&v)) {
      std::snprintf(buf, sizeof buf, "%.*lld", precision < 0 ? 1 : precision, (long long)*i);
    } else if (const auto* u = std::get_if<uint64_t>(&v)) {
      std::snprintf(buf, sizeof buf, "%.*llu", precision < 0 ? 1 : precision, (unsigned long long)*u);
    } else {
      InvalidFormat(format);
    }
    return buf;
  }
  uint64_t u;
  if (const auto* i = std::get_if<int64_t>(&v)) u = uint64_t(*i);
  else if (const auto* uu = std::get_if<uint64_t>(&v)) u = *uu;
  else InvalidFormat(format);
  const char* spec = kind == 'u' ? "%.*llu" : kind == 'x' ? "%.*llx" : "%.*llX";
  std::snprintf(buf, sizeof buf, spec, precision < 0 ? 1 : precision, (unsigned long long)u);
  return buf;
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
  for (size_t i = start; i < dot; ++i) {
    out += fixed[i];
    const size_t left = dot - i - 1;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out + fixed.substr(dot);
}

}  // namespace

std::string FloatToStrGeneral(long double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15Lg", value);
  return NormalizeExponent(buf);
}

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
    if (i >= format.size() || next >= list.size()) InvalidFormat(format);
    const char kind = char(format[i] | 0x20) == 'x' ? format[i] : char(format[i] | 0x20);
    const auto& v = list[next++]->Value();
    std::string text;
    char buf[128];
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
      case 'X':
        text = IntegerText(v, kind, precision, format);
        break;
      case 'g':
        if (precision < 0) {
          text = FloatToStrGeneral(FloatOf(v, format));
        } else {
          std::snprintf(buf, sizeof buf, "%.*Lg", precision, FloatOf(v, format));
          text = NormalizeExponent(buf);
        }
        break;
      case 'f':
      case 'n':
        std::snprintf(buf, sizeof buf, "%.*Lf", precision < 0 ? 2 : precision, FloatOf(v, format));
        text = kind == 'f' ? buf : GroupThousands(buf);
        break;
      case 'e':
        std::snprintf(buf, sizeof buf, "%.*Le", precision < 0 ? 14 : std::max(precision - 1, 0),
                      FloatOf(v, format));
        text = NormalizeExponent(buf);
        break;
      default:
        InvalidFormat(format);
    }
    out += Pad(std::move(text), width, left);
  }
  return out;
}
