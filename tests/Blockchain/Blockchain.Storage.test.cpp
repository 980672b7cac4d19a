#include "Blockchain.Storage.h"

#include <gtest/gtest.h>

#include <string>

#include "ChainTestSupport.h"
#include "LedgerTestSupport.h"

namespace {

TEST(Storage, FileBlockSizeByTier) {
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
  for (const auto& c : cases) {
    EXPECT_EQ(FileBlockSize(c.fileSize), c.blockSize) << c.fileSize;
    EXPECT_EQ(FileBlockCount(c.fileSize), c.blockCount) << c.fileSize;
  }
}

TEST(Storage, StorageTextsKeepTheirWidths) {
  TChainTestFolder folder;
  TStoragesChain chain(folder.File("storages"));
  const std::string endPoint = std::string(56, '9') + ":7777";
  ASSERT_EQ(endPoint.size(), 61u);
  const int64_t id = AppendBlock(chain, [&](TBlockStorage& s) {
    s.Identity = TIdentity::Create("storage-identity");
    s.OwnerID = 5;
    s.Name = TString<32>::Create(std::string(40, 'n'));
    s.EndPoint = TString<61>::Create(endPoint);
  });
  const TBlockStorage stored = chain.Get(id).Data;
  EXPECT_EQ(stored.Identity.ToString(), "storage-identity");
  EXPECT_EQ(stored.OwnerID, 5);
  EXPECT_EQ(stored.Name.ToString(), std::string(32, 'n'));
  EXPECT_EQ(stored.EndPoint.ToString(), endPoint);
}

TEST(Storage, NewChainsHoldOneZeroBlock) {
  TChainTestFolder folder;
  TStoragesChain storages(folder.File("storages"));
  TStoragesSettingsChain settings(folder.File("storages_settings"));
  TStoragesStateChain storagesState(folder.File("storages_state"));
  TFilesChain files(folder.File("files"));
  TFilesLocateChain locate(folder.File("files-locate"));
  TFilesStateChain filesState(folder.File("files-state"));
  for (TChain* chain : std::initializer_list<TChain*>{&storages, &settings, &storagesState, &files, &locate,
                                                       &filesState})
    EXPECT_EQ(chain->Count(), 1) << chain->DataName();
  // A storage with nothing placed on it reads a used space of 0 from block 0.
  EXPECT_EQ(locate.Get(storagesState.Get(0).Data.LastFileLocate).Data.StorageUsedKb, 0);
}

}  // namespace
