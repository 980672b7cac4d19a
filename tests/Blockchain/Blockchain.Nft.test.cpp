/*
 * Covers searches over forged NFTs and over bids added in a known order. The initial block at
 * index 0 matters to both: the file searches include it, so file 0 counts as used, while the
 * search for a bid by number leaves it out.
 */
#include "Blockchain.Nft.h"

#include <gtest/gtest.h>

#include <string>

#include "LedgerFixture.h"

namespace {

class Nft : public ::testing::Test, public TLedgerFixture {};

TEST_F(Nft, FileSearches) {
  // File 10 is the data file; 11 and 12 are seen by the wider search alone.
  Forge(1, "work", 10, 11, 12);
  const struct {
    int64_t fileID;
    bool dataFile;
    bool anyFile;
  } cases[] = {
      {0, true, true},  // the initial block's file fields are 0
      {10, true, true}, {11, false, true}, {12, false, true}, {13, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Db.NftChain()->ExistsDataFile(c.fileID), c.dataFile) << c.fileID;
    EXPECT_EQ(Db.NftChain()->ExistsAnyFile(c.fileID), c.anyFile) << c.fileID;
    // Valid means that the file is still free, the reverse of ExistsDataFile.
    const TBoolean unused = Db.NftChain()->CheckAlreadyUsedDataFile(c.fileID);
    EXPECT_EQ(unused.Valid, !c.dataFile) << c.fileID;
    EXPECT_EQ(unused.ErrorMessage, c.dataFile ? "file already used" : "") << c.fileID;
  }
}

TEST_F(Nft, NameIsCutTo32Units) {
  const int64_t id = Forge(1, std::string(40, 'a'), 10, 0, 0);
  EXPECT_EQ(Db.NftChain()->Get(id).Data.Name.ToString(), std::string(32, 'a'));
  EXPECT_EQ(Db.NftStateChain()->Count(), Db.NftChain()->Count());
}

TEST_F(Nft, TryGetByNumberReturnsTheNewestMatch) {
  TNftBidsChain& bids = *Db.NftBidsChain();
  TNftBidsChain::TBlock bid = bids.NewBlock();
  const TBoolean none = bids.TryGetByNumber(0, 0, bid);
  EXPECT_FALSE(none.Valid) << "block 0 is never examined";
  EXPECT_EQ(none.ErrorMessage, "bid not found");

  AddBid(100, 7, 1);
  AddBid(101, 8, 1);
  // The bid added after this one also has number 7, but its last key is 2, so the search for 7 and
  // 1 passes over it and stops here.
  const int64_t newest = AddBid(102, 7, 1);
  AddBid(103, 7, 2);

  ASSERT_TRUE(bids.TryGetByNumber(7, 1, bid));
  EXPECT_EQ(bid.ID, newest);
  EXPECT_EQ(bid.Data.ItemID, 102);
  ASSERT_TRUE(bids.TryGetByNumber(8, 1, bid));
  EXPECT_EQ(bid.Data.ItemID, 101);
  EXPECT_FALSE(bids.TryGetByNumber(8, 2, bid));

  // Pending blocks of cached updates are searched too.
  Db.SetChainsCachedUpdates(true);
  const int64_t pending = AddBid(104, 8, 2);
  ASSERT_TRUE(bids.TryGetByNumber(8, 2, bid));
  EXPECT_EQ(bid.ID, pending);
}

}  // namespace
