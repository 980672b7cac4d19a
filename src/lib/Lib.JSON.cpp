/*
 * Reads, checks and writes JSON text in the two forms of TJSONForm. Text comes out by two paths:
 * AppendValue walks a TJSON tree, and TRewriter turns the parser's events straight into text; both
 * quote strings through AppendQuoted. Numbers and ready JSON that must keep their text travel in
 * the tree as binary values whose subtype tells AppendValue how to write them. CheckJSONDepth and
 * MemberText scan raw bytes instead, stepping over string literals with StringEnd. RewriteJSON and
 * ParseRequestJSON run the depth scan before they parse.
 */
#include "Lib.JSON.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "Lib.Exceptions.h"
#include "Lib.JsonErrors.h"
#include "Lib.Text.h"

namespace {

// JSONNumber keeps its text in a binary value of this subtype, which the writer
// alone reads; nothing else of ours makes binary values.
constexpr std::uint64_t kNumberTextSubtype = 0x4E;
// JSONEmbedded keeps its JSON text in a binary value of this subtype.
constexpr std::uint64_t kEmbeddedSubtype = 0x4A;
// The writer recurses once per level: a parsed request body nested deeper than
// this (a 16 MiB body can hold millions of "[") is refused before the stack runs out.
constexpr size_t kMaxWriteDepth = 256;

void AppendEscapedUnit(std::string& out, char16_t unit) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 15];
}

// The switch runs before the form is looked at, so both forms share the short escapes, "\/"
// included.
void AppendQuoted(std::string& out, std::string_view text, TJSONForm form) {
  out += '"';
  // The loop takes a sequence's length from its lead byte alone, so it depends on well-formed
  // UTF-8 here.
  const std::string valid = ValidUtf8(text);
  for (size_t i = 0; i < valid.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(valid[i]);
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '/': out += "\\/"; continue;
      case '\b': out += "\\b"; continue;
      case '\t': out += "\\t"; continue;
      case '\n': out += "\\n"; continue;
      case '\f': out += "\\f"; continue;
      case '\r': out += "\\r"; continue;
      default: break;
    }
    // In the signing form a longer sequence passes here byte by byte and so stays whole.
    if (form == TJSONForm::Signing || (c >= 32 && c <= 127)) {
      out += static_cast<char>(c);
    } else if (c < 32) {
      AppendEscapedUnit(out, c);
    } else {
      // One UTF-8 sequence, escaped as its UTF-16 units.
      size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      for (char16_t unit : Utf8ToUtf16(valid.substr(i, length))) AppendEscapedUnit(out, unit);
      i += length - 1;
    }
  }
  out += '"';
}

void AppendValue(std::string& out, const TJSON& value, TJSONForm form, size_t depth = 0) {
  // The outermost value has depth 0, so depth 256 is still written and 257 raises. The text
  // appended so far stays in `out`, which JSONText drops with the exception.
  if (depth > kMaxWriteDepth) throw EConvertError("JSON nested too deeply");
  switch (value.type()) {
    case TJSON::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out += ',';
        first = false;
        AppendQuoted(out, key, form);
        out += ':';
        AppendValue(out, member, form, depth + 1);
      }
      out += '}';
      break;
    }
    case TJSON::value_t::array: {
      out += '[';
      bool first = true;
      for (const TJSON& item : value) {
        if (!first) out += ',';
        first = false;
        AppendValue(out, item, form, depth + 1);
      }
      out += ']';
      break;
    }
    case TJSON::value_t::string: AppendQuoted(out, value.get_ref<const std::string&>(), form); break;
    case TJSON::value_t::number_float: out += JSONFloatText(value.get<double>()); break;
    case TJSON::value_t::number_integer: out += std::to_string(value.get<int64_t>()); break;
    case TJSON::value_t::number_unsigned: out += std::to_string(value.get<uint64_t>()); break;
    case TJSON::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
    case TJSON::value_t::binary: {
      const auto& bytes = value.get_binary();
      if (bytes.has_subtype() && bytes.subtype() == kNumberTextSubtype) {
        out.append(bytes.begin(), bytes.end());
        break;
      }
      if (bytes.has_subtype() && bytes.subtype() == kEmbeddedSubtype) {
        // The text is put in the form asked for now, so one embedded value can serve both forms;
        // its nesting is counted afresh by RewriteJSON.
        out += RewriteJSON(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), form);
        break;
      }
      out += "null";
      break;
    }
    default: out += "null"; break;
  }
}

