/*
 * Turns bytes into Base64 text and back. Encoding builds one padded line and then, on request,
 * cuts it into wrapped lines; the URL-safe form is made by rewriting that padded line. Both
 * decoders end in Base64ToBytes, which skips characters that Base64Value does not know, so
 * malformed text gives other or fewer bytes instead of an error.
 */
#include "Crypto.Base64.h"

#include <algorithm>

#include "Crypto.Hex.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kWrapLength = 32;

// The value of a character of the standard alphabet, or -1 for any other.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string EncodeBase64(const TBytes& bytes, bool wrap) {
  std::string line;
  line.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    // The bytes 4D 61 make the group 0x4D6100, whose six-bit pieces 19, 22 and 4 give "TWE"; the
    // missing third byte becomes "=".
    uint32_t group = uint32_t(bytes[i]) << 16;
    if (n > 1) group |= uint32_t(bytes[i + 1]) << 8;
    if (n > 2) group |= bytes[i + 2];
    line += kAlphabet[group >> 18 & 63];
    line += kAlphabet[group >> 12 & 63];
    line += n > 1 ? kAlphabet[group >> 6 & 63] : '=';
    line += n > 2 ? kAlphabet[group & 63] : '=';
  }
  if (!wrap) return line;
  std::string text;
  text.reserve(line.size() + line.size() / kWrapLength * 2);
  for (size_t i = 0; i < line.size(); i += kWrapLength) {
    text.append(line, i, kWrapLength);
    if (line.size() - i >= kWrapLength) text += "\r\n";
  }
  return text;
}

std::string EncodeBase64Url(const TBytes& bytes) {
  std::string text = EncodeBase64(bytes, false);
  std::replace(text.begin(), text.end(), '+', '-');
  std::replace(text.begin(), text.end(), '/', '_');
  // For empty text the search gives npos, and npos + 1 wraps to 0, so the erase is valid there
  // too.
  text.erase(text.find_last_not_of('=') + 1);
  return text;
}

TBytes DecodeBase64(std::string_view text) {
  // Base64ToBytes would skip "-" and "_" as unknown, which would shift all later bits, so they are
  // mapped back first.
  std::string standard(text);
  std::replace(standard.begin(), standard.end(), '-', '+');
  std::replace(standard.begin(), standard.end(), '_', '/');
  return Base64ToBytes(standard);
}

TBytes Base64ToBytes(std::string_view text) {
  TBytes bytes;
  bytes.reserve(text.size() / 4 * 3 + 2);
  uint32_t group = 0;
  int count = 0;
  for (const char c : text) {
    const int value = Base64Value(c);
    if (value < 0) continue;
    group = group << 6 | uint32_t(value);
    if (++count == 4) {
      bytes.push_back(uint8_t(group >> 16));
      bytes.push_back(uint8_t(group >> 8));
      bytes.push_back(uint8_t(group));
      group = 0;
      count = 0;
    }
  }
  // A trailing group of two or three characters carries one or two whole bytes.
  if (count == 2) {
    // Two characters carry 12 bits, of which the low four are filler: "TQ" gives 19 * 64 + 16 =
    // 1232, and 1232 >> 4 is 0x4D.
    bytes.push_back(uint8_t(group >> 4));
  } else if (count == 3) {
    bytes.push_back(uint8_t(group >> 10));
    bytes.push_back(uint8_t(group >> 2));
  }
  return bytes;
}

bool IsBase64Text(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return Base64Value(c) >= 0 || c == '=' || c == '\r' || c == '\n' || c == ' ';
  });
}

TBytes DecodeHexOrBase64(std::string_view text) {
  return IsHexText(text) ? HexToBytes(text) : Base64ToBytes(text);
}
