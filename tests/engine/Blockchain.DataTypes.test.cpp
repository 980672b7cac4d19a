/*
 * Pins down the byte and text forms of the fixed-width values: hashes, keys, addresses, UTF-8 and
 * UTF-16 text fields, and two one-byte enumerations. Values are mostly built by static factories
 * and read back through ToString, ToBytes or the raw Data array, so padding with zeros and cutting
 * at the width are checked on both sides. The tests are independent of one another and can run in
 * any order; the digest constants are the only data they share. Where a table drives a test, the
 * input is streamed into the failure message to identify the row.
 */
#include "Blockchain.DataTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Crypto.Address.h"
#include "Lib.Exceptions.h"
#include "TempFolder.h"
#include "TestBytes.h"

namespace {

// SHA-256 of the three bytes "abc" and of no input at all. Both are in lower case, the form
// ToString is expected to write.
const std::string kSha256Abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string kSha256Empty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

}  // namespace

TEST(DataTypes, BlockHashTextBytesAndEquality) {
  const TBlockHash abc = TBlockHash::Create(BytesOf("abc"));
  // The same three bytes give a different text from kSha256Abc, so a block hash and a file hash of
  // one content cannot stand in for each other.
  EXPECT_EQ(abc.ToString(), "229734174f906747199539c5adaa90d0d02a6d4d158c2a4c5e44f6dfcce1f94c");
  EXPECT_EQ(abc, TBlockHash::Create("abc", 3));
  EXPECT_NE(abc, TBlockHash::Create(TBytes()));
  // A null pointer with length 0 must hash like an empty vector.
  EXPECT_EQ(TBlockHash::Create(TBytes()).ToString(), TBlockHash::Create(nullptr, 0).ToString());

  TBytes bytes = abc.ToBytes();
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_TRUE(abc == bytes);
  // Length counts in the comparison: the 32 matching bytes followed by a zero are not equal, and
  // neither are the first 31 alone.
  bytes.push_back(0);
  EXPECT_FALSE(abc == bytes) << "33 bytes";
  bytes.resize(31);
  EXPECT_FALSE(abc == bytes) << "31 bytes";
}

TEST(DataTypes, FileHashFromDataStreamAndFile) {
  EXPECT_EQ(TFileHash::Create(BytesOf("abc")).ToString(), kSha256Abc);

  TMemoryStream stream(BytesOf("xxabc"));
  // Hashing starts at the current position, so "xx" is skipped, and it leaves the stream at its
  // end. That is why the second call on the same stream yields the digest of no input.
  stream.SetPosition(2);
  EXPECT_EQ(TFileHash::Create(stream).ToString(), kSha256Abc);
  EXPECT_EQ(TFileHash::Create(stream).ToString(), kSha256Empty) << "stream at its end";

  const TTempFolder folder("zt_file_hash");
  const std::string big = folder / "big";
  std::string content(10000, 'q');  // more than two read pieces
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is hashed.
  std::ofstream(big, std::ios::binary) << content;
  EXPECT_EQ(TFileHash::Create(big), TFileHash::Create(BytesOf(content)));
  EXPECT_THROW(TFileHash::Create(folder / "missing"), EInOutError);
}

TEST(DataTypes, FileHashTextAndBytesConversions) {
  const std::string upper = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
  EXPECT_EQ(TFileHash::FromString(upper).ToString(), kSha256Abc);
  EXPECT_EQ(TFileHash::FromString(kSha256Abc + "ff").ToString(), kSha256Abc) << "digits past 64";
  EXPECT_EQ(TFileHash::FromString("zz" + kSha256Abc.substr(2)), TFileHash()) << "bad first pair";
  EXPECT_EQ(TFileHash::FromString(""), TFileHash()) << "empty text";
  // Digits are taken in pairs from the left: "ab" becomes the first byte, the lone "1" is dropped,
  // and the other 31 bytes stay zero, hence 62 zeros.
  EXPECT_EQ(TFileHash::FromString("ab1").ToString(), "ab" + std::string(62, '0')) << "odd length";
  EXPECT_EQ(TFileHash::FromString("abcg12").ToString(), "ab" + std::string(62, '0'))
      << "stops at the bad pair";

  const TFileHash abc = TFileHash::FromString(kSha256Abc);
  EXPECT_EQ(TFileHash::FromBytes(abc.ToBytes()), abc);
  EXPECT_EQ(TFileHash::FromBytes({1, 2}).ToString(), "0102" + std::string(60, '0'));
  // A 33rd byte is ignored here, whereas comparing a hash with bytes of another length gives
  // false.
  TBytes longer = abc.ToBytes();
  longer.push_back(7);
  EXPECT_EQ(TFileHash::FromBytes(longer), abc);
}

