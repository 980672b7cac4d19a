/*
 * Checks the NFT requests of Core against a ledger in which Dave's items stand in different
 * conditions. A test wraps a builder in a lambda and gives ExpectChecks a table of calls with the
 * message expected, an empty one standing for an accepted call. What is accepted depends on the
 * ledger as much as on the arguments: on the item's owner, its condition, the bid named by that
 * condition and the sender's marketplace. Accepted requests are then parsed back to check the
 * fields that Core filled in.
 */
#include "BuilderFixture.h"
#include "Transaction.Types.Nft.h"

namespace {

using enum TNftCondition;

// Bob's NFT "Art" (5 items at most) has items of Dave's in several conditions;
// Carol and Bob run marketplaces, and Carol placed the bids of the items on the market.
class TNftBuildersTest : public TBuilderFixture {
 protected:
  // The NFT comes first because the items are made from its ID. Fresh gets no condition change, so
  // it stays at CONDITION_CODE_NONE, and Available names no bid.
  TNftBuildersTest() {
    Nft = Forge(History.Bob, "Art", 10, 11, 12);
    CarolMarket = AddContract(History.Carol, "system://marketplace/carol");
    AddContract(History.Bob, "system://marketplace/bob");
    Fresh = ForgeItem(Nft, Dave);
    Available = ItemIn(CONDITION_CODE_AVAILABLE, 0);
    Approved = ItemIn(CONDITION_CODE_APPROVED, History.Carol);
    OnSale = ItemIn(CONDITION_CODE_SALE, History.Carol);
    OnBobsSale = ItemIn(CONDITION_CODE_SALE, History.Bob);
  }
  // An item of Dave's in `code`, for a new bid of `dealerID` when not 0.
  int64_t ItemIn(TNftCondition code, int64_t dealerID) {
    const int64_t item = ForgeItem(Nft, Dave);
    // The item's own ID serves as the number of its bid, so a test can name a number already taken
    // by naming the item. The bid is made first, because the condition record has to refer to it.
    ChangeCondition(item, code, dealerID != 0 ? AddBid(item, dealerID, uint64_t(item)) : 0);
    return item;
  }
  // These four narrow the account numbers in one place, which keeps casts out of the tables below.
  int32_t Alice() const { return int32_t(History.Alice); }
  int32_t Bob() const { return int32_t(History.Bob); }
  int32_t Carol() const { return int32_t(History.Carol); }
  int32_t Me() const { return int32_t(Dave); }

  // Just Carol's contract is remembered, since the payloads are compared with it; Bob's needs only
  // to exist.
  int64_t Nft = 0, CarolMarket = 0;
  // Items are named after the condition they have when a test starts. OnSale stands under a bid of
  // Carol's and OnBobsSale under one of Bob's, which is what tells a market's own bid from a
  // foreign one.
  int64_t Fresh = 0, Available = 0, Approved = 0, OnSale = 0, OnBobsSale = 0;
};

}  // namespace

TEST_F(TNftBuildersTest, ForgeChecksAndFlags) {
  // Builds a forge call with one co-author, account 7. The default gives one royalty to match; an
  // empty list leaves the account without its share.
  const auto forge = [this](const std::string& name, long double royalty, int64_t dataFile,
                            std::vector<long double> coauthorRoyalties = {1.5L}) {
    return [=, this] {
      return Core->GetRequestNftForge(Me(), name, "About", "uri", "secret", true, false, true, royalty, {7},
                                      coauthorRoyalties, 3, "k=v", dataFile, 0, 5);
    };
  };
  // The two royalty limits are tried closely: 98 and 0 pass, 98.5 and -1 do not. The row with 98.5
  // also lacks a file, which shows that the royalty is checked before the file.
  ExpectChecks({
      {"blank name", forge(" ", 99, 0), "empty name"},
      {"royalty", forge("Art", 98.5L, 0), "wrong author royalty"},
      {"negative royalty", forge("Art", -1, 1), "wrong author royalty"},
      {"no file", forge("Art", 98, 0), "wrong file"},
      {"co-authors unpaired", forge("Art", 98, 1, {}), "wrong coauthors parameters"},
      {"valid", forge("Art", 0, 1), ""},
  });
  const TRequest request = RequestOf(forge("Art", 98, 1)());
  EXPECT_EQ(request.Contract + "." + request.Method, "NFT.Forge");
  EXPECT_EQ(request.UserRandomKey, "*");
  const TDataNftForge payload = TDataNftForge::Parse(request.Params);
  // The three booleans are true, false, true. The first counts 1 and the third 4, while the second
  // is off and adds nothing.
  EXPECT_EQ(payload.Flags, 1 + 4);
  EXPECT_EQ(payload.DataURI, "uri");
  EXPECT_EQ(payload.TotalSupply, 3u);
  // Must hold before element 0 is read below.
  ASSERT_EQ(payload.Coauthors.Coauthors.size(), 1u);
  EXPECT_EQ(payload.Coauthors.Coauthors[0].AccountID, 7);
  EXPECT_EQ(payload.CoverFileID, 5);
}

