/*
 * Checks storages, files and the placement of file blocks on storages. Each placement is one
 * location block that belongs to two linked lists: one runs back through the locations of its
 * file, the other through those of its storage. The state records of the file and of the storage
 * name the newest location, where each walk begins. Some tests bend these links by hand to show
 * how a walk ends on a wrong one.
 */
#include "Queries.Storage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QueriesFixture.h"

namespace {

TEST(StorageFile, BlocksCountRoundsUp) {
  const struct {
    int64_t fileSize, blockSize;
    int32_t blocks;
  } cases[] = {
      {10'000, 4'096, 3}, {8'192, 4'096, 2}, {1, 4'096, 1}, {0, 4'096, 0}, {10'000, 0, 0},
  };
  for (const auto& c : cases) {
    Queries::TStorageFile file;
    file.FileSize = c.fileSize;
    file.BlockSize = c.blockSize;
    EXPECT_EQ(file.BlocksCount(), c.blocks) << c.fileSize << " / " << c.blockSize;
  }
}

class QueriesStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    A = F.AddStorage(7, "st-a", "Alpha", "10.0.0.1:7777", 500);
    B = F.AddStorage(8, "st-b", "Beta", "", 0);
    C = F.AddStorage(8, "st-c", "Gamma", "", 0);
    // C stands for a storage whose settings were never written.
    auto state = F.Db.StoragesStateChain()->Get(C);
    state.Data.LastSettings = 0;
    F.Db.StoragesStateChain()->Update(C, state);
    // Newer settings replace those given at creation: A was added with 500 and is expected to
    // report 1000.
    F.SetStorageSettings(A, 1000, 0);
    F.SetStorageSettings(B, 2000, 2);
    File = F.AddFile(7, "file-1", "one.txt", 10'000, 0);
    // Placed in the order A, B, A; A received block 0, then block 2.
    F.PlaceBlock(File, 0, A, 10);
    F.PlaceBlock(File, 1, B, 5);
    // The last argument is the used space as of this placement, not an amount to add. A is
    // therefore expected to report 20, the newest value, and not 10 + 20 = 30.
    F.PlaceBlock(File, 2, A, 20);
  }

  TQueriesFixture F;
  TQueriesStorage Q{F.Db};
  int64_t A = 0, B = 0, C = 0, File = 0;
};

TEST_F(QueriesStorage, StoragesWithTheirSettingsAndUsedSpace) {
  const struct {
    const char* identity;
    int64_t storageID, sizeKb, usedKb;
    int32_t flags;
    const char* endPoint;
  } cases[] = {
      {"st-a", A, 1000, 20, 0, "10.0.0.1:7777"},
      {"st-b", B, 2000, 5, 2, ""},
      {"st-c", C, 0, 0, 0, ""},  // no settings, nothing placed
      {"st-x", 0, 0, 0, 0, ""},
      {"", 0, 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    const Queries::TStorage s = Q.GetStorage(c.identity);
    EXPECT_EQ(s.StorageID, c.storageID) << c.identity;
    EXPECT_EQ(s.SizeKb, c.sizeKb) << c.identity;
    EXPECT_EQ(s.UsedKb, c.usedKb) << c.identity;
    EXPECT_EQ(s.Flags, c.flags) << c.identity;
    EXPECT_EQ(s.EndPoint, c.endPoint) << c.identity;
  }
  const Queries::TStorage a = Q.GetStorage("st-a");
  EXPECT_EQ(a.StorageName, "Alpha");
  EXPECT_EQ(a.OwnerID, 7);
  EXPECT_EQ(a.EngagedKb, 0);
  EXPECT_EQ(a.CreationTime, F.Db.StoragesChain()->Get(A).TimeEvent.ToLocalDateTime());

  const std::vector<Queries::TStorage> all = Q.GetStorages();
  // Only the three added storages are listed, in order of creation; an empty ledger gives an empty
  // list.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].Identity, "st-a");
  EXPECT_EQ(all[2].Identity, "st-c");
  TQueriesFixture empty;
  EXPECT_TRUE(TQueriesStorage(empty.Db).GetStorages().empty());
}

TEST_F(QueriesStorage, FileLocationsOldestFirstAndStorageBlocksNewestFirst) {
  const Queries::TStorageFile file = Q.GetStorageFile(int32_t(File));
  EXPECT_EQ(file.Identity, "file-1");
  EXPECT_EQ(file.FileName, "one.txt");
  EXPECT_EQ(file.Description, "about one.txt");
  EXPECT_EQ(file.BlocksCount(), 2);  // blocks of 5,120 bytes
  EXPECT_EQ(file.FileHash.size(), 64u);
  ASSERT_EQ(file.Locates.size(), 3u);
  // Pairs of block index and storage ID. The links run from newest to oldest, so the file's list
  // has to be turned round to begin with block 0.
  const int32_t expected[][2] = {{0, int32_t(A)}, {1, int32_t(B)}, {2, int32_t(A)}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(file.Locates[i].BlockIndex, expected[i][0]) << i;
    EXPECT_EQ(file.Locates[i].StorageID, expected[i][1]) << i;
  }
  EXPECT_EQ(file.Locates[0].EndPoint, "10.0.0.1:7777");

  const std::vector<Queries::TStorageBlock> onA = Q.GetStorageBlocks(int32_t(A));
  // The storage's list keeps the order of the walk. Block 1 was placed on B and does not appear
  // here.
  ASSERT_EQ(onA.size(), 2u);
  EXPECT_EQ(onA[0].BlockIndex, 2);
  EXPECT_EQ(onA[1].BlockIndex, 0);
  EXPECT_EQ(onA[1].FileId, File);
  EXPECT_TRUE(Q.GetStorageBlocks(int32_t(C)).empty());
}

TEST_F(QueriesStorage, ALocationOfAnotherFileBreaksTheList) {
  const int64_t other = F.AddFile(7, "file-2", "two.txt", 100, 0);
  const int64_t foreign = F.PlaceBlock(other, 0, C, 1);
  auto state = F.Db.FilesStateChain()->Get(File);
  // The file's state now names a location of the second file. The walk compares the file ID of the
  // location with its own and throws, so that no foreign block gets into the list.
  state.Data.LastLocate = foreign;
  F.Db.FilesStateChain()->Update(File, state);
  EXPECT_EQ(MessageOf([&] { Q.GetStorageFile(int32_t(File)); }), "storage: wrong FileID file-1");
}

TEST_F(QueriesStorage, ALinkThatDoesNotGoBackEndsTheWalk) {
  // A location that names itself as the previous one would be walked forever.
  auto locate = F.Db.FilesLocateChain()->NewBlock();
  locate.Data.FileID = File;
  locate.Data.StorageID = C;
  // Read before Add, the count is the ID the new block is about to get, so both links point at the
  // block itself.
  locate.Data.FromFileBlock = F.Db.FilesLocateChain()->Count();
  locate.Data.FromStorageBlock = F.Db.FilesLocateChain()->Count();
  const int64_t looping = F.Db.FilesLocateChain()->Add(locate);
  auto state = F.Db.FilesStateChain()->Get(File);
  // Each walk starts from its own state record, so the file and the storage must both be pointed
  // at the looping block.
  state.Data.LastLocate = looping;
  F.Db.FilesStateChain()->Update(File, state);
  auto storageState = F.Db.StoragesStateChain()->Get(C);
  storageState.Data.LastFileLocate = looping;
  F.Db.StoragesStateChain()->Update(C, storageState);
  // The looping location is listed once and then the walk stops, because a link must lead to a
  // lower ID. The file's three earlier locations can no longer be reached.
  EXPECT_EQ(Q.GetStorageFile(int32_t(File)).Locates.size(), 1u);
  EXPECT_EQ(Q.GetStorageBlocks(int32_t(C)).size(), 1u);
}

TEST_F(QueriesStorage, FilesByIdentityOwnerAndCategory) {
  const int64_t bobs = F.AddFile(8, "file-b", "b.txt", 10, 13);
  // Files in categories 10, 11 and 12 are kept out of the lists below, even for their owner 8,
  // while category 13 is listed.
  for (const uint8_t category : {10, 11, 12})
    F.AddFile(8, "sys-" + std::to_string(category), "s", 10, category);
  const struct {
    const char* identity;
    int64_t fileID;
  } ids[] = {{"file-1", File}, {"file-b", bobs}, {"nope", 0}, {"", 0}};
  for (const auto& c : ids) EXPECT_EQ(Q.GetFileID(c.identity), c.fileID) << c.identity;

  const struct {
    int32_t accountID;
    // Account 0 asks for the files of all owners, and account 9 owns none.
    std::vector<int32_t> files;
  } lists[] = {{0, {int32_t(File), int32_t(bobs)}}, {8, {int32_t(bobs)}}, {9, {}}};
  for (const auto& c : lists) {
    std::vector<int32_t> got;
    for (const auto& item : Q.GetFiles(c.accountID)) got.push_back(item.FileID);
    EXPECT_EQ(got, c.files) << c.accountID;
  }
  const Queries::TFileItem item = Q.GetFileItem(int32_t(bobs));
  EXPECT_EQ(item.FileName, "b.txt");
  EXPECT_EQ(item.Category, 13);
  EXPECT_EQ(item.OwnerID, 8);
  EXPECT_EQ(item.FileSize, 10);
  EXPECT_EQ(item.LocalFilePath, "");
  EXPECT_EQ(item.FileHash, F.Db.FilesChain()->Get(bobs).Data.FileHash.ToString());
}

}  // namespace
