/*
 * Turns Base58Check text into bytes and then into hexadecimal digits, refusing anything that does
 * not have the shape of a TRON address. TronAddressToHex counts characters first, so a wrong
 * length is reported before a wrong character, then passes the text through Base58CheckDecode and
 * Base58Decode and tests the size and first byte of what comes back. The alphabet is turned into a
 * 256-entry lookup table at compile time, and the decoder keeps no other shared state, so calls do
 * not affect one another.
 */
#include "Tron.Base58.h"

#include <array>
#include <cstdint>
#include <vector>

#include "Crypto.Hex.h"
#include "Lib.Assert.h"

namespace {

constexpr std::string_view kAlphabet = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
// Digits run from 0 to 57, so 0xFF cannot be mistaken for one.
constexpr uint8_t kIllegal = 0xFF;
constexpr size_t kTronAddressLength = 34;
constexpr size_t kTronAddressBytes = 21;
constexpr uint8_t kTronPrefix = 0x41;

constexpr std::array<uint8_t, 256> MakeDecodeMap() {
  std::array<uint8_t, 256> map{};
  for (auto& digit : map) digit = kIllegal;
  for (size_t i = 0; i < kAlphabet.size(); ++i) map[uint8_t(kAlphabet[i])] = uint8_t(i);
  return map;
}
constexpr std::array<uint8_t, 256> kDecodeMap = MakeDecodeMap();

// The length in bytes of the UTF-8 character starting at `text[at]`; a byte
// that starts no well-formed character counts as one character of its own.
size_t CharacterSize(std::string_view text, size_t at) {
  const uint8_t lead = uint8_t(text[at]);
  size_t size = lead < 0x80           ? 1
                : (lead >> 5) == 0x6  ? 2
                : (lead >> 4) == 0xE  ? 3
                : (lead >> 3) == 0x1E ? 4
                                      : 1;
  // A sequence cut off by the end of the text counts byte by byte, which also keeps the loop below
  // inside the text.
  if (at + size > text.size()) return 1;
  for (size_t i = 1; i < size; ++i)
    if ((uint8_t(text[at + i]) & 0xC0) != 0x80) return 1;
  return size;
}

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at += CharacterSize(text, at)) ++count;
  return count;
}

}  // namespace

TBytes Base58Decode(std::string_view text) {
  std::vector<uint8_t> digits;
  digits.reserve(text.size());
  size_t position = 0;
  for (size_t at = 0; at < text.size(); ++position) {
    const size_t size = CharacterSize(text, at);
    // Alphabet characters take one byte, so a longer one is illegal without a lookup.
    const uint8_t digit = size == 1 ? kDecodeMap[uint8_t(text[at])] : kIllegal;
    if (digit == kIllegal)
      throw EBase58Exception("Illegal character " + std::string(text.substr(at, size)) + " at " +
                             std::to_string(position));
    digits.push_back(digit);
    at += size;
  }

  size_t zeros = 0;
  while (zeros < digits.size() && digits[zeros] == 0) ++zeros;

  // Base 58 to base 256 by repeated division of the digit array, lowest byte first.
  TBytes converted;
  converted.reserve(digits.size());
  for (size_t start = zeros; start < digits.size();) {
    uint32_t remainder = 0;
    for (size_t i = start; i < digits.size(); ++i) {
      // The remainder stays below 256, so value is at most 255 * 58 + 57 = 14847 and its quotient
      // at most 57, again a base 58 digit. For "21" the digits 1, 0 give the values 1 and 58: both
      // quotients are 0 and the byte 58 is pushed.
      const uint32_t value = remainder * 58 + digits[i];
      digits[i] = uint8_t(value / 256);
      remainder = value % 256;
    }
    converted.push_back(uint8_t(remainder));
    while (start < digits.size() && digits[start] == 0) ++start;
  }
  while (!converted.empty() && converted.back() == 0) converted.pop_back();

  TBytes bytes(zeros, 0);
  // The bytes were collected lowest first, so they are appended in reverse.
  bytes.insert(bytes.end(), converted.rbegin(), converted.rend());
  return bytes;
}

TBytes Base58CheckDecode(std::string_view text) {
  TBytes bytes = Base58Decode(text);
  bytes.resize(bytes.size() > 4 ? bytes.size() - 4 : 0);
  return bytes;
}

std::string TronAddressToHex(std::string_view address) {
  if (address.empty()) throw EBase58Exception("Warning: Address is empty !");
  const size_t length = CharacterCount(address);
  if (length != kTronAddressLength)
    throw EBase58Exception("Warning: Base58 address length need 34 but " + std::to_string(length) + " !");
  const TBytes bytes = Base58CheckDecode(address);
  if (bytes.empty()) throw EBase58Exception("Warning: Address is empty !");
  if (bytes.size() != kTronAddressBytes)
    throw EBase58Exception("Warning: Address length need 21 but " + std::to_string(bytes.size()) + " !");
  // The size test above guarantees that there is a first byte to read.
  if (bytes[0] != kTronPrefix) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    throw EBase58Exception(std::string("Warning: Address need prefix with 41 but ") + kDigits[bytes[0] >> 4] +
                           kDigits[bytes[0] & 0xF] + " !");
  }
  return BytesToHex(bytes);
}

void CheckTronBase58() {
  static constexpr std::string_view kKnown[][2] = {
      {"TAEbBdrepBBmsHo9jtLSURZUG5bLd5Ggx5", "4102e8c19f1b5bb2b66c343730523b7e9e4ee01297"},
      {"TCNUcXxJ5sgNTwRsRSh5AkE7YW1xV8XEhG", "411a56d9c3358989122f110fe0bc3b3723182db797"},
      {"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t", "41a614f803b6fd780986a42c78ec9c7f77e6ded13c"},
      {"TFjSDSQKU7hSeDy4XgyzfRJLWWeUM4xU6R", "413f35f615817aa2f0a5c8ede9f4f345dc4c7110d6"},
  };
  for (const auto& [address, hex] : kKnown)
    Assert(TronAddressToHex(address) == hex, "TRON address conversion");
}
