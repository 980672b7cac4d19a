/*
 * Builds change feeds of the NFT market as JSON, each by walking one chain from `start` for at
 * most `limit` blocks. Three of them keep only the blocks that concern one market, while the
 * owners feed takes every block. Next is the end of the walk and counts blocks looked at, not
 * entries, so a feed without changes can still move on, and a following call can start there.
 * Invoices are followed by links from chain to chain: contract result, condition, bid.
 */
#include "WebApi.Nft.Feeds.h"

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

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
#include "WebApi.Types.h"

namespace {

// ContractData is read as a TPaymentMarketData by copying its bytes, which makes no demand on
// their alignment; the field must be at least as long as that struct.
uint32_t BidNumberOf(const TPaymentData& invoice) {
  TPaymentMarketData data{};
  std::memcpy(&data, invoice.ContractData, sizeof data);
  return data.BidNumber;
}

std::string StatusText(uint8_t status) {
  switch (status) {
    case PAYMENT_UNPAID: return "unpaid";
    case PAYMENT_PAID: return "paid";
    default: return "declain";
  }
}

// The end of a walk from `start` of at most `limit` blocks of a chain of `count`.
int64_t FeedEnd(int64_t start, int64_t limit, int64_t count) {
  // Comparing what is left with `limit` avoids forming start + limit past the end, so a huge limit
  // does not overflow. With 120 blocks, start 100 and limit 50 end at 120, start 0 and limit 50 at
  // 50. A start past the count gives the count, and the walk is empty.
  return count - start <= limit ? count : start + limit;
}

int64_t MarketContractID(TQueriesCore& queries, int64_t accountID) {
  return queries.Contracts().GetMarketContract(accountID, true).ID;
}

int64_t PaymentsContractID(TQueriesCore& queries) {
  return queries.Contracts().GetContract(kPaymentsContractURI, true).ID;
}

// "pay", "buy", "confirm" or "unknown" for an invoice linked to condition `link`.
std::string PaymentType(TBlockchain& blockchain, int64_t link) {
  if (link == 0) return "confirm";
  TNftConditionsChain::TBlock condition;
  // A negative link is the mark NftPaymentChanges passes for an invoice it could not read; it is
  // tested first so that it does not serve as an index.
  if (link < 0 || !blockchain.NftConditionsChain()->TryGet(link, condition)) return "unknown";
  switch (condition.Data.Code) {
    case TNftCondition::CONDITION_CODE_APPROVED: return "pay";
    case TNftCondition::CONDITION_CODE_SALE: return "buy";
    default: return "unknown";
  }
}

// Invoice `paymentID` of a share; false when it pays another contract than
// the marketplace `marketID`; "invalid payment data" when it is no sale's invoice.
bool SaleInvoice(TBlockchain& blockchain, int64_t paymentID, int64_t paymentsID, int64_t marketID,
                 TPaymentData& invoice, TNftBidsChain::TBlock& bid) {
  TContractsResultChain::TBlock block;
  Require(blockchain.ContractsResultChain()->TryGet(paymentID, block) && block.Data.ContractID == paymentsID,
          "invalid payment data");
  // Only the unpaid block is the invoice itself; paid and declined blocks are later results that
  // link back to it.
  Require(
      TryReadResult(block.Data.ResultData, RESULT_TYPE_PAYMENT, invoice) && invoice.Status == PAYMENT_UNPAID,
      "invalid payment data");
  // Tested before the sale is looked up: an invoice of another contract need not link to a sale,
  // so it is skipped here rather than raised as invalid.
  if (invoice.ContractID != marketID) return false;
  TNftConditionsChain::TBlock sale;
  Require(blockchain.NftConditionsChain()->TryGet(invoice.Link, sale) &&
              sale.Data.Code == TNftCondition::CONDITION_CODE_SALE &&
              blockchain.NftBidsChain()->TryGet(sale.Data.BidID, bid) &&
              bid.Data.BidNumber == BidNumberOf(invoice),
          "invalid payment data");
  return true;
}

}  // namespace

TNftFeed NftBidChanges(TBlockchain& blockchain, int64_t dealerID, int64_t start, int64_t limit) {
  auto* conditions = blockchain.NftConditionsChain();
  auto* bids = blockchain.NftBidsChain();
  // Taken before Count() and kept until the function returns, so it spans the count and all reads
  // of the walk; the other feeds do the same.
  const TDefer hold = conditions->OpenDefer();
  TNftFeed feed;
  feed.Next = FeedEnd(start, limit, conditions->Count());
  for (int64_t index = start; index < feed.Next; ++index) {
    const auto condition = conditions->Get(index);
    TNftBidsChain::TBlock bid{};
    // A BidID of 0 stands for no bid and is tested first, since it would otherwise be looked up as
    // a block index.
    if (condition.Data.BidID == 0 || !bids->TryGet(condition.Data.BidID, bid) ||
        bid.Data.DealerID != dealerID)
      continue;
    TJSON& entry = AddJSONObject(feed.Changes);
    entry["index"] = condition.ID;
    entry["bid_number"] = bid.Data.BidNumber;
    entry["item_id"] = condition.Data.ItemID;
    entry["state"] = TNftConditionHelper::AsString(condition.Data.Code);
    entry["time"] = condition.TimeEvent.ToString();
  }
  return feed;
}

