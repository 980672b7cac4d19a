/*
 * Exercises a chain file of fixed-size records that can be rewritten by index, directly or through
 * a cache. The fixture opens a new chain in a temporary folder through a file layer that counts
 * writes, while FileRecord reads the same file without the chain, so a test can tell cached data
 * from stored data. Rewrites made in cached mode show in Get at once but reach the file with
 * ApplyUpdates. Transactions and savepoints are layered on that cache, and rolling one back
 * restores the cached records as they were when it began.
 */
#include "Blockchain.DynamicChain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "ChainTestSupport.h"
#include "Lib.Exceptions.h"

namespace {

// The layouts of the state records.
struct TPayload8 {
  int64_t Value;
};
struct TPayload32 {
  int64_t Values[4];
};
struct TBytePayload {
  uint8_t Bytes[3];
};
// The payload's alignment decides where it starts. Bytes follow the head directly at offset 9, but
// an int64_t must move on to 16, leaving seven bytes of padding. The three-byte payload ends at
// 12, and the record is rounded up to 16. Other sizes would shift every record after the first in
// the file.
static_assert(sizeof(TDynamicBlock<TPayload8>) == 24);
static_assert(offsetof(TDynamicBlock<TPayload8>, Data) == 16);
static_assert(sizeof(TDynamicBlock<TPayload32>) == 48);
static_assert(offsetof(TDynamicBlock<TBytePayload>, Data) == 9);
static_assert(sizeof(TDynamicBlock<TBytePayload>) == 16);

using TPayload8Chain = TDynamicChain<TPayload8>;
using TPayload8Block = TPayload8Chain::TBlock;

class DynamicChain : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: the path needs the folder, and the
  // chain needs the path and the file layer, so Chain has to stay last.
  TTempFolder Folder;
  std::string Path = Folder.File("tokens-state");
  TFaultyFileIO IO;
  TPayload8Chain Chain{Path, IO};

  // Record `index` as the file holds it.
  TPayload8Block FileRecord(int64_t index) const {
    // Zeroed first because a read beyond the end of the file changes nothing here and reports
    // nothing; a record that does not exist therefore looks like one full of zeros.
    TPayload8Block b{};
    std::ifstream file(Path, std::ios::binary);
    file.seekg(index * int64_t(sizeof(TPayload8Block)));
    file.read(reinterpret_cast<char*>(&b), sizeof b);
    return b;
  }

  TPayload8Block WithValue(int64_t index, int64_t value) {
    // Starts from the record as the chain sees it, cached or stored, so its ID and head stay
    // valid. Nothing changes in the chain until the result is passed to Update.
    TPayload8Block b = Chain.Get(index);
    b.Data.Value = value;
    return b;
  }
};

TEST_F(DynamicChain, SetCountGrowsWithOneWriteAndNeverShrinks) {
  EXPECT_EQ(Chain.Count(), 1);
  IO.Writes = 0;
  Chain.SetCount(5);
  EXPECT_EQ(IO.Writes, 1);
  EXPECT_EQ(Chain.Count(), 5);
  // Starts at 1 because a new chain already holds block 0.
  for (int64_t i = 1; i < 5; ++i) {
    TPayload8Block expected = Chain.NewBlock();
    expected.ID = i;
    const TPayload8Block stored = FileRecord(i);
    // Compares whole records, including the padding bytes between head and payload, so those must
    // be the same on both sides too.
    EXPECT_EQ(std::memcmp(&stored, &expected, sizeof stored), 0) << i;
  }
  IO.Writes = 0;
  Chain.SetCount(5);
  EXPECT_EQ(IO.Writes, 0);
  EXPECT_THROW(Chain.SetCount(3), EArgumentException);
  EXPECT_EQ(Chain.Count(), 5);
  EXPECT_EQ(std::filesystem::file_size(Path), 5 * sizeof(TPayload8Block));
}

TEST_F(DynamicChain, AddGivesTheRecordItsIndex) {
  Chain.SetCount(5);
  TPayload8Block b = Chain.NewBlock();
  // A wrong ID on purpose: Add replaces it with the next index, also in the caller's record.
  b.ID = 42;
  EXPECT_EQ(Chain.Add(b), 5);
  EXPECT_EQ(b.ID, 5);
  EXPECT_EQ(Chain.Get(5).ID, 5);
}

TEST_F(DynamicChain, UpdateRewritesInPlace) {
  Chain.SetCount(5);
  Chain.Update(2, WithValue(2, 20));
  EXPECT_EQ(Chain.Get(2).Data.Value, 20);
  EXPECT_EQ(FileRecord(2).Data.Value, 20);
  EXPECT_EQ(Chain.Count(), 5);
}

TEST_F(DynamicChain, CachedUpdatesKeepOnePairPerIndex) {
  Chain.SetCount(5);
  Chain.SetCachedUpdates(true);
  Chain.Update(2, WithValue(2, 20));
  Chain.Update(2, WithValue(2, 21));
  Chain.Update(3, WithValue(3, 30));
  // The second rewrite of block 2 replaces the first in its pair, so three updates leave two
  // pairs.
  ASSERT_EQ(Chain.GetCache().Updated.size(), 2u);
  EXPECT_EQ(Chain.GetCache().Updated[0].Key, 2);
  EXPECT_EQ(Chain.Get(2).Data.Value, 21);
  EXPECT_EQ(FileRecord(2).Data.Value, 0);

  TPayload8Block x = Chain.NewBlock();
  x.Data.Value = 50;
  EXPECT_EQ(Chain.Add(x), 5);
  // Block 5 is still waiting to be appended, so its rewrite changes the waiting record and adds no
  // pair to Updated.
  Chain.Update(5, WithValue(5, 51));
  EXPECT_EQ(Chain.GetCache().Updated.size(), 2u);
  EXPECT_EQ(Chain.GetCache().Additional.size(), 1u);

  Chain.ApplyUpdates();
  EXPECT_EQ(FileRecord(2).Data.Value, 21);
  EXPECT_EQ(FileRecord(3).Data.Value, 30);
  EXPECT_EQ(FileRecord(5).Data.Value, 51);
  EXPECT_EQ(FileRecord(5).ID, 5);
  EXPECT_NO_THROW(Chain.Validate());
}

