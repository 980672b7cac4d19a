#pragma once
// The NFT contract tests' chain database: the token fixture's six accounts with
// 1,000 "NUBX" (8 decimals) each, the payment contract and account 4's
// marketplace "system://marketplace/art". Account 2 authors, 4 deals, 5 buys
// and 6 sells; "NFT" requests are sent signed in one line.

#include <string>
#include <vector>

#include "Smartcontract.Nft.Payments.h"
#include "Smartcontract.System.Payment.Types.h"
#include "TokenFixture.h"
#include "Transaction.Types.Nft.h"

class TNftFixture : public TTokenFixture {
 protected:
  static constexpr int64_t kAuthor = 2, kDealer = 4, kBuyer = 5, kSeller = 6;
  static constexpr TAmount kUnit = 100'000'000;

  TNftFixture() {
    Nubx = CreateToken(kAdministrator, "NUBX", "nubx", 0, 8, 0);
    for (int64_t account = 1; account <= kAccounts; ++account) Fund(account, Nubx, 1000 * kUnit);
    Payments = AddContract(kAdministrator, "system://payments");
    Market = AddContract(kDealer, "system://marketplace/art");
  }

  std::string Nft(int64_t sender, const std::string& method, const std::string& params) {
    return CallContract(sender, "NFT", method, params);
  }

  static TDataNftForge ForgeData(int64_t dataFileID, uint64_t supply, long double royalty = 10,
                                 const std::vector<TDataNftCoauthor>& coauthors = {}, uint8_t flags = 0) {
    TDataNftForge data;
    data.Name = "Art";
    data.Description = "a work";
    data.DataFileID = dataFileID;
    data.AuthorRoyalty = royalty;
    data.Coauthors.Coauthors = coauthors;
    data.TotalSupply = supply;
    data.Flags = flags;
    return data;
  }
  // Account 2 forges an NFT on a new file of its own; the NFT's ID.
  int64_t ForgeNft(uint64_t supply, long double royalty = 10,
                   const std::vector<TDataNftCoauthor>& coauthors = {}, uint8_t flags = 0,
                   int64_t fileSize = 1024) {
    const int64_t file = AddFile(kAuthor, "art.png", fileSize, {});
    EXPECT_EQ(Nft(kAuthor, "Forge", ForgeData(file, supply, royalty, coauthors, flags).Format()), "");
    return Db.NftChain()->Count() - 1;
  }
  std::string ForgeItems(int64_t sender, int64_t nftID, uint64_t amount) {
    TDataNftForgeItem data;
    data.NftID = nftID;
    data.Amount = amount;
    data.Pairs = "k=v";
    return Nft(sender, "ForgeItem", data.Format());
  }
  std::string SetCondition(int64_t sender, int64_t itemID, TNftCondition code) {
    TDataNftState data;
    data.ItemID = itemID;
    data.State = uint8_t(code);
    return Nft(sender, "SetCondition", data.Format());
  }
  std::string Bid(int64_t dealer, int64_t itemID, long double bonus) {
    TDataNftBid data;
    data.ItemID = itemID;
    data.Number = 7;
    data.Currency = "NUBX";
    data.PriceMin = 100;
    data.Bonus = bonus;
    data.AuctionPeriod = "7d";
    data.Ref = "https://example.com/lot/7";
    return Nft(dealer, "AddBid", data.Format());
  }
  std::string TransferItem(int64_t sender, int64_t itemID, int64_t toAccountID) {
    TDataNftTransfer data;
    data.ItemID = itemID;
    data.ToAccountID = toAccountID;
    return Nft(sender, "Transfer", data.Format());
  }

  // An item of a new NFT of supply 1, given by its author to account 6, which
  // approves account 4's bid, which puts it on sale: the life of an item on
  // the market through signed requests. The item's ID.
  int64_t ItemOnSale(long double royalty, long double bonus,
                     const std::vector<TDataNftCoauthor>& coauthors = {}) {
    ForgeNft(1, royalty, coauthors);
    const int64_t item = Db.NftItemsChain()->Count() - 1;
    EXPECT_EQ(TransferItem(kAuthor, item, kSeller), "");
    EXPECT_EQ(SetCondition(kSeller, item, TNftCondition::CONDITION_CODE_AVAILABLE), "");
    EXPECT_EQ(Bid(kDealer, item, bonus), "");
    EXPECT_EQ(SetCondition(kSeller, item, TNftCondition::CONDITION_CODE_APPROVED), "");
    EXPECT_EQ(SetCondition(kDealer, item, TNftCondition::CONDITION_CODE_SALE), "");
    return item;
  }

  TNftItemsStateChain::TBlock ItemState(int64_t itemID) { return Db.NftItemsStateChain()->Get(itemID); }
  TNftCondition ConditionOf(int64_t itemID) { return ItemState(itemID).Data.ConditionCode; }
  TAmount Nubxs(int64_t accountID) { return BalanceOf(accountID, Nubx); }

  // The marketplace's "Buy" of `itemID` sent by `sender`.
  std::string Buy(int64_t sender, int64_t itemID, int64_t toClientID, int64_t ownerID, long double amount,
                  int64_t market = 0, const std::string& currency = "nubx") {
    TDataNftBuy data;
    data.Identity = "sale-1";
    data.ContractID = int32_t(market == 0 ? Market : market);
    data.Invoice = 12;
    data.ItemID = int32_t(itemID);
    data.ToClientID = int32_t(toClientID);
    data.OwnerID = int32_t(ownerID);
    data.Currency = currency;
    data.Amount = amount;
    return Nft(sender, "Buy", data.Format());
  }
  std::string CreatePayment(int64_t sender, int64_t itemID, int64_t toClientID, long double amount,
                            int64_t market = 0, const std::string& currency = "NUBX") {
    TDataNftPayment data;
    data.Identity = "order-1";
    data.ContractID = int32_t(market == 0 ? Market : market);
    data.Invoice = 13;
    data.ItemID = int32_t(itemID);
    data.ToClientID = int32_t(toClientID);
    data.Currency = currency;
    data.Amount = amount;
    return Nft(sender, "CreatePayment", data.Format());
  }
  int64_t LastResult() { return Db.ContractsResultChain()->Count() - 1; }
  TPaymentData PaymentOf(int64_t resultID) {
    return ReadResult<TPaymentData>(Db.ContractsResultChain()->Get(resultID).Data.ResultData,
                                    RESULT_TYPE_PAYMENT);
  }
  // `payer` pays invoice `invoiceID`; the failure of the request, "" when it ran.
  std::string Pay(int64_t payer, int64_t invoiceID) {
    return ErrorOf(As(payer, Key(0))
                       .GetRequestDoContract(int32_t(payer), "pay", Payments, "DoPayment",
                                             JoinParams({std::to_string(invoiceID), "1"})));
  }

  int64_t Nubx = 0, Payments = 0, Market = 0;
};