TNftFeed NftPaymentChanges(TBlockchain& blockchain, TQueriesCore& queries, int64_t accountID, int64_t start,
                           int64_t limit) {
  const int64_t paymentsID = PaymentsContractID(queries);
  const int64_t marketID = MarketContractID(queries, accountID);
  auto* results = blockchain.ContractsResultChain();
  const TDefer hold = results->OpenDefer();
  TNftFeed feed;
  feed.Next = FeedEnd(start, limit, results->Count());
  for (int64_t index = start; index < feed.Next; ++index) {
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
    // For example, sale condition 40, invoice block 75 with Link 40, paid block 76 with Link 75:
    // block 75 uses 40 directly, block 76 goes through 75 to 40, and both give "buy". When the
    // invoice cannot be read the link is -1 and not 0, because 0 would be shown as "confirm".
    if (payment.Status != PAYMENT_UNPAID)
      link = results->TryGet(payment.Link, invoice) &&
                     TryReadResult(invoice.Data.ResultData, RESULT_TYPE_PAYMENT, invoiceData)
                 ? invoiceData.Link
                 : -1;
    TJSON& entry = AddJSONObject(feed.Changes);
    entry["index"] = block.ID;
    entry["buyer"] = block.Data.AccountID;
    entry["status"] = StatusText(payment.Status);
    entry["amount"] = JSONNumber(DecimalText(payment.Amount, kNftDecimals));
    entry["currency"] = payment.Currency.ToString();
    entry["payment"] = payment.Invoice;
    entry["type"] = PaymentType(blockchain, link);
    entry["bid_number"] = BidNumberOf(payment);
    entry["time"] = block.TimeEvent.ToString();
  }
  return feed;
}

TNftFeed NftTransferChanges(TBlockchain& blockchain, TQueriesCore& queries, int64_t accountID, int64_t start,
                            int64_t limit) {
  const int64_t paymentsID = PaymentsContractID(queries);
  const int64_t marketID = MarketContractID(queries, accountID);
  auto* records = blockchain.PaymentsChain();
  const TDefer hold = records->OpenDefer();
  TNftFeed feed;
  feed.Next = FeedEnd(start, limit, records->Count());
  for (int64_t index = start; index < feed.Next; ++index) {
    const auto record = records->Get(index);
    TPaymentData invoice{};
    TNftBidsChain::TBlock bid{};
    if (!SaleInvoice(blockchain, record.Data.Payment, paymentsID, marketID, invoice, bid)) continue;
    TTransferChain::TBlock transfer;
    Require(blockchain.TransferChain()->TryGet(record.Data.Transfer, transfer), "invalid payment data");
    // Tkn[1] is the receiving side; its TokenID leads to the holding, which gives the receiver's
    // account and, through IcoID, the currency of the transfer.
    const auto holding = blockchain.OwnedTokenChain()->Get(transfer.Data.Tkn[1].TokenID).Data;
    const auto ico = blockchain.IcoChain()->Get(holding.IcoID).Data;
    TJSON& entry = AddJSONObject(feed.Changes);
    entry["index"] = record.ID;
    entry["payment"] = invoice.Invoice;
    entry["bid_number"] = bid.Data.BidNumber;
    entry["purpose"] = TNftPurposeHelper::AsString(record.Data.Purpose);
    entry["account"] = holding.OwnerID;
    entry["address"] = queries.Account().Get(holding.OwnerID).Address;
    entry["royalty"] = JSONNumber(DecimalText(record.Data.Percent, kNftDecimals));
    entry["currency"] = ico.Symbol.ToString();
    // Uses the decimals of the currency moved: a Delta of 12345 with 2 decimals becomes 123.45.
    entry["amount"] = JSONNumber(DecimalText(transfer.Data.Delta, ico.Decimals));
    // The same value that ChainToJSON writes as "hash" for this transfer's block.
    entry["tx_hash"] = transfer.PreviousHash.ToString();
    entry["time"] = record.TimeEvent.ToString();
  }
  return feed;
}

TNftFeed NftOwnedChanges(TBlockchain& blockchain, TQueriesCore& queries, int64_t start, int64_t limit) {
  auto* owners = blockchain.NftOwnerChain();
  const TDefer hold = owners->OpenDefer();
  TNftFeed feed;
  feed.Next = FeedEnd(start, limit, owners->Count());
  // Nothing is filtered out, so a walk gives as many entries as it covers blocks, whichever market
  // the items belong to.
  for (int64_t index = start; index < feed.Next; ++index) {
    const auto owner = owners->Get(index);
    TJSON& entry = AddJSONObject(feed.Changes);
    entry["index"] = owner.ID;
    entry["item_id"] = owner.Data.ItemID;
    entry["owner"] = owner.Data.OwnerID;
    entry["owner_address"] = queries.Account().Get(owner.Data.OwnerID).Address;
    entry["owned_time"] = owner.TimeEvent.ToString();
  }
  return feed;
}