TEST_F(DynamicChain, RollbackForgetsRewrites) {
  Chain.SetCount(5);
  Chain.SetCachedUpdates(true);
  Chain.Update(1, WithValue(1, 10));
  Chain.StartTransaction();
  Chain.Update(2, WithValue(2, 20));
  Chain.Update(1, WithValue(1, 11));
  Chain.RollbackTransaction();
  EXPECT_EQ(Chain.Get(2).Data.Value, 0);
  EXPECT_EQ(Chain.Get(1).Data.Value, 10);
  Chain.Update(2, WithValue(2, 22));  // the restored cache still finds its pairs
  EXPECT_EQ(Chain.Get(2).Data.Value, 22);
}

// A rewrite inside a transaction or savepoint of a block the cache held before
// it, appended or rewritten, gets its record back when that level rolls back,
// however often it was rewritten; rewrites kept by a released savepoint roll
// back with the transaction.
TEST_F(DynamicChain, RollbacksRestoreRewritesOfBlocksCachedBefore) {
  Chain.SetCount(3);
  Chain.SetCachedUpdates(true);
  Chain.Update(1, WithValue(1, 10));
  TPayload8Block appended = Chain.NewBlock();
  appended.Data.Value = 30;
  Chain.Add(appended);
  Chain.StartTransaction();
  Chain.Update(3, WithValue(3, 31));
  Chain.Savepoint();
  Chain.Update(1, WithValue(1, 11));
  Chain.Update(3, WithValue(3, 32));
  Chain.Update(1, WithValue(1, 12));
  // Takes back 11, 12 and 32, but goes no further than the savepoint: block 3 returns to 31, set
  // earlier in the transaction, not to the 30 it was appended with.
  Chain.RollbackToSavepoint();
  EXPECT_EQ(Chain.Get(1).Data.Value, 10);
  EXPECT_EQ(Chain.Get(3).Data.Value, 31);
  Chain.Savepoint();
  Chain.Update(1, WithValue(1, 13));
  Chain.Update(2, WithValue(2, 20));
  Chain.ReleaseSavepoint();
  EXPECT_EQ(Chain.Get(1).Data.Value, 13);
  Chain.RollbackTransaction();
  EXPECT_EQ(Chain.Get(1).Data.Value, 10);
  EXPECT_EQ(Chain.Get(2).Data.Value, 0);
  EXPECT_EQ(Chain.Get(3).Data.Value, 30);
  // The pair left is that of block 1. Block 2 was first rewritten inside the transaction, so its
  // pair is gone, and block 3 is an appended block.
  EXPECT_EQ(Chain.GetCache().Updated.size(), 1u);
  // A committed transaction keeps its rewrites; the next one rolls back to them.
  Chain.StartTransaction();
  Chain.Update(1, WithValue(1, 14));
  Chain.CommitTransaction();
  Chain.StartTransaction();
  Chain.Update(1, WithValue(1, 15));
  Chain.RollbackTransaction();
  EXPECT_EQ(Chain.Get(1).Data.Value, 14);
  Chain.ApplyUpdates();
  EXPECT_EQ(FileRecord(1).Data.Value, 14);
  EXPECT_EQ(FileRecord(3).Data.Value, 30);
}

// Growing in cached-update mode would take the indexes of blocks waiting in the
// cache, or be forgotten by a rollback: it is refused then.
TEST_F(DynamicChain, SetCountInCachedMode) {
  Chain.SetCachedUpdates(true);
  Chain.SetCount(3);
  EXPECT_EQ(Chain.Count(), 3);
  TPayload8Block b = Chain.NewBlock();
  EXPECT_EQ(Chain.Add(b), 3);
  // Refused because block 3 is still in the cache. After ApplyUpdates the cache is empty, and the
  // open transaction alone is the reason for the next refusal.
  EXPECT_THROW(Chain.SetCount(6), ERequireException);
  Chain.ApplyUpdates();
  Chain.StartTransaction();
  EXPECT_THROW(Chain.SetCount(6), ERequireException);
  Chain.CommitTransaction();
  Chain.SetCount(6);
  Chain.ApplyUpdates();
  EXPECT_EQ(Chain.Count(), 6);
  EXPECT_NO_THROW(Chain.Validate());
}

TEST_F(DynamicChain, ValidateChecksEveryIndex) {
  Chain.SetCount(5);
  EXPECT_NO_THROW(Chain.Validate());
  TPayload8Block wrong = Chain.Get(3);
  wrong.ID = 7;
  // Unlike Add, Update stores the ID it is given, which is how the wrong index gets into the
  // chain.
  Chain.Update(3, wrong);
  try {
    Chain.Validate();
    FAIL();
  } catch (const EPanicException& e) {
    EXPECT_STREQ(e.what(), "wrong block index");
    EXPECT_EQ(e.Code(), 2);
  }
  // Validate must also let go of the file and end its enumeration when it leaves by an exception.
  EXPECT_EQ(Chain.OpenCount(), 0);
  EXPECT_EQ(Chain.EnumerationIndex(), -1);
}

}  // namespace
