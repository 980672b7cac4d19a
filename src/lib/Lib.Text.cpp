#include "Lib.Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing it. A malformed sequence yields one
// U+FFFD for its longest valid start (at least one byte), so that a character
// cut short becomes one U+FFFD and the byte after it is read afresh.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  const auto b0 = uint8_t(s[i++]);
  if (b0 < 0x80) return b0;
  // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
  int extra;
  uint8_t low = 0x80, high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return kReplacement;
  }
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k, low = 0x80, high = 0xBF) {
    if (i >= s.size()) return kReplacement;
    const auto b = uint8_t(s[i]);
    if (b < low || b > high) return kReplacement;
    cp = (cp << 6) | (b & 0x3F);
    ++i;
  }
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = DecodeUtf8(text, i);
    if (cp >= 0x10000) {
      out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

size_t Utf8CharacterCount(std::string_view text) {
  return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) AppendUtf8(out, DecodeUtf8(text, i));
  return out;
}

// A byte is printable ASCII when, 0x20 taken from it, it is below 0x5F as an
// unsigned byte. Sixteen bytes are checked at a time, with the compiler's
// vectors; eight at a time in a text of 8 to 15 bytes, where a byte below 0x20
// borrows into its top bit when 0x20 is taken from it, one above 0x7E carries
// into it when 0x01 is added, and a byte of 0x80 or more has it already (a
// borrow or carry only crosses from a byte that is itself out of range). The
// last block or word of a text overlaps bytes already done.
bool CopyPrintableAscii(char* out, std::string_view text) {
  const char* in = text.data();
  const size_t size = text.size();
  if (size < 8) {
    for (size_t i = 0; i < size; ++i) {
      if (uint8_t(in[i] - 0x20) >= 0x5F) return false;
      out[i] = in[i];
    }
    return true;
  }
  if (size < 16) {
    constexpr uint64_t kOnes = 0x0101010101010101, kTops = 0x8080808080808080;
    const auto outside = [](uint64_t word) {
      return ((word - 0x20 * kOnes) & ~word) | (word + kOnes) | word;
    };
    uint64_t first, last;
    std::memcpy(&first, in, 8);
    std::memcpy(&last, in + size - 8, 8);
    if (((outside(first) | outside(last)) & kTops) != 0) return false;
    std::memcpy(out, &first, 8);
    std::memcpy(out + size - 8, &last, 8);
    return true;
  }
  using TBlock = uint8_t __attribute__((vector_size(16)));
  using THalves = uint64_t __attribute__((vector_size(16)));
  const auto copy = [&](size_t at) {
    TBlock block;
    std::memcpy(&block, in + at, 16);
    const THalves outside = THalves(TBlock(block - 0x20) >= 0x5F);
    if ((outside[0] | outside[1]) != 0) return false;
    std::memcpy(out + at, &block, 16);
    return true;
  };
  for (size_t at = 0; at + 16 < size; at += 16)
    if (!copy(at)) return false;
  return copy(size - 16);
}

void AppendEscapedControls(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Most texts are printable ASCII throughout: copied as they are checked,
  // eight bytes at a time (not a text inside `out`, which growing it may move).
  const bool inside = std::less_equal<const char*>()(out.data(), text.data()) &&
                      std::less<const char*>()(text.data(), out.data() + out.capacity());
  if (!inside) {
    const size_t at = out.size();
    out.resize(at + text.size());
    if (CopyPrintableAscii(out.data() + at, text)) return;
    out.resize(at);
  }
  const auto printableAscii = [](char c) { return uint8_t(c) >= 0x20 && uint8_t(c) < 0x7F; };
  for (size_t i = 0; i < text.size();) {
    // Runs of printable ASCII, most of any log line, go over whole.
    size_t end = i;
    while (end < text.size() && printableAscii(text[end])) ++end;
    out.append(text.data() + i, end - i);
    i = end;
    if (i == text.size()) break;
    const size_t start = i;
    const char32_t cp = DecodeUtf8(text, i);
    const std::string_view bytes = text.substr(start, i - start);
    const bool malformed = cp == kReplacement && bytes != "\xEF\xBF\xBD";
    if (!malformed && cp >= 0x20 && (cp < 0x7F || cp > 0x9F)) {
      out += bytes;
      continue;
    }
    for (const char c : bytes) {
      out += "\\x";
      out += kHex[uint8_t(c) >> 4];
      out += kHex[uint8_t(c) & 0xF];
    }
  }
}

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscapedControls(out, text);
  return out;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}
