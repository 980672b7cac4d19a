#include "Crypto.Address.h"

#include <gtest/gtest.h>

#include "Lib.Exceptions.h"

namespace {

double FixedTimeOfDay() { return 0.5; }  // noon

bool AllIn(std::string_view text, std::string_view alphabet) {
  return text.find_first_not_of(alphabet) == std::string_view::npos;
}

}  // namespace

// These addresses are the network's: a change of the alphabet or of the codec
// breaks every address already given out.
TEST(Address, GoldenVectorsUnderASeededGenerator) {
  TGeneralRandom random(20240601);
  const struct {
    int64_t id;
    const char* address;
  } golden[] = {
      {0, "6A9q4kPVqxejbmWR7BAr5mRWryfkcnXS"},
      {1, "j8KKbPWqDggEr1MFk9LLcRXrEhhFs2NH"},
      {123456789, "KXysfwff2uAGkHJdLY0tgxgh5yFNsSUo"},
      {9999999999999999, "0GPCrfkEV6iu1VAHATbN2qvRgGt5BgLU"},
  };
  for (const auto& row : golden) {
    EXPECT_EQ(EncodeAccountAddress(row.id, 32, random, FixedTimeOfDay), row.address) << row.id;
    EXPECT_EQ(DecodeAccountAddress(row.address), row.id) << row.address;
  }
  TGeneralRandom idRandom(7);
  EXPECT_EQ(RandomIdString(32, idRandom, FixedTimeOfDay), "kx6t83quEimbNHqHzzsFdG2179LJgeV1");
}

TEST(Address, EncodingsDifferAndDecodeToTheirID) {
  for (const int64_t id : {int64_t(0), int64_t(42), int64_t(9999999999999999)}) {
    const std::string a = EncodeAccountAddress(id, 32), b = EncodeAccountAddress(id, 32);
    EXPECT_NE(a, b) << id;
    EXPECT_EQ(DecodeAccountAddress(a), id);
    EXPECT_EQ(DecodeAccountAddress(b), id);
    EXPECT_TRUE(AllIn(a, kAddressAlphabet.substr(0, 56))) << a;
  }
  // A longer key decodes nowhere: only 32 characters are an address.
  const std::string longer = EncodeAccountAddress(5, 40);
  EXPECT_EQ(longer.size(), 40u);
  EXPECT_EQ(DecodeAccountAddress(longer), 0);
  EXPECT_EQ(DecodeAccountAddress(longer.substr(0, 16) + longer.substr(24)), 5);
}

TEST(Address, InvalidAddressesDecodeToZero) {
  // Key "0000000000000000" leaves the scrambled characters as they are: the
  // character at position p decodes to the one at p - 1 ("1" to "0").
  const std::string key(16, '0');
  const std::string valid = key + "1111111111111124";  // account 13
  ASSERT_EQ(DecodeAccountAddress(valid), 13);
  const struct {
    std::string address;
    int64_t id;
  } rows[] = {
      {valid.substr(0, 31), 0},  // 31 characters
      {valid + "1", 0},          // 33 characters
      {"", 0},
      {key + "111111111111112B", 0},                          // decodes to a letter
      {key + "1111111111111125", 14},                         // no check digit: another ID
      {key + "111111111111112-", 0},                          // foreign character: position 0
      {std::string(15, '0') + "y" + "111111111111112-", 0},   // key at 56: invalid position
      {std::string(15, '0') + "o" + "111111111111112-", 19},  // key at 46: digit "9"
      {"\xC3\xA9" + valid.substr(2), 0},                      // 31 characters in 32 bytes
      {"\xC3\xA9" + valid.substr(1), 1000000000000013},       // key character outside: position 0
  };
  for (const auto& row : rows) EXPECT_EQ(DecodeAccountAddress(row.address), row.id) << row.address;
}

TEST(Address, EncodingRefusesWhatCannotDecode) {
  EXPECT_THROW(EncodeAccountAddress(-1, 32), EArgumentException);
  EXPECT_THROW(EncodeAccountAddress(10000000000000000, 32), EArgumentException);
  EXPECT_THROW(EncodeAccountAddress(1, 31), EArgumentException);
}

TEST(Address, RandomIdStrings) {
  EXPECT_EQ(RandomIdString(0), "");
  EXPECT_EQ(RandomIdString(-3), "");
  const std::string id = RandomIdString(32);
  EXPECT_EQ(id.size(), 32u);
  EXPECT_TRUE(AllIn(id, kIdAlphabet)) << id;
  EXPECT_NE(id, RandomIdString(32));
  // Every character can come up, the last one included.
  const std::string many = RandomIdString(20000);
  for (const char c : kIdAlphabet) EXPECT_NE(many.find(c), std::string::npos) << c;
}