TEST_F(TNftBuildersTest, ItemChecksInOrder) {
  const auto burn = [this](int32_t accountID, int64_t item) {
    return [=, this] { return Core->GetRequestNftBurn(accountID, int32_t(item)); };
  };
  const auto give = [this](int32_t accountID, int64_t item, int32_t to) {
    return [=, this] { return Core->GetRequestNftTransfer(accountID, int32_t(item), to); };
  };
  // Turns Fresh into a rejected item, so one item serves the ownership rows and the row that gives
  // a rejected item away.
  ChangeCondition(Fresh, CONDITION_CODE_REJECTED, 0);
  // The order of the transfer checks is item, recipient, ownership, then recipient against owner.
  // Bob giving Dave's item to Dave is therefore "not owned", and "owned" appears when Dave himself
  // does so. Approved items and items on sale cannot be given away; rejected and available ones
  // can.
  ExpectChecks({
      {"burn nothing", burn(Bob(), 0), "wrong nft"},
      {"burn another's", burn(Bob(), Fresh), "not owned"},
      {"burn", burn(Me(), Fresh), ""},
      {"give nothing", give(Bob(), 0, 0), "wrong nft item"},
      {"give to nobody", give(Bob(), Fresh, 0), "wrong account"},
      {"give another's", give(Bob(), Fresh, Me()), "not owned"},
      {"give to oneself", give(Me(), Fresh, Me()), "owned"},
      {"give what is approved", give(Me(), Approved, Bob()), "condition forbidden"},
      {"give what is on sale", give(Me(), OnSale, Bob()), "condition forbidden"},
      {"give a rejected item", give(Me(), Fresh, Bob()), ""},
      {"give an available item", give(Me(), Available, Bob()), ""},
  });
  // The parameters name the item and the recipient but not the giver.
  EXPECT_EQ(ParamsOf(give(Me(), Fresh, Bob())()), std::to_string(Fresh) + "\x01" + std::to_string(Bob()));
}

TEST_F(TNftBuildersTest, ForgingItemsStopsAtTheSupply) {
  // Four items of five were made.
  const int64_t small = Forge(History.Bob, "Small", 20, 0, 0);
  // Written straight to the ledger by the fixture, not through the builder under test.
  for (int i = 0; i < 4; ++i) ForgeItem(small, History.Bob);
  const auto forgeItem = [this, small](uint64_t amount) {
    return [=, this] { return Core->GetRequestNftForgeItem(Me(), small, amount, "k=v"); };
  };
  // With four of five items made, there is room for one. The last row guards against overflow: in
  // 64 bits 4 + UINT64_MAX wraps round to 3, which is below 5, so a plain sum would let it pass.
  ExpectChecks({
      {"no items", forgeItem(0), "invalid amount"},
      {"the last one", forgeItem(1), ""},
      {"one too many", forgeItem(2), "limited supply"},
      {"past every number", forgeItem(UINT64_MAX), "limited supply"},
  });
  // The separator at the end leaves an empty last field after "k=v".
  EXPECT_EQ(ParamsOf(forgeItem(1)()), std::to_string(small) +
                                          "\x01"
                                          "1\x01k=v\x01");
  // An NFT whose supply is used up takes no more.
  ForgeItem(small, History.Bob);
  // The same call was accepted above with four items made. It is refused now because the closure
  // reads the ledger anew when it runs.
  EXPECT_EQ(MessageOf(forgeItem(1)), "limited supply");
}

