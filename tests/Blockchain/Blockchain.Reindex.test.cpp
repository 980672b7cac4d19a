#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "LedgerFixture.h"

namespace {

// Producer A runs batches of contract writes with cached updates and sends each
// batch's new blocks; importer B appends them and rebuilds its state.
class Reindex : public ::testing::Test {
 protected:
  // One batch on A, streamed into B; returns the stream.
  TMemoryStream Sync(const std::function<void()>& produce) {
    A.Db.RememberCount();
    A.Db.SetChainsCachedUpdates(true);
    produce();
    A.Db.ApplyUpdates();
    A.Db.SetChainsCachedUpdates(false);
    A.Db.RangeEndToCount();
    TMemoryStream stream;
    A.Db.WriteTo(stream);
    Import(stream);
    return stream;
  }

  void Import(TMemoryStream& stream) {
    stream.SetPosition(0);
    B.Db.RememberCount();
    B.Db.ReadFrom(stream);
    B.Db.Reindex();
  }

  void ExpectSameDatabases() {
    EXPECT_EQ(FolderDifferences(A.DataFiles(), B.DataFiles()), "");
    EXPECT_TRUE(A.Db.MasterChain()->GetLastBlockHash() == B.Db.MasterChain()->GetLastBlockHash());
  }

  void Reopen(TLedgerFixture& f) {
    f.Db.Close();
    f.Db.Open("testnet", f.Folder.File("data"), nullptr);
  }

  TLedgerFixture A, B;
};

TEST_F(Reindex, ImporterEndsWithTheProducersStateChains) {
  Sync([&] { A.BuildHistory(); });
  Sync([&] { A.BuildMoreHistory(); });
  ASSERT_GT(A.Db.MasterChain()->Count(), 60);
  ExpectSameDatabases();

  // A full rebuild, on either node, gives the same state again.
  Reopen(B);
  B.Db.Reindex();
  Reopen(A);
  A.Db.Reindex();
  ExpectSameDatabases();

  // Streaming every block again changes nothing.
  const auto before = B.DataFiles();
  A.Db.ResetRememberCount();
  A.Db.RangeEndToCount();
  TMemoryStream everything;
  A.Db.WriteTo(everything);
  Import(everything);
  EXPECT_EQ(FolderDifferences(before, B.DataFiles()), "");
}

TEST_F(Reindex, AReopenedDatabaseImportsWithCachedUpdatesOff) {
  B.Db.SetChainsCachedUpdates(true);
  Reopen(B);
  EXPECT_FALSE(B.Db.CachedUpdates());
  Sync([&] { A.BuildHistory(); });
  ExpectSameDatabases();
}

TEST_F(Reindex, ReplaysEachKindOfBlockIntoItsEntitysState) {
  Sync([&] { A.BuildWideHistory(); });
  const auto& h = A.History;
  TBlockchain& db = B.Db;
  const auto account = db.StateAccountChain()->Get(h.Alice);
  EXPECT_EQ(account.Data.LastKey, h.AliceSecondKey);
  EXPECT_EQ(account.Data.LastAddress, h.AliceAddress);
  EXPECT_EQ(account.Data.LastSignInto, h.WrongPassword);
  const auto bob = db.StateTokenChain()->Get(h.BobAbc);
  EXPECT_EQ(bob.Data.Amount, 3000u - 500 + 200);
  EXPECT_EQ(bob.Data.LastBlock, h.ShareBob);
  EXPECT_EQ(bob.Data.Direct, TDirect::To);
  // An unstaking block takes off the amount of the stake it names.
  EXPECT_EQ(db.StateStakingChain()->Get(h.BobAbc).Data.Amount, 1000u);
  EXPECT_EQ(db.StateIcoChain()->Get(h.Abc).Data.LastFee, h.AbcFee);
  // A token without a fee keeps the state its creation gave it.
  EXPECT_EQ(db.StateIcoChain()->Get(h.Bob0).Status, 1);
  EXPECT_EQ(db.StateIcoChain()->Get(h.Bob0).Data.LastFee, 0);
  // A placement updates both the file's and the storage's state.
  const int64_t lastLocate = db.FilesLocateChain()->Count() - 1;
  EXPECT_EQ(db.FilesStateChain()->Get(h.Photo).Data.LastLocate, lastLocate);
  EXPECT_EQ(db.StoragesStateChain()->Get(h.BobStorage).Data.LastFileLocate, lastLocate);
  EXPECT_EQ(db.FilesStateChain()->Get(h.Lost).Data.LastLocate, 0);
  EXPECT_EQ(db.NftStateChain()->Get(h.Art).Data.LastItemNumber, 2u);
  const auto first = db.NftItemsStateChain()->Get(h.FirstItem);
  EXPECT_EQ(first.Data.OwnerID, h.Bob);
  EXPECT_EQ(first.Data.ConditionCode, TNftCondition::CONDITION_CODE_REQUEST);
  EXPECT_EQ(db.NftItemsStateChain()->Get(h.SecondItem).Data.OwnerID, 0);
  // Block 0 of a state chain belongs to no entity and stays all zero.
  EXPECT_EQ(db.StateIcoChain()->Get(0).Status, 0);
}

TEST_F(Reindex, AnImportThatAppendsNothingChangesNoStateBlock) {
  Sync([&] { A.BuildHistory(); });
  const auto before = B.DataFiles();
  TMemoryStream empty;
  Import(empty);
  EXPECT_EQ(FolderDifferences(before, B.DataFiles()), "");
}

TEST_F(Reindex, AFailingReplayUndoesTheWholeImport) {
  Sync([&] { A.BuildHistory(); });
  const auto before = B.DataFiles();
  A.Db.RememberCount();
  A.Register("dave@example.com", "dave-password", "dave phrase", "dave key");
  // A transfer paying a holding that does not exist.
  A.Transfer(0, A.History.AliceAbc, 1);
  auto transfer = A.Db.TransferChain()->NewBlock();
  transfer.Data.Delta = 1;
  transfer.Data.Tkn[1].TokenID = 999;
  A.AddWithMaster(*A.Db.TransferChain(), 7, transfer);
  A.Db.RangeEndToCount();
  TMemoryStream stream;
  A.Db.WriteTo(stream);
  EXPECT_THROW(Import(stream), EInOutError);
  EXPECT_EQ(FolderDifferences(before, B.DataFiles()), "");
}

TEST_F(Reindex, StakesApplyOnceHoweverOftenTheyAreReplayed) {
  Sync([&] { A.BuildHistory(); });
  Sync([&] { A.Stake(A.History.BobAbc, 300, 7, 0); });
  const TAmount staked = B.Db.StateStakingChain()->Get(A.History.BobAbc).Data.Amount;
  EXPECT_EQ(staked, 1300u);
  B.Db.ResetRememberCount();
  B.Db.Reindex();
  EXPECT_EQ(B.Db.StateStakingChain()->Get(A.History.BobAbc).Data.Amount, staked);
}

}  // namespace
