// The change feeds of the marketplace: each walks one chain from the asked
// block index to its end and answers the chain's count as the next index.

#include <nlohmann/json.hpp>

#include "App.Intf.h"
#include "Blockchain.Contracts.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Nft.h"
#include "Blockchain.Payments.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"
#include "Queries.Core.h"
#include "Smartcontract.Nft.Payments.h"
#include "Smartcontract.System.Payment.Types.h"
#include "WebApi.Nft.Format.h"
#include "WebApi.Nft.h"

namespace {

// `count` must be the value that bounded the walk, not a fresh reading, or the next request would
// miss blocks added meanwhile.
TJSON FeedReply(int64_t count, TJSON changes) {
  TJSON json = TJSON::object();
  json["changes"] = std::move(changes);
  json["index"] = count;
  return json;
}

// Copies the raw contract bytes instead of casting, which avoids alignment and aliasing trouble.
// The bytes have this layout only in invoices of the marketplace contract, so callers check the
// contract first.
uint32_t BidNumberOf(const TPaymentData& invoice) {
  TPaymentMarketData data{};
  std::memcpy(&data, invoice.ContractData, sizeof data);
  return data.BidNumber;
}

std::string StatusText(uint8_t status) {
  switch (status) {
    case PAYMENT_UNPAID:
      return "unpaid";
    case PAYMENT_PAID:
      return "paid";
    default:
      return "declain";
  }
}

}  // namespace

// Joins each condition block with its bid and answers only the changes of bids whose dealer is the
// core's own account.
TJSON TWebApiNft::BidChanges() {
  const int64_t dealerID = AppCore.GetAccountID();
  auto* conditions = Blockchain.NftConditionsChain();
  auto* bids = Blockchain.NftBidsChain();
  const TDefer hold = conditions->OpenDefer();
  const int64_t count = conditions->Count();
  TJSON changes = TJSON::array();
  for (int64_t index = FeedStart(); index < count; ++index) {
    const auto condition = conditions->Get(index);
    TNftBidsChain::TBlock bid{};
    // `bid` holds data only after `TryGet` succeeded, so its dealer must be compared last. A
    // condition without a bid, or whose bid is missing, is skipped and raises no error.
    if (condition.Data.BidID == 0 || !bids->TryGet(condition.Data.BidID, bid) || bid.Data.DealerID != dealerID)
      continue;
    TJSON& entry = AddJSONObject(changes);
    entry["index"] = condition.ID;
    entry["bid_number"] = bid.Data.BidNumber;
    entry["item_id"] = condition.Data.ItemID;
    entry["state"] = TNftConditionHelper::AsString(condition.Data.Code);
    entry["time"] = condition.TimeEvent.ToString();
  }
  return FeedReply(count, std::move(changes));
}

// Picks the marketplace's payment records out of the results chain, both invoices and their later
// status blocks, and finds the payment type by following links back to an NFT condition.
TJSON TWebApiNft::PaymentChanges() {
  const int64_t paymentsID = QueriesCore.Contracts().GetContract(kPaymentsContractURI, true).ID;
  const int64_t marketID = MarketContractID();
  auto* results = Blockchain.ContractsResultChain();
  const TDefer hold = results->OpenDefer();
  const int64_t count = results->Count();
  TJSON changes = TJSON::array();
  for (int64_t index = FeedStart(); index < count; ++index) {
    TContractsResultChain::TBlock block;
    if (!results->TryGet(index, block) || block.Data.ContractID != paymentsID) continue;
    TPaymentData payment;
    if (!TryReadResult(block.Data.ResultData, RESULT_TYPE_PAYMENT, payment) ||
        payment.ContractID != marketID || payment.Status > PAYMENT_DECLINED)
      continue;
    // A status block links to its invoice, which links to the condition.
    int64_t link = payment.Link;
    TContractsResultChain::TBlock invoice;
    TPaymentData invoiceData;
    // An unpaid record is the invoice itself and its link already fits. For the other statuses the
    // link is one step further; -1 marks a lost invoice, which `PaymentType` answers with
    // "unknown", while 0 would come out as "confirm".
    if (payment.Status != PAYMENT_UNPAID)
      link = results->TryGet(payment.Link, invoice) &&
                     TryReadResult(invoice.Data.ResultData, RESULT_TYPE_PAYMENT, invoiceData)
                 ? invoiceData.Link
                 : -1;
    TJSON& entry = AddJSONObject(changes);
    entry["index"] = block.ID;
    entry["buyer"] = block.Data.AccountID;
    entry["status"] = StatusText(payment.Status);
    entry["amount"] = JSONNumber(DecimalText(payment.Amount, kNftDecimals));
    entry["currency"] = payment.Currency.ToString();
    entry["payment"] = payment.Invoice;
    entry["type"] = PaymentType(link);
    entry["bid_number"] = BidNumberOf(payment);
    entry["time"] = block.TimeEvent.ToString();
  }
  return FeedReply(count, std::move(changes));
}

