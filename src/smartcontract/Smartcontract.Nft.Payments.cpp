// The marketplace side of the "NFT" contract: the invoices a marketplace
// appends for an item, the check that the item is still offered when one is
// paid, and the settlement of a paid sale.

#include "Smartcontract.Nft.Payments.h"

#include <cstring>

#include "Blockchain.Payments.h"
#include "Lib.Text.h"
#include "Lib.Types.h"
#include "Smartcontract.Ico.Types.h"
#include "Smartcontract.Nft.h"
#include "Smartcontract.System.Payment.h"
#include "Smartcontract.System.Types.h"
#include "Smartcontract.Token.Types.h"
#include "Transaction.Utils.h"

namespace {

using enum TNftCondition;

// The platform's share of a sale: 1 % of its base.
constexpr long double kPlatformPercent = 1;

TPaymentContractData MarketContractData(uint64_t bidNumber) {
  const TPaymentMarketData market{uint32_t(bidNumber)};
  TPaymentContractData data{};
  std::memcpy(data.data(), &market, sizeof market);
  return data;
}

}  // namespace

TContractsChain::TBlock TContractNft::RequireMarket(int64_t contractID) {
  TContractsChain::TBlock market;
  Require(Blockchain.ContractsChain()->TryGet(contractID, market) && IsOwner(market.Data.OwnerID),
          "invalid contract owner");
  Require(market.Data.URI.ToString().starts_with(kMarketplacesURIPrefix), "invalid market contract");
  return market;
}

TNftBidsChain::TBlock TContractNft::RequireSale(const TItem& item, int64_t toClientID, int64_t dealerID,
                                                const std::string& currency) {
  Require(toClientID != item.State.Data.OwnerID, "pay owner");
  Require(item.State.Data.ConditionCode == CONDITION_CODE_SALE, "forbidden condition");
  TNftBidsChain::TBlock bid;
  Require(Blockchain.NftBidsChain()->TryGet(item.Condition.Data.BidID, bid) && bid.Data.DealerID == dealerID,
          "foreign bid");
  Require(SameTextAscii(bid.Data.Symbol.ToString(), currency), "different currencies");
  return bid;
}

void TContractNft::CreatePayment(const TDataNftPayment& data) {
  const TContractsChain::TBlock market = RequireMarket(data.ContractID);
  Require(data.ToClientID != market.Data.OwnerID, "pay market");
  int64_t link = 0;
  uint64_t bidNumber = 0;
  if (data.ItemID != 0) {
    const TItem item = LoadItem(data.ItemID);
    const TNftBidsChain::TBlock bid = RequireSale(item, data.ToClientID, market.Data.OwnerID, data.Currency);
    const auto approval = Blockchain.NftConditionsChain()->Get(item.Condition.Data.FromBlock);
    Require(approval.Data.Code == CONDITION_CODE_APPROVED, "forbidden condition");
    link = approval.ID;
    bidNumber = bid.Data.BidNumber;
  }
  PaymentContractOf(Request, Blockchain)
      .AddPayment(data.Identity, data.ToClientID, data.Invoice, UpperAscii(data.Currency), data.Amount, link,
                  market.ID, MarketContractData(bidNumber), PAYMENT_UNPAID);
}