TEST_F(TNftBuildersTest, BidsComeFromMarketplacesForAvailableItems) {
  // The price comes last with a default, so that rows about items and numbers can leave it out.
  const auto bid = [this](int32_t accountID, int64_t item, int64_t number, long double priceMin = 10) {
    return [=, this] {
      return Core->GetRequestNftAddBid(accountID, int32_t(item), number, "NUBX", priceMin, 2, "7d", "ref");
    };
  };
  // The number Approved is that of Carol's bid on that item, so Carol cannot use it again, even
  // for another item, whereas Bob can: numbers are unique within one marketplace. The lowest price
  // accepted is 1e-10; 9e-11 lies below it and counts as 0.
  ExpectChecks({
      {"no item", bid(Me(), 0, 1), "wrong nft item"},
      {"no marketplace", bid(Me(), Available, 1), "market contract not found"},
      {"not available", bid(Carol(), Fresh, 1), "condition forbidden"},
      {"number taken", bid(Carol(), Available, Approved), "duplicate bid number"},
      {"number taken by another market", bid(Bob(), Available, Approved), ""},
      {"new number", bid(Carol(), Available, 99), ""},
      {"smallest price", bid(Carol(), Available, 99, 1e-10L), ""},
      {"price written as 0", bid(Carol(), Available, 99, 9e-11L), "wrong PriceMin"},
      {"no price", bid(Carol(), Available, 99, 0), "wrong PriceMin"},
      {"negative price", bid(Carol(), Available, 99, -1), "wrong PriceMin"},
  });
  const TDataNftBid payload = TDataNftBid::Parse(ParamsOf(bid(Carol(), Available, 99)()));
  EXPECT_EQ(payload.Number, 99);
  // The builder takes no start of the auction, so the field stays 0.
  EXPECT_EQ(payload.AuctionStart.Data, 0);
  EXPECT_EQ(payload.Ref, "ref");
}

TEST_F(TNftBuildersTest, ConditionChangesFollowTheMarketRules) {
  const int64_t odd = ForgeItem(Nft, Dave);
  // Code 9 stands for a condition that the rules do not know; the last row of the table shows that
  // a change away from it is let through, even for Bob, who does not own the item.
  ChangeCondition(odd, TNftCondition(9), 0);
  const auto set = [this](int32_t accountID, int64_t item, TNftCondition code) {
    return [=, this] { return Core->GetRequestNftSetState(accountID, item, uint8_t(code)); };
  };
  // Rows go from the item's present condition to the one asked for. Making a fresh item available
  // is open to anyone, while withdrawing and rejecting need the owner. Sale and sold need a
  // marketplace, and for a sale it must be the one whose bid the item names, so Bob is an "invalid
  // dealer" for Carol's bid. A request cannot be set this way: it comes about by sending a bid.
  ExpectChecks({
      {"same condition", set(Me(), Fresh, CONDITION_CODE_NONE), "already nft condition"},
      {"none to sale", set(Me(), Fresh, CONDITION_CODE_SALE), "forbidden condition"},
      {"none to available by anyone", set(Bob(), Fresh, CONDITION_CODE_AVAILABLE), ""},
      {"withdraw another's", set(Bob(), Available, CONDITION_CODE_NONE), "not owned"},
      {"withdraw", set(Me(), Available, CONDITION_CODE_NONE), ""},
      {"request", set(Me(), Available, CONDITION_CODE_REQUEST), "send bid"},
      {"approved to available", set(Me(), Approved, CONDITION_CODE_AVAILABLE), "forbidden condition"},
      {"reject another's", set(Bob(), Approved, CONDITION_CODE_REJECTED), "not owned"},
      {"reject", set(Me(), Approved, CONDITION_CODE_REJECTED), ""},
      {"sale by no marketplace", set(Me(), Approved, CONDITION_CODE_SALE), "market contract not found"},
      {"sale by another marketplace", set(Bob(), Approved, CONDITION_CODE_SALE), "invalid dealer"},
      {"sale", set(Carol(), Approved, CONDITION_CODE_SALE), ""},
      {"sold", set(Carol(), OnSale, CONDITION_CODE_SOLD), ""},
      {"sale back to approved", set(Carol(), OnSale, CONDITION_CODE_APPROVED), "forbidden condition"},
      {"unknown condition to any", set(Bob(), odd, CONDITION_CODE_AVAILABLE), ""},
  });
  // A sale needs the bid that the condition record names.
  ChangeCondition(Approved, CONDITION_CODE_REQUEST, 0);
  ChangeCondition(Approved, CONDITION_CODE_APPROVED, 0);
  // The new records name bid 0 in place of Carol's bid from the constructor. Carol has a
  // marketplace and was the dealer, so what is refused here is the missing bid.
  EXPECT_EQ(MessageOf(set(Carol(), Approved, CONDITION_CODE_CANCELLED)), "invalid bid");
  // The condition travels as its number, and CONDITION_CODE_SOLD is 6.
  EXPECT_EQ(ParamsOf(set(Carol(), OnSale, CONDITION_CODE_SOLD)()), std::to_string(OnSale) +
                                                                       "\x01"
                                                                       "6");
}

