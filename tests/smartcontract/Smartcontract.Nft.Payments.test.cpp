#include "Smartcontract.Nft.Payments.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Blockchain.Payments.h"
#include "NftFixture.h"
#include "Transaction.Core.h"
#include "Transaction.Types.Storage.h"

namespace {

using enum TNftCondition;

class NftMarket : public TNftFixture {
 protected:
  static constexpr int64_t kCoauthor = 1;
  static constexpr int64_t kShareholders[] = {kCoauthor, kAuthor, kPlatform, kDealer, kBuyer, kSeller};

  std::vector<TAmount> Balances() {
    std::vector<TAmount> balances;
    for (const int64_t account : kShareholders) balances.push_back(Nubxs(account));
    return balances;
  }
  TAmount Sum(const std::vector<TAmount>& balances) {
    TAmount sum = 0;
    for (const TAmount balance : balances) sum += balance;
    return sum;
  }
  uint8_t LastStatus() { return PaymentOf(LastResult()).Status; }
  // Pads the condition and result chains until the sale that the next
  // ItemOnSale makes (condition Count + 4: forge, available, bid, approval,
  // sale) gets the index of result LastResult() + `offset`.
  void LineUpNextSale(int64_t offset) {
    const int64_t pad = ForgeItem(Forge(kAuthor, "Pad", AddFile(kAuthor, "p.png", 10, {}), 0, 0), kAuthor);
    while (Db.NftConditionsChain()->Count() + 4 != LastResult() + offset) {
      if (Db.NftConditionsChain()->Count() + 4 < LastResult() + offset)
        ChangeCondition(pad, CONDITION_CODE_NONE, 0);
      else
        ASSERT_EQ(CreatePayment(kDealer, 0, kBuyer, 5), "");
    }
  }
};

TEST_F(NftMarket, ASettledSaleSplitsThePriceAndHandsTheItemToItsBuyer) {
  const struct {
    const char* Name;
    long double Coauthor;     // percent, 0 for none
    int64_t Payer, NewOwner;  // Buy's ToClientID and OwnerID
    // Balance changes in NUBX of accounts 1 (the co-author), 2, 3, 4, 5 and 6.
    long double Changes[6];
  } cases[] = {
      {"a buyer pays", 0, kBuyer, 0, {0, 10, 1, 10, -110, 89}},
      {"with a co-author", 5, kBuyer, 0, {5, 10, 1, 10, -110, 84}},
      {"the dealer buys for its client", 0, kDealer, kBuyer, {0, 10, 1, -100, 0, 89}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<TAmount> start = Balances();
    std::vector<TDataNftCoauthor> coauthors;
    if (c.Coauthor != 0) coauthors.push_back({kCoauthor, c.Coauthor});
    const int64_t item = ItemOnSale(10, 10, coauthors);
    const int64_t sale = ItemState(item).Data.LastConditionBlock;
    const std::vector<TAmount> before = Balances();
    const int64_t payments = Db.PaymentsChain()->Count();

    ASSERT_EQ(Buy(kDealer, item, c.Payer, c.NewOwner, 110), "");
    const int64_t invoice = c.Payer == kDealer ? LastResult() - 1 : LastResult();
    const TPaymentData data = PaymentOf(invoice);
    EXPECT_EQ(data.Link, sale);
    EXPECT_EQ(data.ContractID, Market);
    EXPECT_EQ(data.Currency.ToString(), "NUBX");
    if (c.Payer != kDealer) {
      ASSERT_EQ(Pay(c.Payer, invoice), "");
    }
    EXPECT_EQ(LastStatus(), PAYMENT_PAID);

    const std::vector<TAmount> after = Balances();
    for (size_t i = 0; i < after.size(); ++i)
      EXPECT_EQ((long double)after[i] - (long double)before[i], c.Changes[i] * kUnit)
          << "account " << kShareholders[i];
    // Fees went to account 3, shares between the accounts: nothing was made or lost.
    EXPECT_EQ(Sum(after), Sum(start));

    const auto state = ItemState(item);
    EXPECT_EQ(state.Data.OwnerID, c.Payer == kDealer ? c.NewOwner : c.Payer);
    EXPECT_EQ(state.Data.ConditionCode, CONDITION_CODE_SOLD);
    const auto sold = Db.NftConditionsChain()->Get(state.Data.LastConditionBlock);
    EXPECT_EQ(sold.Data.FromBlock, sale);
    EXPECT_EQ(sold.Data.BidID, Db.NftConditionsChain()->Get(sale).Data.BidID);

    // One record per share moved; the purposes in the order paid.
    std::vector<TNftPurpose> purposes;
    for (int64_t i = payments; i < Db.PaymentsChain()->Count(); ++i) {
      const auto record = Db.PaymentsChain()->Get(i);
      EXPECT_EQ(record.Data.Payment, invoice);
      EXPECT_NE(Db.TransferChain()->Get(record.Data.Transfer).Data.Delta, 0u);
      purposes.push_back(record.Data.Purpose);
    }
    std::vector<TNftPurpose> expected;
    if (c.Coauthor != 0) expected.push_back(TNftPurpose::PURPOSE_COAUTHOR);
    expected.insert(expected.end(), {TNftPurpose::PURPOSE_AUTHOR, TNftPurpose::PURPOSE_BLOCKCHAIN});
    if (c.Payer != kDealer) expected.push_back(TNftPurpose::PURPOSE_MARKETPLACE);
    expected.push_back(TNftPurpose::PURPOSE_OWNER);
    EXPECT_EQ(purposes, expected);
  }
}

TEST_F(NftMarket, AnInvoiceIsPaidWhenItsSaleHasTheIndexOfAnotherInvoice) {
  ASSERT_EQ(CreatePayment(kDealer, 0, kBuyer, 5), "");
  LineUpNextSale(0);
  const int64_t earlier = LastResult();
  const int64_t item = ItemOnSale(10, 10);
  ASSERT_EQ(ItemState(item).Data.LastConditionBlock, earlier);
  ASSERT_EQ(Buy(kDealer, item, kBuyer, 0, 110), "");
  ASSERT_EQ(Pay(kBuyer, LastResult()), "");
  EXPECT_EQ(LastStatus(), PAYMENT_PAID);
  EXPECT_EQ(ItemState(item).Data.OwnerID, kBuyer);
}

TEST_F(NftMarket, AMerchantBillForTheMarketplaceBuysNoItem) {
  // The bill's link, its pay block, happens to be the index of a sale.
  LineUpNextSale(1);
  const int64_t item = ItemOnSale(10, 10);
  TDataPayment bill;
  bill.ContractID = int32_t(Market);
  bill.Payment = 1;
  bill.FromClientID = int32_t(kBuyer);
  bill.ToClientID = int32_t(kBuyer);
  bill.TokenSymbol = "NUBX";
  bill.Amount = 1;
  ASSERT_EQ(
      ErrorOf(
          As(kBuyer, Key(0)).GetRequestDoContract(int32_t(kBuyer), "bill", Payments, "DoNew", bill.Format())),
      "");
  ASSERT_EQ(PaymentOf(LastResult()).Link, ItemState(item).Data.LastConditionBlock);
  const std::vector<TAmount> before = Balances();
  ASSERT_EQ(Pay(kBuyer, LastResult()), "");
  EXPECT_EQ(LastStatus(), PAYMENT_TRANSFER_ERROR);
  EXPECT_EQ(Balances(), before);
  EXPECT_EQ(ItemState(item).Data.OwnerID, kSeller);
  EXPECT_EQ(ConditionOf(item), CONDITION_CODE_SALE);
}

TEST_F(NftMarket, APayBlockOfABillToThePaymentContractIsNoInvoice) {
  const int64_t item = ItemOnSale(10, 10);
  // A bill naming the payment contract itself: its pay block, read as an
  // invoice, would link the sale (ToClientID), pay the marketplace (the
  // address's ninth byte) and cost a few units (the commission's exponent).
  const std::string address = std::string("NUBX\0\0\0\0", 8) + char(Market);
  const std::string params =
      JoinParams({std::to_string(Payments), "1", std::to_string(kBuyer),
                  std::to_string(ItemState(item).Data.LastConditionBlock), "NUBX", "1", "1.5", address});
  ASSERT_EQ(CallContract(kBuyer, "#" + std::to_string(Payments), "DoNew", JoinParams({"bill", params})), "");
  const int64_t payBlock = LastResult() - 1;
  ASSERT_EQ(Db.ContractsResultChain()->Get(payBlock).Data.ContractID, Payments);
  const std::vector<TAmount> before = Balances();
  const auto files = DataFiles();
  EXPECT_EQ(Pay(kBuyer, payBlock), "wrong contract data");
  EXPECT_EQ(DataFiles(), files);
  EXPECT_EQ(Balances(), before);
  EXPECT_EQ(ItemState(item).Data.OwnerID, kSeller);
  EXPECT_EQ(ConditionOf(item), CONDITION_CODE_SALE);
}

TEST_F(NftMarket, AnInvoiceOnTheApprovalPaysTheMarketplaceAndLeavesTheSale) {
  const int64_t item = ItemOnSale(10, 10);
  const int64_t approval =
      Db.NftConditionsChain()->Get(ItemState(item).Data.LastConditionBlock).Data.FromBlock;
  ASSERT_EQ(CreatePayment(kDealer, item, kBuyer, 110), "");
  const TPaymentData data = PaymentOf(LastResult());
  EXPECT_EQ(data.Link, approval);
  EXPECT_EQ(data.Invoice, 13);
  TPaymentMarketData market;
  std::memcpy(&market, data.ContractData, sizeof market);
  EXPECT_EQ(market.BidNumber, 7u);

  const TAmount dealer = Nubxs(kDealer), buyer = Nubxs(kBuyer);
  ASSERT_EQ(Pay(kBuyer, LastResult()), "");
  EXPECT_EQ(LastStatus(), PAYMENT_PAID);
  EXPECT_EQ(Nubxs(kDealer), dealer + 110 * kUnit);
  EXPECT_EQ(Nubxs(kBuyer), buyer - 110 * kUnit);
  EXPECT_EQ(ConditionOf(item), CONDITION_CODE_SALE);
  EXPECT_EQ(ItemState(item).Data.OwnerID, kSeller);
}

TEST_F(NftMarket, PaymentsThatCannotSettleMoveNothing) {
  const int64_t otherMarket = AddContract(kDealer, "system://marketplace/other");
  const struct {
    const char* Name;
    int64_t OwnerID;
    bool Cancel;
    uint8_t Status;
  } cases[] = {
      {"the dealer cancelled the sale", 0, true, PAYMENT_CONTRACT_CLOSED},
      {"the payer is named as the buyer", kBuyer, false, PAYMENT_TRANSFER_ERROR},
      {"the dealer is named as the buyer", kDealer, false, PAYMENT_TRANSFER_ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const int64_t item = ItemOnSale(10, 10);
    ASSERT_EQ(Buy(kDealer, item, kBuyer, c.OwnerID, 110), "");
    const int64_t invoice = LastResult();
    if (c.Cancel) {
      ASSERT_EQ(SetCondition(kDealer, item, CONDITION_CODE_CANCELLED), "");
    }
    const std::vector<TAmount> before = Balances();
    ASSERT_EQ(Pay(kBuyer, invoice), "");
    EXPECT_EQ(LastStatus(), c.Status);
    EXPECT_EQ(Balances(), before);
    EXPECT_EQ(ItemState(item).Data.OwnerID, kSeller);
  }

  // A purchase record of another marketplace right before the invoice names
  // no buyer of this one: the payment fails instead of handing the item over.
  const int64_t item = ItemOnSale(10, 10);
  const int64_t sale = ItemState(item).Data.LastConditionBlock;
  TPayMarketData foreign{};
  foreign.DataType = RESULT_TYPE_PAY_MARKET;
  foreign.ConditionID = sale;
  foreign.OwnerID = kCoauthor;
  auto record = Db.ContractsResultChain()->NewBlock();
  record.Data.ContractID = otherMarket;
  record.Data.AccountID = kBuyer;
  record.Data.ResultData = ToResultData(foreign);
  AddWithMaster(*Db.ContractsResultChain(), 19, record);
  ASSERT_EQ(Buy(kDealer, item, kBuyer, 0, 110), "");
  const std::vector<TAmount> before = Balances();
  ASSERT_EQ(Pay(kBuyer, LastResult()), "");
  EXPECT_EQ(LastStatus(), PAYMENT_TRANSFER_ERROR);
  EXPECT_EQ(Balances(), before);
  EXPECT_EQ(ConditionOf(item), CONDITION_CODE_SALE);

  // The marketplace paying for its client with too little: the failure is
  // recorded after the purchase and the invoice, which stay.
  const int64_t dear = ItemOnSale(10, 10);
  const std::vector<TAmount> unpaid = Balances();
  ASSERT_EQ(Buy(kDealer, dear, kDealer, kBuyer, 5000), "");
  EXPECT_EQ(LastStatus(), PAYMENT_TRANSFER_ERROR);
  EXPECT_EQ(PaymentOf(LastResult() - 1).DataType, RESULT_TYPE_PAYMENT);
  EXPECT_EQ(ReadResult<TPayMarketData>(Db.ContractsResultChain()->Get(LastResult() - 2).Data.ResultData,
                                       RESULT_TYPE_PAY_MARKET)
                .OwnerID,
            kBuyer);
  EXPECT_EQ(Balances(), unpaid);
  EXPECT_EQ(ConditionOf(dear), CONDITION_CODE_SALE);

  // An invoice without an item links to no offer.
  ASSERT_EQ(CreatePayment(kDealer, 0, kBuyer, 5), "");
  EXPECT_EQ(PaymentOf(LastResult()).Link, 0);
  ASSERT_EQ(Pay(kBuyer, LastResult()), "");
  EXPECT_EQ(LastStatus(), PAYMENT_CONTRACT_CLOSED);
}

TEST_F(NftMarket, ASaleSettlesOnlyAtTheBidsMinimumOrAbove) {
  // The fixture's bids ask at least 100 NUBX.
  const struct {
    const char* Name;
    long double Price;
    bool Sold;
  } cases[] = {
      {"the dealer's Buy for nothing", 0.00000001L, false},
      {"just below the minimum", 99.99999999L, false},
      {"the minimum", 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const int64_t item = ItemOnSale(10, 10);
    const std::vector<TAmount> before = Balances();
    // The marketplace buys for its client and pays at once.
    ASSERT_EQ(Buy(kDealer, item, kDealer, kBuyer, c.Price), "");
    EXPECT_EQ(LastStatus(), c.Sold ? PAYMENT_PAID : PAYMENT_TRANSFER_ERROR);
    EXPECT_EQ(ItemState(item).Data.OwnerID, c.Sold ? kBuyer : kSeller);
    if (!c.Sold) {
      EXPECT_EQ(Balances(), before);
    }
  }
}

TEST_F(NftMarket, MarketplaceRequestsAreCheckedBeforeAnyInvoice) {
  const int64_t item = ItemOnSale(10, 10);
  const int64_t notMarket = AddContract(kDealer, "system://marketplace");
  const int64_t foreignMarket = AddContract(kBuyer, "system://marketplace/shop");
  const int64_t approved = ItemOnSale(10, 10);
  ASSERT_EQ(SetCondition(kDealer, approved, CONDITION_CODE_CANCELLED), "");
  const auto files = DataFiles();
  EXPECT_EQ(Buy(kBuyer, item, kBuyer, 0, 110), "invalid contract owner");
  EXPECT_EQ(Buy(kDealer, item, kBuyer, 0, 110, notMarket), "invalid market contract");
  EXPECT_EQ(Buy(kDealer, item, kSeller, 0, 110), "pay owner");
  EXPECT_EQ(Buy(kDealer, approved, kBuyer, 0, 110), "forbidden condition");
  EXPECT_EQ(Buy(kBuyer, item, kAuthor, 0, 110, foreignMarket), "foreign bid");
  EXPECT_EQ(Buy(kDealer, item, kBuyer, 0, 110, 0, "JXT"), "different currencies");
  EXPECT_EQ(Buy(kDealer, 999, kBuyer, 0, 110), "wrong nft item");
  EXPECT_EQ(CreatePayment(kDealer, item, kDealer, 110), "pay market");
  EXPECT_EQ(CreatePayment(kDealer, approved, kBuyer, 110), "forbidden condition");
  EXPECT_EQ(CreatePayment(kDealer, item, kBuyer, 110, 0, "JXT"), "different currencies");
  EXPECT_EQ(DataFiles(), files);
}

// The life of an item as the wallet's builders send it: forge, items, on the
// market, bid, approval, sale, purchase, payment.
TEST_F(NftMarket, AnItemIsSoldEndToEndThroughSignedRequests) {
  const auto as = [&](int64_t account) -> TTransactionCore& { return As(account, Key(0)); };
  const std::vector<TAmount> start = Balances();
  const int64_t file = AddFile(kAuthor, "sunrise.png", 2 * 1024 * 1024, {});
  Execute(as(kAuthor).GetRequestNftForge(kAuthor, "Sunrise", "at dawn", "https://example.com/sunrise", "",
                                         false, true, false, 10, {kCoauthor}, {5}, 3, "", file, 0, 0));
  const int64_t nftID = Db.NftChain()->Count() - 1;
  EXPECT_EQ(Nubxs(kAuthor), start[1] - 14 * kUnit);  // 10 + 2 for three items, 2 for 2 MiB
  Execute(as(kAuthor).GetRequestNftForgeItem(kAuthor, nftID, 2, "a=1"));
  const int64_t item = Db.NftStateChain()->Get(nftID).Data.LastItemBlock;
  EXPECT_EQ(ConditionOf(item), CONDITION_CODE_AVAILABLE);
  Execute(as(kAuthor).GetRequestNftTransfer(kAuthor, int32_t(item), kSeller));
  EXPECT_EQ(ConditionOf(item), CONDITION_CODE_NONE);
  Execute(as(kSeller).GetRequestNftSetState(kSeller, item, uint8_t(CONDITION_CODE_AVAILABLE)));
  Execute(as(kDealer).GetRequestNftAddBid(kDealer, int32_t(item), 1, "NUBX", 100, 10, "7d", "lot 1"));
  Execute(as(kSeller).GetRequestNftSetState(kSeller, item, uint8_t(CONDITION_CODE_APPROVED)));
  Execute(as(kDealer).GetRequestNftSetState(kDealer, item, uint8_t(CONDITION_CODE_SALE)));

  const std::vector<TAmount> before = Balances();
  Execute(as(kDealer).GetRequestNftBuy(kDealer, 5, item, "", kBuyer, "", 0, "NUBX", 110));
  ASSERT_EQ(Pay(kBuyer, LastResult()), "");
  EXPECT_EQ(LastStatus(), PAYMENT_PAID);

  const auto state = ItemState(item);
  EXPECT_EQ(state.Data.OwnerID, kBuyer);
  EXPECT_EQ(state.Data.ConditionCode, CONDITION_CODE_SOLD);
  const long double changes[] = {5, 10, 1, 10, -110, 84};
  const std::vector<TAmount> after = Balances();
  for (size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ((long double)after[i] - (long double)before[i], changes[i] * kUnit)
        << "account " << kShareholders[i];
  // The fees went to account 3: every unit is still with one of the accounts.
  EXPECT_EQ(Sum(after), Sum(start));
}

}  // namespace
