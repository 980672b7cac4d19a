#include "Lib.Text.h"

#include <gtest/gtest.h>

TEST(Text, Utf8Utf16RoundTrip) {
  const std::string samples[] = {"", "abc", "Привет", "€ 5", "\xF0\x9F\x98\x80 smile"};
  for (const auto& s : samples) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s);
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80").size(), 2u);
}

TEST(Text, MalformedInputIsReplaced) {
  EXPECT_EQ(Utf8ToUtf16("a\xFF"
                        "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(ValidUtf8("Привет \xF0\x9F\x98\x80"), "Привет \xF0\x9F\x98\x80");
  // One U+FFFD for the longest valid start of a malformed sequence, one for each
  // byte that cannot start or continue one.
  const struct {
    const char* bytes;
    const char* text;
  } cases[] = {
      {"a\xFF"
       "b\xE2\x82",
       "a\uFFFD"
       "b\uFFFD"},
      {"\xD0\x9F\xD1", "П\uFFFD"},  // a Cyrillic letter cut at the end
      {"\xF0\x9F\x98"
       "x",
       "\uFFFDx"},
      {"\xE2\x82"
       "\xD0\x9F",
       "\uFFFDП"},                                       // the next character is read afresh
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xC0\xAF", "\uFFFD\uFFFD"},                      // an overlong "/"
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\x80", "\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidUtf8(c.bytes), c.text) << c.bytes;
}

// Printable ASCII is checked several bytes at a time: a byte out of the range
// is found at every place of a text of every length near the word sizes, and
// the range's own ends stay.
TEST(Text, EscapeControlsFindsAByteOutOfRangeWhereverItIs) {
  const struct {
    char Byte;
    const char* Escaped;
  } outside[] = {{'\x00', "\\x00"}, {'\x1F', "\\x1F"}, {'\x7F', "\\x7F"},
                 {'\x80', "\\x80"}, {'\xC2', "\\xC2"}, {'\xFF', "\\xFF"}};
  for (size_t size = 1; size <= 40; ++size) {
    std::string edges;
    for (size_t i = 0; i < size; ++i) edges += i % 2 == 0 ? ' ' : '~';
    EXPECT_EQ(EscapeControls(edges), edges);
    for (size_t at = 0; at < size; ++at) {
      for (const auto& c : outside) {
        std::string text(size, 'a');
        text[at] = c.Byte;
        const std::string expected = std::string(at, 'a') + c.Escaped + std::string(size - at - 1, 'a');
        EXPECT_EQ(EscapeControls(text), expected) << "size " << size << ", at " << at;
      }
    }
  }
  // A text appended to the string it lies in.
  std::string text = "abc";
  AppendEscapedControls(text, text);
  EXPECT_EQ(text, "abcabc");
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
