#include "Crypto.Hex.h"

#include <algorithm>

#include "Lib.Text.h"

namespace {

// The value of a hexadecimal digit, or -1 for any other character.
int HexDigitValue(char32_t c) {
  if (c >= '0' && c <= '9') return int(c - '0');
  if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
  return -1;
}

}  // namespace

std::string BytesToHex(const uint8_t* bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(count * 2, '\0');
  for (size_t i = 0; i < count; ++i) {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  return text;
}

std::string BytesToHex(const TBytes& bytes) { return BytesToHex(bytes.data(), bytes.size()); }

TBytes HexToBytes(std::string_view text) {
  // The result length counts characters, not UTF-8 bytes, so a text with a
  // non-ASCII character still gives as many (zero) bytes as its character pairs.
  const std::u16string chars = Utf8ToUtf16(text);
  TBytes bytes(chars.size() / 2, 0);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexDigitValue(chars[2 * i]);
    const int low = HexDigitValue(chars[2 * i + 1]);
    if (high < 0 || low < 0) break;
    bytes[i] = uint8_t(high << 4 | low);
  }
  return bytes;
}

bool IsHexText(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return HexDigitValue(char32_t(uint8_t(c))) >= 0; });
}