void TContractNft::Buy(const TDataNftBuy& data) {
  const TContractsChain::TBlock market = RequireMarket(data.ContractID);
  const int64_t dealerID = market.Data.OwnerID;
  const TItem item = LoadItem(data.ItemID);
  const TNftBidsChain::TBlock bid = RequireSale(item, data.ToClientID, dealerID, data.Currency);
  // Names the buyer when the payer buys for someone else; the invoice follows it.
  if (data.OwnerID != 0) {
    TPayMarketData buyer{};
    buyer.DataType = RESULT_TYPE_PAY_MARKET;
    buyer.ConditionID = item.Condition.ID;
    buyer.OwnerID = data.OwnerID;
    auto result = Blockchain.ContractsResultChain()->NewBlock();
    result.Data.ContractID = market.ID;
    result.Data.AccountID = data.ToClientID;
    result.Data.Identity = TIdentity::Create(data.Identity);
    result.Data.ResultData = ToResultData(buyer);
    AppendBlock(Blockchain, *Blockchain.ContractsResultChain(), result, Request.TimeEvent);
  }
  TContractSystemPayment payments = PaymentContractOf(Request, Blockchain);
  const auto invoice = payments.AddPayment(data.Identity, data.ToClientID, data.Invoice,
                                           UpperAscii(data.Currency), data.Amount, item.Condition.ID,
                                           market.ID, MarketContractData(bid.Data.BidNumber), PAYMENT_UNPAID);
  // The marketplace pays for its client at once: the sender is the payer.
  if (data.ToClientID == dealerID) {
    TRequest pay = Request;
    pay.Method = "DoPayment";
    pay.Params = JoinParams({data.Identity, std::to_string(invoice.ID), "1"});
    TContractSystemPayment(payments.ContractBlock, pay, Blockchain).DoTransaction();
  }
}

TContractNft::TItem TContractNft::LoadOffered(int64_t link, bool& approval) {
  TNftConditionsChain::TBlock offer;
  if (!Blockchain.NftConditionsChain()->TryGet(link, offer)) RaiseError("forbidden condition");
  approval = offer.Data.Code == CONDITION_CODE_APPROVED;
  if (!approval && offer.Data.Code != CONDITION_CODE_SALE) RaiseError("forbidden condition");
  const TItem item = LoadItem(offer.Data.ItemID);
  if (approval) {
    Require(item.Condition.Data.Code == CONDITION_CODE_SALE, "forbidden condition");
    Require(item.Condition.Data.FromBlock == link, "condition changed");
  } else {
    Require(item.State.Data.LastConditionBlock == link, "condition changed");
  }
  return item;
}

void TContractNft::CheckOpened(int64_t link) {
  bool approval = false;
  LoadOffered(link, approval);
}

