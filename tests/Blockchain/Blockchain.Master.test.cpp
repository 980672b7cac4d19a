/*
 * Checks the master chain alone, with entries made by hand. Entries are linked by hash, so the
 * tests follow the hash of the last one through appending, cached updates and discarding, and
 * require a claimed last hash to match it. The chain starts with an initial block at index 0,
 * which is part of Count().
 */
#include "Blockchain.Master.h"

#include <gtest/gtest.h>

#include <string>

#include "ChainTestSupport.h"

namespace {

class MasterChain : public ::testing::Test {
 protected:
  // Appends the entry of block `index` of chain `chainID`, as a contract does.
  TMasterChain::TBlock AddEntry(int32_t chainID, int64_t index) {
    auto entry = Chain.NewBlock();
    entry.Status = 1;
    entry.Data.ChainID = chainID;
    entry.Data.BlockIndex = index;
    entry.Data.BlockHash.Data[0] = uint8_t(index);
    entry.TimeEvent.Data = 1000 + index;
    // Add completes the entry with its ID and previous hash, so the returned copy can be hashed
    // and compared with the chain.
    Chain.Add(entry);
    return entry;
  }

  TTempFolder Folder;
  TMasterChain Chain{Folder.File("master")};
};

TEST_F(MasterChain, LastBlockHashOfAFreshChainIsTheHashOfTheZeroBlock) {
  const std::string zeros(104, '\0');
  EXPECT_EQ(Chain.GetLastBlockHash(), TBlockHash::Create(zeros.data(), 104));
  Chain.CheckLastBlockHash(TBlockHash::Create(zeros.data(), 104));
}

TEST_F(MasterChain, CheckLastBlockHashAcceptsOnlyTheLastEntry) {
  const auto first = AddEntry(1, 1);
  const auto second = AddEntry(7, 1);
  EXPECT_EQ(Chain.GetLastBlockHash(), second.GetHash());
  Chain.CheckLastBlockHash(second.GetHash());
  // An older entry, the initial block and an empty hash are refused alike.
  for (const TBlockHash& wrong : {first.GetHash(), Chain.Get(0).GetHash(), TBlockHash{}}) {
    try {
      Chain.CheckLastBlockHash(wrong);
      FAIL() << "a wrong hash passed";
    } catch (const ERequireException& e) {
      EXPECT_EQ(e.Message(), "master-chain wrong hash");
    }
  }
  EXPECT_EQ(Chain.Count(), 3);
}

TEST_F(MasterChain, PendingEntryCountsInCachedUpdates) {
  AddEntry(1, 1);
  Chain.SetCachedUpdates(true);
  const auto pending = AddEntry(2, 1);
  EXPECT_EQ(Chain.GetLastBlockHash(), pending.GetHash());
}

TEST_F(MasterChain, DiscardKeepsTheLastHashAndTheNumbering) {
  for (int i = 1; i <= 5; ++i) AddEntry(1, i);
  const TBlockHash last = Chain.GetLastBlockHash();
  Chain.Discard();
  // The count still covers indexes 0 to 5, so the next entry gets ID 6 and links to entry 5.
  EXPECT_EQ(Chain.Count(), 6);
  EXPECT_EQ(Chain.GetLastBlockHash(), last);
  const auto next = AddEntry(1, 6);
  EXPECT_EQ(next.ID, 6);
  EXPECT_EQ(next.PreviousHash, last);
}

}  // namespace
