/*
 * Checks how a file size selects the block size and count for storage, and how a new storage's
 * texts, settings and state are recorded. The state links to the newest settings and to the last
 * file placed, with 0 meaning that nothing has been placed.
 */
#include "Blockchain.Storage.h"

#include <gtest/gtest.h>

#include <string>

#include "LedgerFixture.h"

namespace {

TEST(StorageFileBlocks, SizeAndCountByTier) {
  const struct {
    int64_t fileSize;
    int64_t blockSize;
    int64_t blockCount;
  } cases[] = {
      {0, 1'024, 0},
      {1, 1'024, 1},
      {5'120, 1'024, 5},
      {5'121, 5'120, 2},
      {10'240, 5'120, 2},
      {10'241, 10'240, 2},
      {51'200, 10'240, 5},
      {51'201, 51'200, 2},
      {1'024'000, 51'200, 20},
      {1'024'001, 102'400, 11},
      {10'240'000, 102'400, 100},
      {10'240'001, 1'024'000, 11},
      {51'200'000, 1'024'000, 50},
      {51'200'001, 5'120'000, 11},
  };
  // The upper limit of a tier belongs to that tier: 5120 bytes use 1024-byte blocks, while 5121
  // move on to 5120. The count rounds up, so 5121 bytes need 2 blocks, and an empty file needs
  // none.
  for (const auto& c : cases) {
    EXPECT_EQ(FileBlockSize(c.fileSize), c.blockSize) << c.fileSize;
    EXPECT_EQ(FileBlockCount(c.fileSize), c.blockCount) << c.fileSize;
  }
}

class Storage : public ::testing::Test, public TLedgerFixture {};

TEST_F(Storage, StorageTextsKeepTheirWidths) {
  // 56 characters and the 5 of the port make 61, which must be kept whole, unlike the name, cut
  // from 40 to 32.
  const std::string endPoint = std::string(56, '9') + ":7777";
  ASSERT_EQ(endPoint.size(), 61u);
  const int64_t id = AddStorage(5, "storage-identity", std::string(40, 'n'), endPoint, 1024);
  const TBlockStorage stored = Db.StoragesChain()->Get(id).Data;
  EXPECT_EQ(stored.Identity.ToString(), "storage-identity");
  EXPECT_EQ(stored.OwnerID, 5);
  EXPECT_EQ(stored.Name.ToString(), std::string(32, 'n'));
  EXPECT_EQ(stored.EndPoint.ToString(), endPoint);
}

TEST_F(Storage, NewStorageHasItsSettingsAndNoUsedSpace) {
  const int64_t id = AddStorage(5, "storage-identity", "store", "", 2048);
  EXPECT_EQ(Db.StoragesStateChain()->Count(), Db.StoragesChain()->Count());
  const auto state = Db.StoragesStateChain()->Get(id);
  EXPECT_EQ(Db.StoragesSettingsChain()->Get(state.Data.LastSettings).Data.SizeKb, 2048);
  EXPECT_EQ(state.Data.LastFileLocate, 0);
  // Nothing placed: the used space read from block 0 is 0.
  EXPECT_EQ(Db.FilesLocateChain()->Get(state.Data.LastFileLocate).Data.StorageUsedKb, 0);
}

}  // namespace
