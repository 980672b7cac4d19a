/*
 * Tests the conversion of Tron addresses from Base58 text to hex and the reasons given when an
 * address is refused. A small encoder makes texts that decode well yet break a later rule, so that
 * a check can be reached past the ones before it.
 */
#include "Tron.Base58.h"

#include <gtest/gtest.h>

#include <string>

#include "Crypto.Hex.h"

namespace {

// Base58 of `bytes` (each leading zero byte a "1"), to make addresses the
// decoder must refuse.
std::string Base58Encode(const TBytes& bytes) {
  static const char kAlphabet[] = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
  std::string digits;  // lowest first
  for (uint8_t byte : bytes) {
    int carry = byte;
    for (char& digit : digits) {
      // The digits so far are multiplied by 256 and the byte is added. For bytes 1, 0 the digit 1
      // becomes 256 = 4 * 58 + 24, which is stored as 24, 4 and written "5R".
      carry += digit * 256;
      digit = char(carry % 58);
      carry /= 58;
    }
    for (; carry > 0; carry /= 58) digits.push_back(char(carry % 58));
  }
  std::string text;
  // Leading zero bytes leave no digits behind, so they are counted apart.
  for (size_t i = 0; i < bytes.size() && bytes[i] == 0; ++i) text += '1';
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) text += kAlphabet[int(*it)];
  return text;
}

TEST(TronBase58, ConvertsTheKnownAddresses) {
  EXPECT_NO_THROW(CheckTronBase58());
  EXPECT_EQ(TronAddressToHex("TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t"),
            "41a614f803b6fd780986a42c78ec9c7f77e6ded13c");
  // The check bytes are not verified: a changed last character still converts.
  EXPECT_EQ(TronAddressToHex("TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6u"),
            "41a614f803b6fd780986a42c78ec9c7f77e6ded13c");
}

TEST(TronBase58, DecodesLeadingOnesAsZeroBytes) {
  const struct {
    const char* Text;
    const char* Hex;
  } cases[] = {{"", ""},    {"1", "00"},  {"111", "000000"}, {"2", "01"},
               {"z", "39"}, {"21", "3a"}, {"11z", "000039"}, {"5R", "0100"}};
  for (const auto& c : cases) EXPECT_EQ(BytesToHex(Base58Decode(c.Text)), c.Hex) << c.Text;
  const TBytes bytes = {0, 0, 1, 2, 3, 250, 0};
  EXPECT_EQ(Base58Decode(Base58Encode(bytes)), bytes);
}

TEST(TronBase58, RefusesWithTheReason) {
  // 21 address bytes and 4 check bytes. The text must come out at 34 characters, or the length
  // check would refuse it before the prefix is looked at.
  TBytes otherPrefix(25, 7);
  otherPrefix[0] = 0x42;
  const std::string otherPrefixText = Base58Encode(otherPrefix);
  ASSERT_EQ(otherPrefixText.size(), 34u);
  // The row of ones decodes to 33 zero bytes and one more: 34 bytes less the 4 check bytes leaves
  // the 30 in its message.
  const struct {
    std::string Address, Message;
  } cases[] = {
      {"", "Warning: Address is empty !"},
      {"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6", "Warning: Base58 address length need 34 but 33 !"},
      {"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6tt", "Warning: Base58 address length need 34 but 35 !"},
      {"TR7NHqjeKQxGTCi0q8ZY4pL8otSzgjLj6t", "Illegal character 0 at 15"},
      {"lR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t", "Illegal character l at 0"},
      // Characters, not bytes: the Cyrillic letter is one character of two bytes.
      {"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6\xD0\xA2", "Illegal character \xD0\xA2 at 33"},
      {"111111111111111111111111111111111T", "Warning: Address length need 21 but 30 !"},
      {otherPrefixText, "Warning: Address need prefix with 41 but 42 !"},
  };
  for (const auto& c : cases) {
    try {
      TronAddressToHex(c.Address);
      ADD_FAILURE() << c.Address << " converted";
    } catch (const EBase58Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.Message) << c.Address;
    }
  }
}

}  // namespace
