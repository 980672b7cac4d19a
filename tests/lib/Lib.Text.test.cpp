#include "Lib.Text.h"

#include <gtest/gtest.h>

TEST(Text, Utf8Utf16RoundTrip) {
  const std::string samples[] = {"", "abc", "Привет", "€ 5", "\xF0\x9F\x98\x80 smile"};
  for (const auto& s : samples) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s);
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80").size(), 2u);
}

TEST(Text, MalformedInputIsReplaced) {
  EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD\uFFFD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(ValidUtf8("a\xFF" "b\xE2\x82"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(ValidUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(ValidUtf8("Привет \xF0\x9F\x98\x80"), "Привет \xF0\x9F\x98\x80");
}

TEST(Text, Windows1252) {
  EXPECT_EQ(Utf8ToAnsi("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
  EXPECT_EQ(AnsiToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(Utf8ToAnsi("Привет"), "??????");
  EXPECT_EQ(AnsiToUtf8("\x81"), "\xC2\x81");
  EXPECT_EQ(Utf8ToAnsi("\xC2\x81"), "\x81");
}

TEST(Text, SameTextAsciiFoldsOnlyAsciiLetters) {
  const struct {
    const char *a, *b;
    bool same;
  } cases[] = {
      {"Alice@Example.com", "alice@example.COM", true},
      {"", "", true},
      {"abc", "abcd", false},
      {"\xC3\xA9", "\xC3\x89", false},  // "é" and "É"
      {"a-z[", "A-Z{", false},          // only letters fold
  };
  for (const auto& c : cases) EXPECT_EQ(SameTextAscii(c.a, c.b), c.same) << c.a << " " << c.b;
}