// Writes the events of the JSON reader straight out, so that members keep their
// order and numbers their source text.
class TRewriter final : public nlohmann::json_sax<TJSON> {
 public:
  explicit TRewriter(TJSONForm form) : FForm(form) {}
  std::string Out;

  bool null() override { return Atom("null"); }
  bool boolean(bool value) override { return Atom(value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override { return Atom(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Atom(std::to_string(value)); }
  // The source text is used and the double ignored, so 1.10 keeps its zero. The reader also
  // reports integers beyond 64 bits here, so their digits stay too.
  bool number_float(number_float_t, const string_t& text) override { return Atom(text); }
  bool string(string_t& value) override {
    Separate();
    AppendQuoted(Out, value, FForm);
    return true;
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open('{'); }
  // The key takes the comma for the whole member and sets FAfterKey, so that the value's own
  // Separate adds none.
  bool key(string_t& value) override {
    Separate();
    AppendQuoted(Out, value, FForm);
    Out += ':';
    FAfterKey = true;
    return true;
  }
  bool end_object() override { return Close('}'); }
  bool start_array(std::size_t) override { return Open('['); }
  bool end_array() override { return Close(']'); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    throw EConvertError(JsonErrorText(e));
  }

 private:
  // A comma before every element or member but the first of its container.
  void Separate() {
    if (FAfterKey) {
      FAfterKey = false;
      return;
    }
    // For {"a":1,"b":2} the flag is true at "a", which writes no comma and clears it, so "b" gets
    // one. Outside any container the stack is empty and nothing is written.
    if (!FFirst.empty()) {
      if (!FFirst.back()) Out += ',';
      FFirst.back() = false;
    }
  }
  bool Atom(const std::string& text) {
    Separate();
    Out += text;
    return true;
  }
  bool Open(char bracket) {
    // The comma belongs to the enclosing container, so this must run before the new container's
    // flag is pushed.
    Separate();
    Out += bracket;
    FFirst.push_back(true);
    return true;
  }
  bool Close(char bracket) {
    Out += bracket;
    FFirst.pop_back();
    return true;
  }

  TJSONForm FForm;
  std::vector<bool> FFirst;
  bool FAfterKey = false;
};

// The index just past the string literal that starts at `at` in JSON `text`.
size_t StringEnd(std::string_view text, size_t at) {
  // A backslash skips the character after it, so an escaped quote does not end the literal. An
  // unterminated literal ends with the text.
  for (size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '\\')
      ++i;
    else if (text[i] == '"')
      return i + 1;
  }
  return text.size();
}

}  // namespace

std::string JSONQuote(std::string_view text, TJSONForm form) {
  std::string out;
  AppendQuoted(out, text, form);
  return out;
}

// 1234.5 gives the digits 12345 and the exponent 3, so four digits go before the point and one
// after it.
std::string JSONFloatText(double value) {
  // The rule of printf's %.15g: the 15 significant digits, correctly rounded, in
  // fixed form when the rounded decimal exponent is in [-4, 15), else as digits,
  // "E" and the exponent; trailing zeros dropped in both.
  constexpr int kDigits = 15;
  char scientific[48];
  // Rounding happens here, before the exponent is read, so 999999999999999.9 becomes
  // 1.00000000000000e+15 and is written as 1E15.
  const auto [end, ec] = std::to_chars(scientific, scientific + sizeof scientific, value,
                                       std::chars_format::scientific, kDigits - 1);
  if (ec != std::errc()) return {};
  const std::string_view text(scientific, static_cast<size_t>(end - scientific));
  const size_t e = text.find('e');
  if (e == std::string_view::npos) return std::string(text);  // inf and nan
  const bool negative = text[0] == '-';
  // "d.dddddddddddddd": the leading digit and the 14 after the point.
  const std::string_view mantissa = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
  char digits[kDigits];
  digits[0] = mantissa[0];
  std::copy(mantissa.begin() + 2, mantissa.end(), digits + 1);
  int exponent = 0;
  // from_chars reads a minus sign but no plus sign, so the plus is stepped over.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  int count = kDigits;
  while (count > 1 && digits[count - 1] == '0') --count;

  std::string out;
  out.reserve(32);
  if (negative) out += '-';
  if (exponent >= -4 && exponent < kDigits) {
    if (exponent < 0) {
      out += "0.";
      // 0.00012 has the exponent -4: three zeros, then 12.
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out.append(digits, static_cast<size_t>(count));
    } else if (count <= exponent + 1) {
      out.append(digits, static_cast<size_t>(count));
      out.append(static_cast<size_t>(exponent + 1 - count), '0');
    } else {
      out.append(digits, static_cast<size_t>(exponent + 1));
      out += '.';
      out.append(digits + exponent + 1, static_cast<size_t>(count - exponent - 1));
    }
    return out;
  }
  out += digits[0];
  if (count > 1) {
    out += '.';
    out.append(digits + 1, static_cast<size_t>(count - 1));
  }
  out += 'E';
  out += std::to_string(exponent);
  return out;
}

TJSON JSONNumber(const std::string& decimalText) {
  // With exceptions off, text that does not parse gives a discarded value, which fails the same
  // test as a string or an array.
  const TJSON parsed = TJSON::parse(decimalText, nullptr, false);
  if (!parsed.is_number()) throw EConvertError("'" + decimalText + "' is not a valid number");
  return TJSON::binary(std::vector<std::uint8_t>(decimalText.begin(), decimalText.end()), kNumberTextSubtype);
}

TJSON JSONEmbedded(const std::string& text) {
  // The result is dropped: the call is made to raise now for bad text, not later when the value is
  // written.
  RewriteJSON(text, TJSONForm::Reply);
  return TJSON::binary(std::vector<std::uint8_t>(text.begin(), text.end()), kEmbeddedSubtype);
}

std::string JSONText(const TJSON& value, TJSONForm form) {
  std::string out;
  AppendValue(out, value, form);
  return out;
}

std::string RewriteJSON(std::string_view text, TJSONForm form) {
  CheckJSONDepth(text);
  TRewriter rewriter(form);
  if (!TJSON::sax_parse(text, &rewriter)) throw EConvertError("invalid JSON");
  return rewriter.Out;
}

void CheckJSONDepth(std::string_view text) {
  size_t depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // One less than the end, because the loop's own step moves past the quote.
      i = StringEnd(text, i) - 1;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxRequestDepth) throw EConvertError("JSON nested too deeply");
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
}

