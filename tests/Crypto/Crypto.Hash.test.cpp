/*
 * Tests what the hash classes share: the rule for partial buffers, the error codes with their
 * texts, hashing a file or a part of it, and wiping memory. File results are compared with
 * one-shot digests of the same range of the content in memory. An object is used again after
 * another Init.
 */
#include "Crypto.Hash.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Crypto.Checksums.h"
#include "Crypto.Digests.h"
#include "TempFolder.h"

namespace {

class HashFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 20000 is 312 * 64 + 32, so the file ends in the middle of a block.
    for (int i = 0; i < 20000; ++i) FContent += char('a' + i % 26);
    // The temporary stream is closed at the end of the statement, so the content is written before
    // a test reads it.
    std::ofstream(FileName(), std::ios::binary) << FContent;
  }

  std::string FileName() const { return FFolder / "data"; }

  TTempFolder FFolder;
  std::string FContent;
};

}  // namespace

TEST(HashBuf, NonFinalPiecesMustBeWholeBlocks) {
  T160BitDigest digest{};
  TSHA1Hash sha1;
  sha1.Init(&digest);
  try {
    sha1.HashBuf("abc", 3, false);
    FAIL();
  } catch (const EHashError& e) {
    EXPECT_EQ(e.ErrorCode(), 4u);
    EXPECT_EQ(e.Message(), "Non final buffer must be multiple of block size");
  }
  uint32_t sum = 0;
  TChecksum32Hash checksum;
  checksum.Init(&sum);
  EXPECT_THROW(checksum.HashBuf("abc", 3, false), EHashError);  // checksums split at 64 bytes too
  // Starts afresh after the refused call.
  checksum.Init(&sum);
  checksum.HashBuf("abc", 0, true);
  EXPECT_EQ(sum, 0u);
}

TEST(HashBuf, ErrorMessagesOfTheCodes) {
  EXPECT_EQ(EHashError(7).Message(), "Invalid file name");
  EXPECT_EQ(EHashError(13).Message(), "Invalid handle");
  EXPECT_EQ(EHashError(14).Message(), "");
  EXPECT_EQ(EHashError(8, "No such file").Message(), "No such file");
}

TEST_F(HashFileTest, WholeFileTailAndNothing) {
  T256BitDigest digest{};
  TSHA256Hash sha256;
  sha256.Init(&digest);
  sha256.HashFile(FileName());
  EXPECT_EQ(0, memcmp(digest.Bytes, SHA256OfBuffer(FContent.data(), int32_t(FContent.size())).Bytes, 32));

  sha256.Init(&digest);
  // A negative offset counts from the end and a length of -1 means up to the end, so this hashes
  // bytes 19990 to 19999.
  sha256.HashFile(FileName(), -10, -1);
  EXPECT_EQ(0, memcmp(digest.Bytes, SHA256OfBuffer(FContent.data() + FContent.size() - 10, 10).Bytes, 32));

  sha256.Init(&digest);
  sha256.HashFile(FileName(), 100, 9000);
  EXPECT_EQ(0, memcmp(digest.Bytes, SHA256OfBuffer(FContent.data() + 100, 9000).Bytes, 32));

  sha256.Init(&digest);
  sha256.HashFile(FileName(), 0, 0);
  EXPECT_EQ(0, memcmp(digest.Bytes, SHA256OfBuffer("", 0).Bytes, 32));
}

TEST_F(HashFileTest, FailuresCarryTheirCodes) {
  uint32_t crc = 0;
  TCRC32Hash hash;
  // An offset of -30000 would start before the beginning of the 20000-byte file, which gives code
  // 9.
  const struct {
    std::string name;
    int64_t offset;
    uint32_t code;
  } kCases[] = {
      {"", 0, 7}, {FileName() + ".missing", 0, 8}, {FileName(), -30000, 9}, {FFolder.Path(), 0, 10}};
  for (const auto& row : kCases) {
    hash.Init(&crc);
    try {
      hash.HashFile(row.name, row.offset, -1);
      ADD_FAILURE() << row.name;
    } catch (const EHashError& e) {
      EXPECT_EQ(e.ErrorCode(), row.code) << row.name;
      EXPECT_FALSE(e.Message().empty());
    }
  }
}

// The bytes just past 64 and 128 must keep 0xAB, which shows that the fixed-size wipes stop at
// their limit.
TEST(WipeBuffer, ZeroesOnlyWhatItIsGiven) {
  uint8_t bytes[130];
  memset(bytes, 0xAB, sizeof bytes);
  WipeBuffer(bytes, 0);
  EXPECT_EQ(bytes[0], 0xAB);
  WipeBlock64(bytes);
  EXPECT_EQ(bytes[63], 0);
  EXPECT_EQ(bytes[64], 0xAB);
  WipeBlock128(bytes);
  EXPECT_EQ(bytes[127], 0);
  EXPECT_EQ(bytes[128], 0xAB);
}
