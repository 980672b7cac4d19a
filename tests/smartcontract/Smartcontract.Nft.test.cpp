/*
 * Exercises the NFT contract through its calls: forging NFTs and their items, moving an item
 * between conditions, bidding, transferring and burning. A test sends a call as a chosen account
 * and gets back the error text, empty when the call passed, then follows block IDs through the
 * chains to see what was written. The path leads from an NFT's state to its last item, and from an
 * item's state to its last owner and condition blocks. Where a refusal must write nothing,
 * snapshots of the data files from before and after the refused calls are compared.
 */
#include "Smartcontract.Nft.h"

#include <gtest/gtest.h>

#include "NftFixture.h"

namespace {

using enum TNftCondition;

class NftContract : public TNftFixture {
 protected:
  // The chain IDs of the master entries written from master block `from` on.
  std::vector<int32_t> MasterChainsFrom(int64_t from) {
    std::vector<int32_t> chains;
    // Count() - 1 is the last block, so a `from` equal to the count gives an empty list.
    for (int64_t i = from; i < Db.MasterChain()->Count(); ++i)
      chains.push_back(Db.MasterChain()->Get(i).Data.ChainID);
    return chains;
  }
};

TEST_F(NftContract, ForgeOfSupplyOneWritesCoauthorsNftItemAndStatesInOrder) {
  // Taken before the forge, so that blocks already in the master chain stay out of the comparison.
  const int64_t firstMaster = Db.MasterChain()->Count();
  const int64_t nftID = ForgeNft(1, 10, {{kSeller, 5}, {kBuyer, 2.5}});
  const int32_t transfers = int32_t(Db.TransferChain()->ID());
  // The data file, the two fees, then the contract's blocks.
  EXPECT_EQ(MasterChainsFrom(firstMaster),
            (std::vector<int32_t>{11, transfers, transfers, 31, 31, 25, 26, 27, 28}));

  const auto nft = Db.NftChain()->Get(nftID);
  EXPECT_EQ(nft.Data.AuthorID, kAuthor);
  EXPECT_EQ(nft.Data.Name.ToString(), "Art");
  // Royalties are stored scaled by 10^10: the 2.5 given for kBuyer becomes 25'000'000'000 below,
  // and the author's 10 becomes 100'000'000'000 here.
  EXPECT_EQ(nft.Data.AuthorRoyalty, TAmount(100'000'000'000));
  // Coauthors form a linked list with the last one given at its head: the NFT points to kBuyer,
  // whose NextBlock leads to kSeller, whose NextBlock of 0 ends the list.
  const auto second = Db.NftCoAuthorsChain()->Get(nft.Data.Coauthors);
  EXPECT_EQ(second.Data.CoauthorID, kBuyer);
  EXPECT_EQ(second.Data.CoauthorRoyalty, TAmount(25'000'000'000));
  const auto first = Db.NftCoAuthorsChain()->Get(second.Data.NextBlock);
  EXPECT_EQ(first.Data.CoauthorID, kSeller);
  EXPECT_EQ(first.Data.NextBlock, 0);
  EXPECT_EQ(first.Data.CoauthorType, TNftCoauthorType::COAUTHOR_AGENT);

  // With a supply of one the forge itself writes the only item, so the newest item block belongs
  // to this NFT.
  const int64_t item = Db.NftItemsChain()->Count() - 1;
  // The state is read with the NFT's own ID, while the item it names is a block of another chain.
  const auto state = Db.NftStateChain()->Get(nftID);
  EXPECT_EQ(state.Data.LastItemBlock, item);
  EXPECT_EQ(state.Data.LastItemNumber, 1u);
  EXPECT_EQ(Db.NftItemsChain()->Get(item).Data.ItemNumber, 1u);
  const auto itemState = ItemState(item);
  EXPECT_EQ(itemState.Data.OwnerID, kAuthor);
  EXPECT_EQ(itemState.Data.ConditionCode, CONDITION_CODE_NONE);
  // The item's state points to its owner and condition blocks, and both must name the item in
  // return.
  EXPECT_EQ(Db.NftOwnerChain()->Get(itemState.Data.LastOwnerBlock).Data.ItemID, item);
  EXPECT_EQ(Db.NftConditionsChain()->Get(itemState.Data.LastConditionBlock).Data.ItemID, item);
}

TEST_F(NftContract, ForgeChargesItemsAndSizeFeesAndForgesNoItemAboveSupplyOne) {
  const TAmount author = Nubxs(kAuthor), platform = Nubxs(kPlatform);
  const int64_t items = Db.NftItemsChain()->Count();
  // Supply 5, royalty 10, no coauthors, no flags and a data file of 3 MiB.
  const int64_t nftID = ForgeNft(5, 10, {}, 0, 3 * 1024 * 1024);
  EXPECT_EQ(Nubxs(kAuthor), author - 17 * kUnit);  // 10 + 4 for the items, 3 for 3 MiB
  // The platform gains exactly what the author pays, so no part of the fee goes elsewhere or gets
  // lost.
  EXPECT_EQ(Nubxs(kPlatform), platform + 17 * kUnit);
  EXPECT_EQ(Db.NftItemsChain()->Count(), items);
  // The item number stays at 0 because items of a larger supply come only with a later ForgeItems.
  EXPECT_EQ(Db.NftStateChain()->Get(nftID).Data.LastItemNumber, 0u);
}

TEST_F(NftContract, ForgeRefusalsWriteNothing) {
  const int64_t file = AddFile(kAuthor, "a.png", 1024, {});
  const int64_t foreign = AddFile(kSeller, "b.png", 1024, {});
  const int64_t used = AddFile(kAuthor, "c.png", 1024, {});
  // This forge must pass: it takes the file, which makes a second NFT on the same file fail with
  // "file already used".
  ASSERT_EQ(Nft(kAuthor, "Forge", ForgeData(used, 1).Format()), "");
  // Starts from valid data for an unused file and changes one field, so that each error can come
  // only from that field.
  const auto with = [&](auto change) {
    TDataNftForge data = ForgeData(file, 1);
    change(data);
    return data.Format();
  };
  const struct {
    std::string Params, Error;
  } cases[] = {
      {with([](TDataNftForge& d) { d.TotalSupply = 0; }), "invalid supply"},
      {with([](TDataNftForge& d) { d.PromoFileID = 999; }), "NFT preview file not exists"},
      {with([](TDataNftForge& d) { d.CoverFileID = 999; }), "NFT cover file not exists"},
      {with([](TDataNftForge& d) { d.DataFileID = 999; }), "NFT data file not exists"},
      {with([&](TDataNftForge& d) { d.DataFileID = foreign; }),
       "NFT data file owner should be same as NFT creator"},
      {with([&](TDataNftForge& d) { d.DataFileID = used; }), "file already used"},
      {with([](TDataNftForge& d) { d.TotalSupply = 2'000'000; }), "insufficient funds"},
  };
  // Taken after the successful forge above, whose blocks would otherwise count as a change. One
  // comparison at the end covers all the refused calls, since anything they wrote would still be
  // there.
  const auto files = DataFiles();
  for (const auto& c : cases) EXPECT_EQ(Nft(kAuthor, "Forge", c.Params), c.Error);
  EXPECT_EQ(Nft(kAuthor, "Mint", ""), "unknown call Mint");
  EXPECT_EQ(DataFiles(), files);
}

TEST_F(NftContract, OnlyTheAuthorForgesItemsUpToTheSupply) {
  const int64_t nftID = ForgeNft(5);
  const auto files = DataFiles();
  EXPECT_EQ(ForgeItems(kSeller, nftID, 1), "not owned");
  EXPECT_EQ(ForgeItems(kAuthor, 999, 1), "wrong nft");
  EXPECT_EQ(DataFiles(), files);

  // Items are numbered from 1, so four items leave the last number at 4 and one place free in the
  // supply of 5.
  ASSERT_EQ(ForgeItems(kAuthor, nftID, 4), "");
  const auto state = Db.NftStateChain()->Get(nftID);
  EXPECT_EQ(state.Data.LastItemNumber, 4u);
  const auto last = Db.NftItemsChain()->Get(state.Data.LastItemBlock);
  EXPECT_EQ(last.Data.ItemNumber, 4u);
  EXPECT_EQ(last.Data.PairsData.ToString(), "k=v");
  // An item's FromBlock names the item forged before it, here number 3 behind number 4.
  EXPECT_EQ(Db.NftItemsChain()->Get(last.Data.FromBlock).Data.ItemNumber, 3u);
  EXPECT_EQ(ItemState(last.ID).Data.OwnerID, kAuthor);

  // The second of three items passes the supply: the first goes too.
  const auto forged = DataFiles();
  EXPECT_EQ(ForgeItems(kAuthor, nftID, 3), "limited supply");
  // Item 5 would have fitted and item 6 not; equal files show that the call is undone as a whole.
  EXPECT_EQ(DataFiles(), forged);
  // A count of zero passes and uses up nothing: the next call still gets the fifth and last item,
  // and only the one after it is refused.
  EXPECT_EQ(ForgeItems(kAuthor, nftID, 0), "");
  EXPECT_EQ(ForgeItems(kAuthor, nftID, 1), "");
  EXPECT_EQ(ForgeItems(kAuthor, nftID, 1), "limited supply");

  // Flag 2: items start available.
  const int64_t open = ForgeNft(3, 10, {}, 2);
  ASSERT_EQ(ForgeItems(kAuthor, open, 1), "");
  EXPECT_EQ(ConditionOf(Db.NftItemsChain()->Count() - 1), CONDITION_CODE_AVAILABLE);
}

TEST_F(NftContract, EveryTransitionWithItsSender) {
  const int64_t nftID = Forge(kAuthor, "Art", AddFile(kAuthor, "t.png", 10, {}), 0, 0);
  // Right is the sender whose call must pass; 0 means that the change is forbidden. The forbidden
  // rows send it as the item's owner or the bid's dealer, so the expected error is about the
  // condition and not about who asks.
  const struct {
    TNftCondition From, To;
    int64_t Right, Wrong;  // Wrong 0: any sender may
    std::string WrongError;
  } cases[] = {
      {CONDITION_CODE_AVAILABLE, CONDITION_CODE_NONE, kAuthor, kDealer, "not owned"},
      {CONDITION_CODE_REQUEST, CONDITION_CODE_NONE, kAuthor, kDealer, "not owned"},
      {CONDITION_CODE_APPROVED, CONDITION_CODE_NONE, kAuthor, kDealer, "not owned"},
      {CONDITION_CODE_SOLD, CONDITION_CODE_NONE, kAuthor, kDealer, "not owned"},
      {CONDITION_CODE_NONE, CONDITION_CODE_AVAILABLE, kBuyer, 0, ""},
      {CONDITION_CODE_REJECTED, CONDITION_CODE_AVAILABLE, kBuyer, 0, ""},
      {CONDITION_CODE_CANCELLED, CONDITION_CODE_AVAILABLE, kBuyer, 0, ""},
      {CONDITION_CODE_REQUEST, CONDITION_CODE_APPROVED, kAuthor, kDealer, "not owned"},
      {CONDITION_CODE_REQUEST, CONDITION_CODE_REJECTED, kAuthor, kDealer, "not owned"},
      {CONDITION_CODE_APPROVED, CONDITION_CODE_REJECTED, kAuthor, kDealer, "not owned"},
      {CONDITION_CODE_APPROVED, CONDITION_CODE_SALE, kDealer, kAuthor, "not dealer owned"},
      {CONDITION_CODE_APPROVED, CONDITION_CODE_CANCELLED, kDealer, kAuthor, "not dealer owned"},
      {CONDITION_CODE_SALE, CONDITION_CODE_CANCELLED, kDealer, kAuthor, "not dealer owned"},
      // REQUEST comes only with a bid, SOLD only with a settled sale.
      {CONDITION_CODE_AVAILABLE, CONDITION_CODE_REQUEST, 0, kAuthor, "wrong condition"},
      {CONDITION_CODE_SALE, CONDITION_CODE_SOLD, 0, kDealer, "wrong condition"},
      {CONDITION_CODE_APPROVED, CONDITION_CODE_SOLD, 0, kAuthor, "wrong condition"},
      {CONDITION_CODE_AVAILABLE, TNftCondition(8), 0, kAuthor, "wrong condition"},
      {CONDITION_CODE_AVAILABLE, CONDITION_CODE_APPROVED, 0, kAuthor, "wrong condition"},
      {CONDITION_CODE_SALE, CONDITION_CODE_SALE, 0, kDealer, "already set condition"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.From)) + " -> " + std::to_string(int(c.To)));
    // Each case gets an item and a bid of its own, so no case starts from what an earlier one left
    // behind.
    const int64_t item = ForgeItem(nftID, kAuthor);
    const int64_t bid = AddBid(item, kDealer, 1);
    // Puts the item into the starting condition with the bid attached and keeps that condition
    // block's ID, which the next condition must name as its FromBlock.
    const int64_t from = ChangeCondition(item, c.From, bid);
    // The wrong sender goes first, while the item is still in its starting condition; after the
    // right sender's call the refusal would be tested from another one.
    if (c.Wrong != 0) {
      const auto files = DataFiles();
      EXPECT_EQ(SetCondition(c.Wrong, item, c.To), c.WrongError);
      EXPECT_EQ(DataFiles(), files);
    }
    if (c.Right == 0) continue;
    ASSERT_EQ(SetCondition(c.Right, item, c.To), "");
    const auto state = ItemState(item);
    EXPECT_EQ(state.Data.ConditionCode, c.To);
    const auto condition = Db.NftConditionsChain()->Get(state.Data.LastConditionBlock);
    EXPECT_EQ(condition.Data.ItemID, item);
    EXPECT_EQ(condition.Data.FromBlock, from);
    // A bid lives on through APPROVED, SALE, REJECTED and CANCELLED, and is dropped when the item
    // returns to NONE or AVAILABLE. REQUEST to APPROVED keeps the bid's ID, for example, while
    // REQUEST to NONE stores 0.
    const bool bidEnds = c.To == CONDITION_CODE_NONE || c.To == CONDITION_CODE_AVAILABLE;
    EXPECT_EQ(condition.Data.BidID, bidEnds ? 0 : bid);
  }
}

TEST_F(NftContract, ABidTakesAnAvailableItemToRequest) {
  // Flag 2 makes the item start as AVAILABLE, the condition this bid is made in. The supply of 2
  // keeps the forge from writing an item itself.
  const int64_t nftID = ForgeNft(2, 10, {}, 2);
  ASSERT_EQ(ForgeItems(kAuthor, nftID, 1), "");
  const int64_t item = Db.NftItemsChain()->Count() - 1;
  ASSERT_EQ(Bid(kDealer, item, 10), "");
  const auto state = ItemState(item);
  EXPECT_EQ(state.Data.ConditionCode, CONDITION_CODE_REQUEST);
  // The item's state does not hold the bid directly: its last condition block carries the bid's
  // ID.
  const auto bid =
      Db.NftBidsChain()->Get(Db.NftConditionsChain()->Get(state.Data.LastConditionBlock).Data.BidID);
  EXPECT_EQ(bid.Data.ItemID, item);
  EXPECT_EQ(bid.Data.DealerID, kDealer);
  EXPECT_EQ(bid.Data.BidNumber, 7u);
  EXPECT_EQ(bid.Data.Symbol.ToString(), "NUBX");
  EXPECT_EQ(bid.Data.MinPrice, TAmount(1'000'000'000'000));
  EXPECT_EQ(bid.Data.DealerBonus, TAmount(100'000'000'000));
  EXPECT_EQ(bid.Data.Ref.ToString(), "https://example.com/lot/7");

  const auto files = DataFiles();
  // The first bid moved the item to REQUEST, so the very same bid is now refused.
  EXPECT_EQ(Bid(kDealer, item, 10), "condition forbidden");
  EXPECT_EQ(Bid(kDealer, 999, 10), "wrong nft item");
  EXPECT_EQ(DataFiles(), files);
}

TEST_F(NftContract, TransferAndBurnOnlyOutsideASale) {
  // Three items of one NFT stand for the cases: one in SALE with a bid, one in SOLD, and one left
  // in the condition it was forged in.
  const int64_t nftID = Forge(kAuthor, "Art", AddFile(kAuthor, "t.png", 10, {}), 0, 0);
  const int64_t onSale = ForgeItem(nftID, kAuthor);
  ChangeCondition(onSale, CONDITION_CODE_SALE, AddBid(onSale, kDealer, 1));
  const int64_t sold = ForgeItem(nftID, kAuthor);
  const int64_t soldCondition = ChangeCondition(sold, CONDITION_CODE_SOLD, 0);
  const int64_t plain = ForgeItem(nftID, kAuthor);

  const auto files = DataFiles();
  EXPECT_EQ(TransferItem(kAuthor, onSale, kBuyer), "condition forbidden");
  EXPECT_EQ(Nft(kAuthor, "Burn", TDataNftBurn{onSale}.Format()), "condition forbidden");
  // The receiver cannot fetch a sold item; its present owner has to send it.
  EXPECT_EQ(TransferItem(kBuyer, sold, kBuyer), "not owned");
  EXPECT_EQ(TransferItem(kAuthor, sold, 999), "unknown account");
  EXPECT_EQ(TransferItem(kAuthor, 999, kBuyer), "wrong nft item");
  EXPECT_EQ(DataFiles(), files);

  // A sold item goes back to NONE with its new owner.
  ASSERT_EQ(TransferItem(kAuthor, sold, kBuyer), "");
  auto state = ItemState(sold);
  EXPECT_EQ(state.Data.OwnerID, kBuyer);
  EXPECT_EQ(state.Data.ConditionCode, CONDITION_CODE_NONE);
  // The return to NONE is a new condition block linked to the SOLD one, so the item's history
  // stays readable.
  const auto none = Db.NftConditionsChain()->Get(state.Data.LastConditionBlock);
  EXPECT_EQ(none.Data.FromBlock, soldCondition);
  const auto owner = Db.NftOwnerChain()->Get(state.Data.LastOwnerBlock);
  EXPECT_EQ(owner.Data.OwnerID, kBuyer);
  // The former owner stays reachable through the new owner block's FromBlock.
  EXPECT_EQ(Db.NftOwnerChain()->Get(owner.Data.FromBlock).Data.OwnerID, kAuthor);

  // An item in NONE gets no condition block; a burnt one has no owner.
  const int64_t conditions = Db.NftConditionsChain()->Count();
  ASSERT_EQ(Nft(kAuthor, "Burn", TDataNftBurn{plain}.Format()), "");
  EXPECT_EQ(Db.NftConditionsChain()->Count(), conditions);
  EXPECT_EQ(ItemState(plain).Data.OwnerID, 0);
  // The burnt item still has its state, with owner 0, so a second burn fails on ownership and not
  // with "wrong nft item".
  EXPECT_EQ(Nft(kAuthor, "Burn", TDataNftBurn{plain}.Format()), "not owned");
}

}  // namespace
