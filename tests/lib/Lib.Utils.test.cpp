/*
 * Checks small helpers one by one, mostly with tables of inputs and expected results: address
 * patterns, texts in streams, pages of a list, lookups in arrays, fixed-size text fields and file
 * types. The stream and field tests write a value, compare its exact bytes and read it back,
 * because those bytes are a stored format. Rows for empty, malformed and oversized input state
 * what a caller may rely on.
 */
#include "Lib.Utils.h"

#include <gtest/gtest.h>

#include "Lib.Exceptions.h"

// The match needs at least three characters after the "@": "a@bc" has two and fails, "a@bcd"
// passes.
TEST(Utils, IsValidEmail) {
  const struct {
    const char* text;
    bool expected;
  } cases[] = {
      {"a@b.cd", true},
      {"a@bc", false},
      {"a@bcd", true},        // the unescaped "." matches the middle letter
      {"mail a@b.cd", true},  // the match need not span the text
      {"first.last-x@my-host.org", true},
      {"@b.cd", false},
      {"", false},
      {"\xff\xfe a@b.cd", false},  // malformed UTF-8 is no match, never an error
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidEmail(c.text), c.expected) << c.text;
}

// Unlike the e-mail check, the match starts at the first character, so a leading blank refuses the
// text. A query or a fragment refuses it too, and a port needs both a host before it and digits
// after the colon.
TEST(Utils, IsValidUrl) {
  const struct {
    const char* text;
    bool expected;
  } cases[] = {
      {"https://example.com/path-1/a_b.c", true},
      {"HTTPS://Example.COM/Path", true},
      {"http://host:8080/x", true},
      {"urn:isbn:0451450523", true},
      {"https://example.com/p?x=1", false},
      {"https://example.com/#top", false},
      {"example.com/path", false},
      {"", false},
      {" http://example.com", false},
      {"http:/example.com", false},
      {"http://", false},
      {"http://host:/x", false},
      {"http://:80/x", false},
      {"ftp:example", false},
      {"mailto:a@b.cd", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUrl(c.text), c.expected) << c.text;
}

// The image is an eight-byte count, lowest byte first, then the text in UTF-8. The count is of
// bytes, not characters: "é" counts 2 and an emoji 4.
TEST(Utils, StreamTextByteImages) {
  const struct {
    std::string text;
    TBytes bytes;
  } cases[] = {
      {"ab", {2, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'}},
      {"", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"\xc3\xa9", {2, 0, 0, 0, 0, 0, 0, 0, 0xC3, 0xA9}},
      {"\xf0\x9f\x98\x80", {4, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x9F, 0x98, 0x80}},
  };
  for (const auto& c : cases) {
    TMemoryStream stream;
    WriteStringToStream(stream, c.text);
    EXPECT_EQ(stream.Bytes(), c.bytes) << c.text;
    stream.SetPosition(0);
    EXPECT_EQ(ReadStringFromStream(stream), c.text);
    stream.SetPosition(0);
    EXPECT_EQ(ReadBytesFromStream(stream), TBytes(c.text.begin(), c.text.end()));
    // Both readers must stop right after the text, or a value stored behind it would be read from
    // the wrong place.
    EXPECT_EQ(stream.Remaining(), 0);
  }
}

// A count comes from the data and may be anything. Even 2^62 has to end in EReadError, not in a
// failed allocation.
TEST(Utils, StreamReadersRefuseBadCounts) {
  const struct {
    const char* what;
    TBytes bytes;
  } cases[] = {
      {"count longer than the data", {3, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'}},
      {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"count of 2^62", {0, 0, 0, 0, 0, 0, 0, 0x40}},
      {"count cut short", {1, 0, 0}},
      {"empty stream", {}},
  };
  for (const auto& c : cases) {
    TMemoryStream forBytes(c.bytes);
    EXPECT_THROW(ReadBytesFromStream(forBytes), EReadError) << c.what;
    // A reader moves the position even when it fails, so the second one gets a fresh stream.
    TMemoryStream forText(c.bytes);
    EXPECT_THROW(ReadStringFromStream(forText), EReadError) << c.what;
  }
  TMemoryStream malformed(TBytes{1, 0, 0, 0, 0, 0, 0, 0, 0xFF});
  // A bad byte in the text is no read error: it becomes U+FFFD, which takes three bytes in UTF-8.
  EXPECT_EQ(ReadStringFromStream(malformed), "\xef\xbf\xbd");
}

// Pages count from the highest index down. With 25 as the count and 1 as the lowest index, page 1
// is 15 to 24, page 2 is 5 to 14, page 3 is the four left, 1 to 4, and page 4 is empty.
TEST(Utils, CalcPageRange) {
  const struct {
    int64_t page, pageSize, minIndex, count, start, len;
  } cases[] = {
      {1, 10, 1, 25, 15, 10}, {2, 10, 1, 25, 5, 10},
      {3, 10, 1, 25, 1, 4},   {4, 10, 1, 25, 1, 0},
      {3, 10, 1, 30, 1, 9},   {1, 10, 1, 1, 1, 0},
      {1, 10, 0, 5, 0, 4},    {INT64_MAX, INT64_MAX, 1, 25, 1, 0},  // no overflow on request-supplied numbers
  };
  for (const auto& c : cases) {
    // No row expects -1, so a result left unset shows up.
    int64_t start = -1, len = -1;
    CalcPageRange(c.page, c.pageSize, c.minIndex, c.count, start, len);
    EXPECT_EQ(start, c.start) << "page " << c.page << " count " << c.count;
    EXPECT_EQ(len, c.len) << "page " << c.page << " count " << c.count;
  }
}

TEST(Utils, ArrayLookups) {
  EXPECT_TRUE(InArray("abc", {"ABC", "abc"}));
  EXPECT_FALSE(InArray("abc", {"ABC"}));
  EXPECT_FALSE(InArray("abc", std::vector<std::string>{}));
  EXPECT_TRUE(InArray(int64_t(5), {1, 5}));
  EXPECT_EQ(IndexOfStr("x", {"a", "b"}), -1);
  // Of equal entries the first is found.
  EXPECT_EQ(IndexOfStr("b", {"a", "b", "b"}), 1);
  // The second argument is the value to skip, and also the result when nothing else is in the
  // list.
  EXPECT_EQ(Coalesce({0, 0, 7, 8}, 0), 7);
  EXPECT_EQ(Coalesce({-1, -1}, -1), -1);

  const std::vector<std::string> names = {"usd", "eur"};
  long double rate = 0;
  EXPECT_TRUE(TryGetFloatByName("eur", names, {1.0L, 0.9L}, rate));
  EXPECT_EQ(rate, 0.9L);
  EXPECT_FALSE(TryGetFloatByName("gbp", names, {1.0L, 0.9L}, rate));
  EXPECT_EQ(GetFloatByName("gbp", names, {1.0L, 0.9L}, 2.5L), 2.5L);
  EXPECT_EQ(GetIntByName("usd", names, {3, 4}, -1), 3);
  EXPECT_EQ(GetIntByName("gbp", names, {3, 4}, -1), -1);
  int32_t value = 0;
  // Two names but one value: "eur" has no value at its place, and this raises instead of reading
  // past the end.
  EXPECT_THROW(TryGetIntByName("eur", names, {3}, value), EArgumentException);
}

TEST(Utils, AnsiFields) {
  char field[4];
  StrToAnsiBuffer("abcdef", field, sizeof field);
  // A full field has no closing zero, so its length must be passed along.
  EXPECT_EQ(std::string(field, 4), "abcd");
  char wide[6];
  StrToAnsiBuffer("\xc3\xa9\xe2\x82\xac", wide, sizeof wide);  // "é€", in UTF-8
  // The text takes 2 + 3 bytes, and the sixth is filled with zero.
  EXPECT_EQ(std::string(wide, 6), std::string("\xc3\xa9\xe2\x82\xac\0", 6));
  EXPECT_EQ(AnsiBufferToStr(wide, 6), "\xc3\xa9\xe2\x82\xac");
  char cyrillic[12];
  StrToAnsiBuffer("Привет", cyrillic, sizeof cyrillic);
  EXPECT_EQ(AnsiBufferToStr(cyrillic, sizeof cyrillic), "Привет");
  // The field's end cuts the third letter: it reads back as U+FFFD.
  StrToAnsiBuffer("Привет", cyrillic, 5);
  EXPECT_EQ(std::string(cyrillic, 5), "\xD0\x9F\xD1\x80\xD0");
  EXPECT_EQ(AnsiBufferToStr(cyrillic, 5), "Пр\uFFFD");
  const char stored[] = {'a', 'b', 0, 'c', 0, 0};
  // Only the zeros at the end are padding; the one inside the text stays.
  EXPECT_EQ(AnsiBufferToStr(stored, sizeof stored), std::string("ab\0c", 4));
  EXPECT_EQ(AnsiBufferToStr(stored + 4, 2), "");
}

// The first argument is the length and the second the first value. A negative length gives an
// empty list, as zero does.
TEST(Utils, MakeIntSequence) {
  EXPECT_EQ(MakeIntSequence(3, 5), (std::vector<int32_t>{5, 6, 7}));
  EXPECT_TRUE(MakeIntSequence(0, 5).empty());
  EXPECT_TRUE(MakeIntSequence(-2, 5).empty());
}

// Only what follows the last dot of the file name counts, in either case: the dot in "a/b.c/file"
// belongs to a folder, and "x.tar.gz" is judged by "gz" alone.
TEST(Utils, GetFileType) {
  const struct {
    const char* name;
    TFileType expected;
  } cases[] = {
      {"photo.JPG", TFileType::ftImage}, {"a/b.c/file", TFileType::ftAny},
      {"song.wma", TFileType::ftVideo},  {"notes", TFileType::ftAny},
      {".pdf", TFileType::ftDoc},        {"track.mp3", TFileType::ftMusic},
      {"x.tar.gz", TFileType::ftAny},    {"dir.v2/clip.MOV", TFileType::ftVideo},
  };
  for (const auto& c : cases) EXPECT_EQ(GetFileType(c.name), c.expected) << c.name;
  EXPECT_TRUE(IsImageFile("x.webp"));
  EXPECT_FALSE(IsImageFile("x.pdf"));
}