TJSON ParseRequestJSON(std::string_view text) {
  CheckJSONDepth(text);
  try {
    return TJSON::parse(text);
  } catch (const TJSON::exception& e) {  // a syntax fault or a number out of range
    throw EConvertError(JsonErrorText(e));
  }
}

std::string MemberText(std::string_view compact, std::string_view name) {
  // Names are compared as quoted text, so `compact` must have its keys escaped as the signing form
  // does.
  const std::string key = JSONQuote(name, TJSONForm::Signing);
  std::string_view result;
  size_t depth = 0;
  bool expectKey = false, capture = false;
  size_t valueStart = 0;
  for (size_t i = 0; i < compact.size(); ++i) {
    const char c = compact[i];
    if (c == '"') {
      const size_t end = StringEnd(compact, i);
      // At depth 1 a literal is a key only after the opening bracket or a comma; otherwise it is a
      // string value.
      if (depth == 1 && expectKey) {
        capture = compact.substr(i, end - i) == key;
        valueStart = end + 1;  // past the ":"
        expectKey = false;
      }
      i = end - 1;
    } else if (c == '{' || c == '[') {
      if (++depth == 1) expectKey = true;
    } else if ((c == '}' || c == ']' || c == ',') && depth == 1) {
      // A comma or closing bracket at depth 1 ends the value. For {"data":{"x":2},"n":1} the inner
      // bracket only lowers the depth from 2, so the capture runs on to the comma. A later member
      // of the same name overwrites the result.
      if (capture) result = compact.substr(valueStart, i - valueStart);
      capture = false;
      expectKey = c == ',';
      if (c != ',') --depth;
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
  // Copied because `result` points into `compact`, which is a temporary when SignedDataText calls.
  return std::string(result);
}

std::string SignedDataText(std::string_view body) {
  // The rewrite drops blanks and escapes keys in the form MemberText compares with, so it has to
  // come first.
  return MemberText(RewriteJSON(body, TJSONForm::Signing), "data");
}

int64_t JSONInteger(const TJSON& value, const std::string& name) {
  // A large unsigned number would turn negative as int64_t.
  if (!value.is_number_integer() || (value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX))
    throw EConvertError("invalid value \"" + name + "\"");
  return value.get<int64_t>();
}
