/*
 * Checks Base64 encoding in the standard and URL-safe alphabets, line wrapping, and decoding that
 * tolerates foreign characters. Base64ToBytes reads the standard alphabet only, while DecodeBase64
 * takes both. DecodeHexOrBase64 first has to choose between two readings of the same text.
 */
#include "Crypto.Base64.h"

#include <gtest/gtest.h>

#include "TestBytes.h"

namespace {}  // namespace

// The last row reaches both characters that differ between the alphabets: FB FF splits into the
// values 62, 63 and 60, giving "+/8" or "-_8".
TEST(Base64, EncodesRfc4648Vectors) {
  const struct {
    const char* plain;
    const char* standard;
    const char* url;
  } cases[] = {
      {"", "", ""},
      {"f", "Zg==", "Zg"},
      {"fo", "Zm8=", "Zm8"},
      {"foo", "Zm9v", "Zm9v"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
      {"\xFB\xFF", "+/8=", "-_8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeBase64(BytesOf(c.plain), false), c.standard) << c.plain;
    EXPECT_EQ(EncodeBase64Url(BytesOf(c.plain)), c.url) << c.plain;
    EXPECT_EQ(Base64ToBytes(c.standard), BytesOf(c.plain)) << c.standard;
    EXPECT_EQ(DecodeBase64(c.standard), BytesOf(c.plain)) << c.standard;
    EXPECT_EQ(DecodeBase64(c.url), BytesOf(c.plain)) << c.url;
  }
}

// 24 bytes fill one line of 32 characters. A full line gets its break even at the end of the text,
// while a partial last line such as "GA==" gets none.
TEST(Base64, WrapsAfterEvery32Characters) {
  const std::string full = EncodeBase64(Sequence(24), false);
  ASSERT_EQ(full.size(), 32u);
  EXPECT_EQ(EncodeBase64(Sequence(24), true), full + "\r\n");
  EXPECT_EQ(EncodeBase64(Sequence(25), true), full + "\r\nGA==");
  EXPECT_EQ(EncodeBase64(Sequence(48), true), EncodeBase64(Sequence(48), false).insert(32, "\r\n") + "\r\n");
  EXPECT_EQ(EncodeBase64({}, true), "");
  EXPECT_EQ(Base64ToBytes(EncodeBase64(Sequence(100), true)), Sequence(100));
}

// Characters outside the alphabet are dropped before grouping, so "Z\xC3\xA9m==8" reads as "Zm8".
// A single leftover character carries only 6 bits and yields no byte.
TEST(Base64, DecodingSkipsWhatIsNotInTheAlphabet) {
  const struct {
    const char* text;
    TBytes bytes;
  } cases[] = {
      {"Zm9v\r\nYmFy", BytesOf("foobar")},
      {" Z m 9 v ", BytesOf("foo")},
      {"Zm9", BytesOf("fo")},  // three characters: two bytes
      {"Zm", BytesOf("f")},    // two characters: one byte
      {"Z", {}},               // one character: nothing
      {"Zm9vY", BytesOf("foo")},
      {"Z\xC3\xA9m==8", BytesOf("fo")},  // non-ASCII and padding inside are skipped
      {"-_8", {}},                       // URL-safe characters are not standard
      {"!!!", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Base64ToBytes(c.text), c.bytes) << c.text;
  EXPECT_EQ(DecodeBase64("-_8="), (TBytes{0xFB, 0xFF}));
}

// "abcd" is valid in both notations and hex wins. "Zm9v!" is not recognised as Base64, yet it
// still decodes to "foo" because the "!" is skipped.
TEST(Base64, TellsHexFromBase64) {
  const struct {
    const char* text;
    bool base64;
    TBytes decoded;  // DecodeHexOrBase64
  } cases[] = {
      {"", false, {}},
      {"abcd", true, {0xAB, 0xCD}},  // hex digits only: read as hex
      {"abc=", true, {0x69, 0xB7}},
      {"Zm9v\r\nYmFy ", true, BytesOf("foobar")},
      {"-_8", false, {}},  // URL-safe text is not recognised
      {"Zm9v!", false, BytesOf("foo")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsBase64Text(c.text), c.base64) << c.text;
    EXPECT_EQ(DecodeHexOrBase64(c.text), c.decoded) << c.text;
  }
}