// Names a payment after the condition its invoice links to. A link of 0 means there is no
// condition to look up; a negative or missing one is no error, just "unknown".
std::string TWebApiNft::PaymentType(int64_t link) {
  if (link == 0) return "confirm";
  TNftConditionsChain::TBlock condition;
  if (link < 0 || !Blockchain.NftConditionsChain()->TryGet(link, condition)) return "unknown";
  switch (condition.Data.Code) {
    case TNftCondition::CONDITION_CODE_APPROVED:
      return "pay";
    case TNftCondition::CONDITION_CODE_SALE:
      return "buy";
    default:
      return "unknown";
  }
}

// Each payment record ties an invoice to one token transfer. Invoices of other contracts are
// skipped, but a broken reference raises, so one bad record fails the whole reply.
TJSON TWebApiNft::TransferChanges() {
  const int64_t paymentsID = QueriesCore.Contracts().GetContract(kPaymentsContractURI, true).ID;
  const int64_t marketID = MarketContractID();
  auto* records = Blockchain.PaymentsChain();
  const TDefer hold = records->OpenDefer();
  const int64_t count = records->Count();
  TJSON changes = TJSON::array();
  for (int64_t index = FeedStart(); index < count; ++index) {
    const auto record = records->Get(index);
    TPaymentData invoice{};
    TNftBidsChain::TBlock bid{};
    if (!SaleInvoice(record.Data.Payment, paymentsID, marketID, invoice, bid)) continue;
    TTransferChain::TBlock transfer;
    Require(Blockchain.TransferChain()->TryGet(record.Data.Transfer, transfer), "invalid payment data");
    // The holding behind the second token entry gives the account to report and, through its
    // `IcoID`, the symbol and decimals of the token.
    const auto holding = Blockchain.OwnedTokenChain()->Get(transfer.Data.Tkn[1].TokenID).Data;
    const auto ico = Blockchain.IcoChain()->Get(holding.IcoID).Data;
    TJSON& entry = AddJSONObject(changes);
    entry["index"] = record.ID;
    entry["payment"] = invoice.Invoice;
    entry["bid_number"] = bid.Data.BidNumber;
    entry["purpose"] = TNftPurposeHelper::AsString(record.Data.Purpose);
    entry["account"] = holding.OwnerID;
    entry["address"] = QueriesCore.Account().Get(holding.OwnerID).Address;
    entry["royalty"] = JSONNumber(DecimalText(record.Data.Percent, kNftDecimals));
    entry["currency"] = ico.Symbol.ToString();
    // `Delta` counts the token's smallest units, so the token's own decimals apply: 1500 at 2
    // decimals is 15. The percentage above uses the fixed ten.
    entry["amount"] = JSONNumber(DecimalText(transfer.Data.Delta, ico.Decimals));
    entry["tx_hash"] = transfer.PreviousHash.ToString();
    entry["time"] = record.TimeEvent.ToString();
  }
  return FeedReply(count, std::move(changes));
}

// Returns false for an invoice of another contract, with `invoice` filled and `bid` untouched;
// true means both are filled. Anything inconsistent raises.
bool TWebApiNft::SaleInvoice(int64_t paymentID, int64_t paymentsID, int64_t marketID, TPaymentData& invoice,
                             TNftBidsChain::TBlock& bid) {
  TContractsResultChain::TBlock block;
  Require(Blockchain.ContractsResultChain()->TryGet(paymentID, block) && block.Data.ContractID == paymentsID,
          "invalid payment data");
  Require(
      TryReadResult(block.Data.ResultData, RESULT_TYPE_PAYMENT, invoice) && invoice.Status == PAYMENT_UNPAID,
      "invalid payment data");
  // Has to come before the lookups below, which take the link as an NFT condition and the contract
  // data as the marketplace's.
  if (invoice.ContractID != marketID) return false;
  TNftConditionsChain::TBlock sale;
  Require(Blockchain.NftConditionsChain()->TryGet(invoice.Link, sale) &&
              sale.Data.Code == TNftCondition::CONDITION_CODE_SALE &&
              Blockchain.NftBidsChain()->TryGet(sale.Data.BidID, bid) &&
              bid.Data.BidNumber == BidNumberOf(invoice),
          "invalid payment data");
  return true;
}
