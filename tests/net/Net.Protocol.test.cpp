/*
 * Feeds fixed inputs to the helpers that turn network texts and bytes into values, to the
 * compression pair and to the election functions. The tests share no state. Malformed numbers and
 * short payloads are expected to give a plain result, while broken compressed data must throw,
 * with separate exceptions for damage and for output beyond a limit.
 */
#include "Net.Protocol.h"

#include <gtest/gtest.h>

#include "Loopback.h"
#include "Net.Election.h"

namespace {

// The whole text must be a number that fits the type: 4294967296 is 2^32, so the 64-bit form keeps
// it and the 32-bit form gives 0, not a truncated value.
TEST(Protocol, NumbersOfTextsCountAsZeroWhenTheyAreNone) {
  const struct {
    const char* text;
    int64_t value64;
    int32_t value32;
  } cases[] = {
      {"42", 42, 42},
      {"-1", -1, -1},
      {"+7", 7, 7},
      {"", 0, 0},
      {"4x", 0, 0},
      {" 4", 0, 0},
      {"abc", 0, 0},
      {"-", 0, 0},
      {"4294967296", 4294967296, 0},
      {"99999999999999999999", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecimalOr0(c.text), c.value64) << c.text;
    EXPECT_EQ(Decimal32Or0(c.text), c.value32) << c.text;
  }
}

// Neighbouring and trailing spaces give empty parts, so a part's position stays meaningful, and an
// empty text is one empty part rather than none.
TEST(Protocol, TextsSplitAtEverySpace) {
  EXPECT_EQ(SplitAtSpaces("mainnet.7 10.0.0.1"), (std::vector<std::string>{"mainnet.7", "10.0.0.1"}));
  EXPECT_EQ(SplitAtSpaces("a  b "), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(SplitAtSpaces(""), (std::vector<std::string>{""}));
  EXPECT_EQ(VersionText("mainnet"), "mainnet.7");
  EXPECT_EQ(ChangeServerText("testnet.7", "10.0.0.1"), "testnet.7 10.0.0.1");
  EXPECT_EQ(ChangeServerText("testnet.7", "10.0.0.1", "10.0.0.2"), "testnet.7 10.0.0.1 10.0.0.2");
}

TEST(Protocol, MasterIndexNeedsEightBytes) {
  int64_t index = 5;
  EXPECT_EQ(MasterIndexPayload(0x0102030405060708), (TBytes{8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_FALSE(ReadMasterIndex({1, 2, 3, 4, 5, 6, 7}, index));
  // A refused read leaves the caller's value as it was.
  EXPECT_EQ(index, 5);
  EXPECT_TRUE(ReadMasterIndex(MasterIndexPayload(-2), index));
  EXPECT_EQ(index, -2);
}

TEST(Protocol, InflationRefusesDamageAndBombs) {
  TBytes data(100000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i % 7);
  const TBytes zipped = Deflate(data.data(), data.size());
  EXPECT_LT(zipped.size(), data.size());
  EXPECT_EQ(Inflate(zipped), data);
  EXPECT_EQ(Inflate(zipped, data.size()), data);
  // The limit is inclusive: exactly 100000 bytes pass, and a limit of 99999 throws.
  EXPECT_THROW(Inflate(zipped, data.size() - 1), EInflateLimit);
  EXPECT_THROW(Inflate(TBytes(zipped.begin(), zipped.end() - 10)), EStreamError);
  EXPECT_THROW(Inflate({1, 2, 3}), EStreamError);
  // Empty input is a damaged stream, not an empty result.
  EXPECT_THROW(Inflate({}), EStreamError);
  // What follows the end of the stream is not read.
  TBytes followed = zipped;
  followed.insert(followed.end(), {1, 2, 3});
  EXPECT_EQ(Inflate(followed), data);
  // Zeros shrink about a thousandfold: the limit stops them, not the input size.
  const TBytes zeros(8 * 1024 * 1024);
  TBytes bomb = Deflate(zeros.data(), zeros.size());
  EXPECT_THROW(Inflate(bomb, 1024 * 1024), EInflateLimit);
  EXPECT_THROW(Inflate(bomb, zeros.size() - 1), EInflateLimit);
  EXPECT_EQ(Inflate(bomb, zeros.size()), zeros);
}

// Short streams are compressed whole, long ones in parts: each inflates to
// what was given, across the sizes where the parts begin and end.
TEST(Protocol, DeflatedStreamsOfEverySizeInflateToTheirBytes) {
  constexpr size_t kPart = 32 * 1024;
  for (const size_t size : {size_t(0), size_t(1), 2 * kPart - 1, 2 * kPart, 2 * kPart + 1, 5 * kPart,
                            9 * kPart + 77, size_t(3 * 1024 * 1024)}) {
    SCOPED_TRACE(size);
    // Runs that compress, broken by bytes that do not.
    TBytes data(size);
    uint32_t noise = 1;
    for (size_t i = 0; i < size; ++i) {
      // Unsigned arithmetic wraps at 2^32, so the noise is the same on every run and a failing
      // size can be repeated.
      noise = noise * 1664525u + 1013904223u;
      data[i] = i % 1000 < 700 ? uint8_t(i % 13) : uint8_t(noise >> 24);
    }
    const TBytes zipped = Deflate(data.data(), data.size());
    ASSERT_GE(zipped.size(), 2u);
    // The two bytes are the zlib header; read as one number, 0x7801 is 30721 = 31 * 991, and the
    // format requires a multiple of 31.
    EXPECT_EQ(zipped[0], 0x78);
    EXPECT_EQ(zipped[1], 0x01);
    EXPECT_EQ(Inflate(zipped), data);
    if (size > 0) {
      TBytes damaged = zipped;
      // The last byte belongs to the zlib checksum, so the data still decodes and only the
      // checksum comparison can notice the change.
      damaged.back() ^= 1;
      EXPECT_THROW(Inflate(damaged), EStreamError);
    }
  }
}

// The sum modulo the number of rolls is the chosen index: 5 + 7 + 9 = 21 gives 0 of three, and 22
// gives 1. No rolls give -1, which also avoids dividing by zero.
TEST(Election, RollsChooseByTheirWrappingSum) {
  const struct {
    std::vector<uint32_t> rolls;
    int chosen;
  } cases[] = {
      {{5, 7, 9}, 0},
      {{5, 7, 10}, 1},
      // 4294967295 + 3 wraps to 2, which chooses the third of three.
      {{4294967295u, 1, 2}, 2},
      {{}, -1},
      {{0}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseByRolls(c.rolls), c.chosen);
}

TEST(Election, AProbeFailsWhereNobodyListens) {
  EXPECT_FALSE(ProbeServer("not an address", 5555, std::chrono::milliseconds(200)));
  EXPECT_FALSE(ProbeServer(Loopback(25, 99), 5555, std::chrono::milliseconds(500)));
}

}  // namespace
