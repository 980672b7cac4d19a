#include "Crypto.Hex.h"

#include <gtest/gtest.h>

TEST(Hex, BytesToLowerCaseText) {
  EXPECT_EQ(BytesToHex(TBytes{}), "");
  EXPECT_EQ(BytesToHex(TBytes{0x00, 0x0A, 0xFF, 0x5c}), "000aff5c");
}

TEST(Hex, TextToBytes) {
  const struct {
    const char* text;
    TBytes bytes;
  } cases[] = {
      {"", {}},
      {"0aFF", {0x0A, 0xFF}},
      {"abc", {0xAB}},         // an odd last character is ignored
      {"0aFG", {0x0A, 0x00}},  // conversion stops at the first bad pair
      {"zz0a", {0x00, 0x00}},  // and the bytes after it stay zero
      {"0 1a", {0x00, 0x00}},
      {"\xC3\xA9\xC3\xA9", {0x00}},  // "éé": two characters, one byte
      {"12\xC3\xA9"
       "34",
       {0x12, 0x00}},
  };
  for (const auto& c : cases) EXPECT_EQ(HexToBytes(c.text), c.bytes) << c.text;
}

TEST(Hex, IsHexText) {
  const struct {
    const char* text;
    bool hex;
  } cases[] = {
      {"", true},          {"0123456789abcdefABCDEF", true},
      {"abc", true},       {"0x1F", false},
      {"12 34", false},    {"g", false},
      {"\xC3\xA9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsHexText(c.text), c.hex) << c.text;
}