TEST(DataTypes, PublicKeyKeepsAtMost200Bytes) {
  const TPublicKey shortKey = TPublicKey::Create({1, 2, 3});
  TBytes expected(200, 0);
  expected[0] = 1, expected[1] = 2, expected[2] = 3;
  EXPECT_EQ(shortKey.ToBytes(), expected);

  const TBytes longKey(250, 9);
  EXPECT_EQ(TPublicKey::Create(longKey).ToBytes(), TBytes(200, 9));
  EXPECT_EQ(TPublicKey::Create(longKey.data(), 250), TPublicKey::Create(longKey));
  EXPECT_NE(TPublicKey::Create(longKey), shortKey);
}

TEST(DataTypes, AnsiTextFields) {
  const std::string forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
  std::string cyrillic40, cyrillic32;  // 20 and 16 two-byte letters
  for (int i = 0; i < 20; ++i) cyrillic40 += "Ж";
  for (int i = 0; i < 16; ++i) cyrillic32 += "Ж";
  // Works only for texts of at most 32 bytes: the subtraction is unsigned and would wrap to a huge
  // count for a longer one.
  const auto padded = [](const std::string& text) { return text + std::string(32 - text.size(), '\0'); };
  const struct {
    std::string in;
    std::string identity;  // also what TAddress gives back
    // What TUserRandomKey gives back: the full 32 bytes including the zero padding, which the
    // other two types leave off.
    std::string userKey;
  } rows[] = {
      {"", "", ""},
      {"key", "key", padded("key")},
      {forty, forty.substr(0, 32), forty.substr(0, 32)},
      // A text keeps its UTF-8 bytes up to the width, never part of a character.
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC", padded("caf\xC3\xA9 \xE2\x82\xAC")},
      {"Привет", "Привет", padded("Привет")},
      {cyrillic40, cyrillic32, cyrillic32},
      {"a" + cyrillic32, "a" + cyrillic32.substr(0, 30), padded("a" + cyrillic32.substr(0, 30))},
      {"ab" + cyrillic32.substr(0, 28) + "\xE2\x82\xAC", "ab" + cyrillic32.substr(0, 28),
       padded("ab" + cyrillic32.substr(0, 28))},
  };
  // The mixed rows show the cut. "a" and 15 two-byte letters take 31 bytes, and the 16th letter
  // would need bytes 32 and 33, so it is left out whole and one zero pads the field. "ab" and 14
  // letters take 30 bytes, so the three-byte "€" does not fit and two zeros follow.
  for (const auto& row : rows) {
    EXPECT_EQ(TIdentity::Create(row.in).ToString(), row.identity) << row.in;
    EXPECT_EQ(TAddress::Create(row.in).ToString(), row.identity) << row.in;
    EXPECT_EQ(TUserRandomKey::Create(row.in).ToString(), row.userKey) << row.in;
    EXPECT_TRUE(TUserRandomKey::Create(row.in) == row.userKey) << row.in;
    // Stored again, a text read back keeps every byte.
    EXPECT_EQ(TIdentity::Create(row.identity), TIdentity::Create(row.in)) << row.in;
  }
  // The explicit length 6 keeps the closing zero in the expected string; built from the literal
  // alone, it would end before it.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(TIdentity::Create("caf\xC3\xA9").Data), 6),
            std::string("caf\xC3\xA9\0", 6));
  EXPECT_EQ(TAddress::Create(""), TAddress());
  // Both sides are 32 bytes long and differ only in the case of the first letter, so the
  // comparison must be case-sensitive.
  EXPECT_FALSE(TUserRandomKey::Create("Key") == std::string("key" + std::string(29, '\0')));
}

TEST(DataTypes, GeneratedAddressFillsAllBytesWithIdentifierCharacters) {
  const TAddress a = TAddress::GenerateNew(), b = TAddress::GenerateNew();
  EXPECT_NE(a, b);
  const std::string text = a.ToString();
  // ToString leaves off zero padding, so a full 32 characters proves that no byte at the end was
  // left unset.
  ASSERT_EQ(text.size(), 32u);
  for (const char c : text) EXPECT_NE(kIdAlphabet.find(c), std::string_view::npos) << c;
}