TEST_F(TNftBuildersTest, PurchasesAndPaymentsChecksInOrder) {
  const std::string aliceAddress = "AliceAddress0000000000000000000A";
  // The buyer is given either as an address, with 0 for the account, or as an account, with an
  // empty address. The owner is what the caller claims and may differ from the ledger.
  const auto buy = [this](int32_t market, int64_t item, const std::string& addressTo, int64_t to,
                          int64_t owner, const std::string& currency) {
    return
        [=, this] { return Core->GetRequestNftBuy(market, 5, item, addressTo, to, "", owner, currency, 12); };
  };
  // A payment takes no owner, and item 0 means that it is for no particular item.
  const auto pay = [this](int32_t market, int64_t item, const std::string& addressTo, int64_t to,
                          const std::string& currency) {
    return [=, this] { return Core->GetRequestNftAddPayment(market, 5, item, addressTo, to, currency, 12); };
  };
  // Three rows look alike but test different pairs. "owned account" compares the buyer with the
  // owner given, here Alice twice. "pay owner" compares the buyer with the owner in the ledger:
  // Dave buys his own item although Bob is named. "market account" refuses Carol's market as the
  // owner. For item 0 the condition, bid and currency are not looked at, so even the currency
  // "anything" passes; with an item, the currency must match its bid, whatever the case of the
  // letters.
  ExpectChecks({
      {"unknown buyer", buy(Carol(), OnSale, "Nowhere", 0, Me(), "NUBX"), "unknown account to"},
      {"seller buys", buy(Carol(), OnSale, aliceAddress, 0, Alice(), "NUBX"), "owned account"},
      {"no marketplace", buy(Me(), OnSale, aliceAddress, 0, Me(), "NUBX"), "market contract not found"},
      {"owner pays", buy(Carol(), OnSale, "", Me(), Bob(), "NUBX"), "pay owner"},
      {"not on sale", buy(Carol(), Available, "", Alice(), Me(), "NUBX"), "forbidden condition"},
      {"market sells", buy(Carol(), OnSale, "", Alice(), Carol(), "NUBX"), "market account"},
      {"another market's bid", buy(Carol(), OnBobsSale, "", Alice(), Me(), "NUBX"), "foreign bid"},
      {"currency", buy(Carol(), OnSale, "", Alice(), Me(), "USDT"), "different currencies"},
      {"currency in other case", buy(Carol(), OnSale, aliceAddress, 0, Me(), "nubx"), ""},
      {"pay unknown", pay(Carol(), 0, "Nowhere", 0, "NUBX"), "unknown account to"},
      {"pay to no marketplace", pay(Me(), 0, aliceAddress, 0, "NUBX"), "market contract not found"},
      {"pay for nothing in particular", pay(Carol(), 0, aliceAddress, 0, "anything"), ""},
      {"owner pays for the item", pay(Carol(), OnSale, "", Me(), "NUBX"), "pay owner"},
      {"pay for an item not on sale", pay(Carol(), Approved, "", Alice(), "NUBX"), "forbidden condition"},
      {"pay another market's bid", pay(Carol(), OnBobsSale, "", Alice(), "NUBX"), "foreign bid"},
      {"pay in another currency", pay(Carol(), OnSale, "", Alice(), "USDT"), "different currencies"},
      {"pay for the item", pay(Carol(), OnSale, "", Alice(), "NUBX"), ""},
  });
  const TDataNftBuy bought =
      TDataNftBuy::Parse(ParamsOf(buy(Carol(), OnSale, aliceAddress, 0, Me(), "nubx")()));
  // Core makes the identity itself, so just its length is known here; the last check shows that a
  // second request gets another one.
  EXPECT_EQ(bought.Identity.size(), 32u);
  // The caller passes the market's account, and Core finds the contract that belongs to it.
  EXPECT_EQ(bought.ContractID, CarolMarket);
  EXPECT_EQ(bought.Invoice, 5);
  EXPECT_EQ(bought.ItemID, OnSale);
  // The call gave an address and account 0, so this number was looked up from the address.
  EXPECT_EQ(bought.ToClientID, Alice());
  EXPECT_EQ(bought.OwnerID, Me());
  const TDataNftPayment paid = TDataNftPayment::Parse(ParamsOf(pay(Carol(), 0, aliceAddress, 0, "USDT")()));
  EXPECT_EQ(paid.ContractID, CarolMarket);
  EXPECT_EQ(paid.ItemID, 0);
  EXPECT_EQ(paid.ToClientID, Alice());
  EXPECT_NE(paid.Identity, bought.Identity);
}
