#include "Blockchain.Nft.h"

#include <gtest/gtest.h>

#include <string>

#include "ChainTestSupport.h"
#include "LedgerTestSupport.h"

namespace {

TEST(Nft, FileSearches) {
  TChainTestFolder folder;
  TNftChain chain(folder.File("nft"));
  AppendBlock(chain, [](TBlockDataNft& n) {
    n.DataFileID = 10;
    n.PromoFileID = 11;
    n.CoverFileID = 12;
    n.OtherFileID = 13;
  });

  const struct {
    int64_t fileID;
    bool dataFile;
    bool anyFile;
  } cases[] = {
      {0, true, true},  // the initial block's file fields are 0
      {10, true, true},
      {11, false, true},
      {12, false, true},
      {13, false, false},
      {14, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chain.ExistsDataFile(c.fileID), c.dataFile) << c.fileID;
    EXPECT_EQ(chain.ExistsAnyFile(c.fileID), c.anyFile) << c.fileID;
    const TBoolean unused = chain.CheckAlreadyUsedDataFile(c.fileID);
    EXPECT_EQ(unused.Valid, !c.dataFile) << c.fileID;
    EXPECT_EQ(unused.ErrorMessage, c.dataFile ? "file already used" : "") << c.fileID;
  }
}

TEST(Nft, TextsAreCutToTheirWidths) {
  TChainTestFolder folder;
  TNftChain chain(folder.File("nft"));
  const int64_t id = AppendBlock(chain, [](TBlockDataNft& n) {
    n.Name = TString<32>::Create(std::string(40, 'a'));
    n.PairsKeys = TAnsiString<100>::Create(std::string(120, 'k'));
  });
  const TBlockDataNft stored = chain.Get(id).Data;
  EXPECT_EQ(stored.Name.ToString(), std::string(32, 'a'));
  EXPECT_EQ(stored.PairsKeys.ToString(), std::string(100, 'k'));
}

class NftBids : public ::testing::Test {
 protected:
  TChainTestFolder Folder;
  TNftBidsChain Chain{Folder.File("nft-bids")};

  int64_t AddBid(int64_t dealer, uint64_t number, int64_t item) {
    return AppendBlock(Chain, [&](TBlockDataNftBid& b) {
      b.DealerID = dealer;
      b.BidNumber = number;
      b.ItemID = item;
    });
  }
};

TEST_F(NftBids, TryGetByNumberReturnsTheNewestMatch) {
  TNftBidsChain::TBlock bid = Chain.NewBlock();
  const TBoolean none = Chain.TryGetByNumber(0, 0, bid);
  EXPECT_FALSE(none.Valid) << "block 0 is never examined";
  EXPECT_EQ(none.ErrorMessage, "bid not found");

  AddBid(7, 1, 100);
  AddBid(8, 1, 101);
  const int64_t newest = AddBid(7, 1, 102);
  AddBid(7, 2, 103);

  ASSERT_TRUE(Chain.TryGetByNumber(7, 1, bid));
  EXPECT_EQ(bid.ID, newest);
  EXPECT_EQ(bid.Data.ItemID, 102);
  ASSERT_TRUE(Chain.TryGetByNumber(8, 1, bid));
  EXPECT_EQ(bid.Data.ItemID, 101);
  EXPECT_FALSE(Chain.TryGetByNumber(8, 2, bid));

  // Pending blocks of cached updates are searched too.
  Chain.SetCachedUpdates(true);
  const int64_t pending = AddBid(8, 2, 104);
  ASSERT_TRUE(Chain.TryGetByNumber(8, 2, bid));
  EXPECT_EQ(bid.ID, pending);
}

}  // namespace