TEST(DataTypes, ResultDataText) {
  TResultData data;
  std::string zeros = "0";
  for (int i = 1; i < 64; ++i) zeros += ",0";
  EXPECT_EQ(data.ToString(), zeros);
  data.Data[0] = 255, data.Data[1] = 7, data.Data[63] = 16;
  // Bytes are written as decimal numbers with commas between them and none after the last.
  EXPECT_EQ(data.ToString().substr(0, 8), "255,7,0,");
  EXPECT_EQ(data.ToString().substr(data.ToString().size() - 6), "0,0,16");
  EXPECT_EQ(data.ToBytes().size(), 64u);
}

TEST(DataTypes, FixedWidthUtf16Text) {
  const struct {
    std::string in;
    std::string out;
  } rows[] = {
      {"abcdefghij", "abcdefgh"},
      {"abc", "abc"},
      {"", ""},
      {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
  };
  // The width counts UTF-16 units, not UTF-8 bytes: the six Cyrillic letters take 12 bytes in
  // UTF-8 but only six of the eight units.
  for (const auto& row : rows) EXPECT_EQ(TString<8>::Create(row.in).ToString(), row.out) << row.in;

  const TString<8> full = TString<8>::Create("abcdefghij");
  EXPECT_EQ(full.Data[7], u'h') << "no terminating zero";
  const TString<8> shortText = TString<8>::Create("abc");
  for (int i = 3; i < 8; ++i) EXPECT_EQ(shortText.Data[i], 0);

  // Reading stops at the first zero unit, so the "abc" still stored behind it does not show.
  TString<8> leadingZero = TString<8>::Create("xabc");
  leadingZero.Data[0] = 0;
  EXPECT_EQ(leadingZero.ToString(), "");
}

TEST(DataTypes, FixedWidthTextComparedInPlace) {
  const auto text = TString<8>::Create("Abc1");
  const auto full = TString<4>::Create("ABCD");
  const struct {
    std::u16string key;
    bool same;
  } cases[] = {
      {u"abc1", true},
      {u"ABC1", true},
      {u"Abc", false},
      {u"Abc12", false},
      {std::u16string(u"Abc1\0", 5), false},
      {u"", false},
      {std::u16string(9, u'A'), false},
  };
  // Case is ignored but length is not. The key "Abc1\0" equals the first five units of the field,
  // padding included, and must still be refused; the nine-unit key is longer than the field
  // itself.
  for (const auto& c : cases) EXPECT_EQ(text.SameTextAscii(c.key), c.same) << Utf16ToUtf8(c.key);
  EXPECT_TRUE(full.SameTextAscii(u"abcd"));  // no NUL after a text that fills the field
  EXPECT_TRUE(TString<4>().SameTextAscii(u""));
}

TEST(DataTypes, FixedWidthAnsiText) {
  const struct {
    std::string in;
    std::string out;
  } rows[] = {
      {std::string("ab\0c", 4), std::string("ab\0c", 4)},  // inner NUL stays
      {"ab", "ab"},
      {"abcdefgh", "abcdef"},
      {"\xE2\x82\xAC"
       "5",
       "\xE2\x82\xAC"
       "5"},
      {"", ""},
      {"При", "При"},
      {"Привет", "При"},    // cut between two letters
      {"a€€", "a€\uFFFD"},  // cut inside the second "€"
  };
  // Here the cut falls at exactly six bytes, even inside a character: "a€€" has seven bytes, so
  // the second "€" loses its last one and reads back as U+FFFD. Only zeros at the end are dropped,
  // which keeps the one inside "ab\0c".
  for (const auto& row : rows) EXPECT_EQ(TAnsiString<6>::Create(row.in).ToString(), row.out) << row.in;
  const auto euro = TAnsiString<6>::Create("\xE2\x82\xAC");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(euro.Data), 6), std::string("\xE2\x82\xAC\0\0\0", 6));
  const std::string name = "Коллекция «Зима»";
  EXPECT_EQ(TAnsiString<100>::Create(name).ToString(), name);
}

TEST(DataTypes, EnumerationTexts) {
  const struct {
    uint8_t value;
    const char* direct;
    const char* tokenType;
  } rows[] = {
      {0, "indefinite", "indefinite"},
      {1, "from", "coin"},
      {2, "to", "token"},
      {3, "indefinite", "indefinite"},
      {255, "indefinite", "indefinite"},
  };
  // Values without a name of their own, such as 3 and 255, read the same as 0 instead of raising
  // an error.
  for (const auto& row : rows) {
    EXPECT_EQ(ToString(TDirect(row.value)), row.direct) << int(row.value);
    EXPECT_EQ(ToString(TTokenType(row.value)), row.tokenType) << int(row.value);
  }
}