bool TContractNft::DoPaid(int64_t payer, int64_t paymentID, const std::string& currency, int64_t link,
                          long double amount) {
  Require(IsOwner(payer), "wrong sender");
  Require(link != 0, "invalid condition");
  bool approval = false;
  TItem item = LoadOffered(link, approval);
  // An invoice on the approval pays the marketplace's owner; the sale goes on.
  if (approval) return false;
  const auto nft = Blockchain.NftChain()->Get(Blockchain.NftItemsChain()->Get(item.ID).Data.NftID);
  const auto bid = Blockchain.NftBidsChain()->Get(item.Condition.Data.BidID);
  const int64_t dealerID = bid.Data.DealerID;

  // The buyer: the payer, unless the purchase written right before the invoice
  // names another account. Such a record must be this invoice's own purchase.
  int64_t newOwner = payer;
  TContractsResultChain::TBlock before;
  if (paymentID > 1 && Blockchain.ContractsResultChain()->TryGet(paymentID - 1, before)) {
    const auto invoice = Blockchain.ContractsResultChain()->Get(paymentID);
    const int64_t marketID =
        ReadResult<TPaymentData>(invoice.Data.ResultData, RESULT_TYPE_PAYMENT).ContractID;
    const bool ofThisPurchase = before.Data.ContractID == marketID && before.Data.AccountID == payer;
    // A merchant's bill ("DoNew") for the marketplace follows its pay block;
    // its link only happens to be a condition's index, and its price is the
    // payer's own: it buys no item.
    TPayData bill;
    Require(!(ofThisPurchase && TryReadResult(before.Data.ResultData, RESULT_TYPE_PAY, bill)),
            "invalid purchase");
    TPayMarketData purchase;
    if (TryReadResult(before.Data.ResultData, RESULT_TYPE_PAY_MARKET, purchase) &&
        purchase.ConditionID == link && purchase.OwnerID != 0) {
      Require(ofThisPurchase && before.Data.Identity == invoice.Data.Identity, "invalid purchase");
      Require(purchase.OwnerID != payer, "owned account");
      Require(purchase.OwnerID != dealerID, "market account");
      newOwner = purchase.OwnerID;
    }
  }

  Smartcontract::TIco ico(Blockchain, Request.TimeEvent);
  Require(ico.Get(currency));
  const TBlockIco& token = ico.Ico.Data;
  const TAmount units = token.ToAmount(amount);
  // The bid names its currency, which the invoice's must be: both in its units.
  Require(units >= token.ToAmount(ResultAmountValue(bid.Data.MinPrice)), "amount less than min price");
  Smartcontract::TToken paying(Blockchain, Request.TimeEvent);
  Require(paying.Get(0, payer, ico.Ico.ID));
  Require(paying.AvailableAmount(units, 1));

  // The price holds the dealer's bonus on top of a base that the author, the
  // platform and the owner share.
  const long double base = amount / (ResultAmountValue(bid.Data.DealerBonus) / 100 + 1);
  const TAmount baseUnits = token.ToAmount(base);
  const TAmount authorShare = token.ToAmount(ResultAmountValue(nft.Data.AuthorRoyalty) * base / 100);
  const TAmount platformShare = token.ToAmount(kPlatformPercent * base / 100);
  TAmount marketShare = TAmountHelper::SafeSub(units, baseUnits);
  if (payer == dealerID) marketShare = 0;
  TAmount ownerShare = TAmountHelper::SafeSub(TAmountHelper::SafeSub(baseUnits, authorShare), platformShare);

  const auto pay = [&](int64_t receiverID, TAmount share, TNftPurpose purpose, TAmount percent,
                       const char* missing) {
    if (share == 0) return;
    Smartcontract::TToken receiver(Blockchain, Request.TimeEvent);
    Require(bool(receiver.Get(0, receiverID, ico.Ico.ID)), missing);
    // What the payer owes itself stays where it is.
    if (receiverID == payer) return;
    TTransferChain::TBlock transfer;
    paying.TransferTo(receiver, share, transfer);
    auto record = Blockchain.PaymentsChain()->NewBlock();
    record.Data.Purpose = purpose;
    record.Data.Percent = percent;
    record.Data.Payment = paymentID;
    record.Data.Transfer = transfer.ID;
    AppendBlock(Blockchain, *Blockchain.PaymentsChain(), record, Request.TimeEvent);
  };

  // Co-authors are listed newest first; each list link points back in the chain.
  for (int64_t next = nft.Data.Coauthors; next > 0;) {
    const auto coauthor = Blockchain.NftCoAuthorsChain()->Get(next);
    const TAmount share = token.ToAmount(ResultAmountValue(coauthor.Data.CoauthorRoyalty) * base / 100);
    if (share != 0) {
      pay(coauthor.Data.CoauthorID, share, TNftPurpose::PURPOSE_COAUTHOR, coauthor.Data.CoauthorRoyalty,
          "coauthor token not found");
      ownerShare = TAmountHelper::SafeSub(ownerShare, share);
    }
    next = coauthor.Data.NextBlock < next ? coauthor.Data.NextBlock : 0;
  }
  pay(nft.Data.AuthorID, authorShare, TNftPurpose::PURPOSE_AUTHOR, nft.Data.AuthorRoyalty,
      "author token not found");
  pay(kPlatformFeeAccountID, platformShare, TNftPurpose::PURPOSE_BLOCKCHAIN, ResultAmount(kPlatformPercent),
      "blockchain token not found");
  pay(dealerID, marketShare, TNftPurpose::PURPOSE_MARKETPLACE, bid.Data.DealerBonus,
      "market token not found");
  pay(item.State.Data.OwnerID, ownerShare, TNftPurpose::PURPOSE_OWNER, 0, "owner token not found");

  AddOwner(item, newOwner);
  AddCondition(item, CONDITION_CODE_SOLD, item.Condition.Data.BidID);
  WriteState(item);
  return true;
}
