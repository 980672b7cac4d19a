// The marketplace statistics of a period ("info"): NFTs made, their fees, and
// the sales with every share as the settlement paid it.

#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "Blockchain.Contracts.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Nft.h"
#include "Blockchain.Payments.h"
#include "Blockchain.Storage.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"
#include "Nft.Numbers.h"
#include "Queries.Core.h"
#include "Smartcontract.System.Payment.Types.h"
#include "WebApi.Nft.Format.h"
#include "WebApi.Nft.h"

namespace {

// The shares of sales in one currency, in smallest units of the token, and
// the amounts of their invoices (10 decimals).
struct TShares {
  // Set from the token of the last share read; `Total` does not use it.
  uint8_t Decimals = 0;
  TAmount Owner = 0, Authors = 0, Blockchain = 0, Marketplace = 0, Total = 0;
};

// The shares as the members `prefix` + "owner", "authors", "blockchain",
// "marketplace" and "total", in whole units of the token.
void AddShares(TJSON& entry, const std::string& prefix, const TShares& shares) {
  entry[prefix + "owner"] = JSONNumber(DecimalText(shares.Owner, shares.Decimals));
  entry[prefix + "authors"] = JSONNumber(DecimalText(shares.Authors, shares.Decimals));
  entry[prefix + "blockchain"] = JSONNumber(DecimalText(shares.Blockchain, shares.Decimals));
  entry[prefix + "marketplace"] = JSONNumber(DecimalText(shares.Marketplace, shares.Decimals));
  entry[prefix + "total"] = JSONNumber(DecimalText(shares.Total, kNftDecimals));
}

// An absent or empty parameter takes the default, so a request without dates is not limited in
// time.
TUnixTime PeriodBound(const TWebQuery& query, const std::string& name, TUnixTime defaultValue) {
  const std::string text = query.Value(name, std::string());
  return text.empty() ? defaultValue : TUnixTime::FromString(text);
}

}  // namespace

// Works in three walks: NFTs give the creation counts and fees, payment records give the sales,
// and conditions give the approvals. The sales are first collected with their shares, then
// resolved one by one through invoice, condition, item and NFT, and summed per invoice currency. A
// missing invoice, transfer or item raises and fails the whole reply.
TJSON TWebApiNft::Statistics() {
  const TUnixTime start = PeriodBound(Query, "start_date", TUnixTime{0});
  const TUnixTime end = PeriodBound(Query, "end_date", TUnixTime::Max());
  TJSON json = TJSON::object();

  int64_t singles = 0, multiples = 0;
  uint64_t singleFees = 0, multipleFees = 0;
  long double storageMegabytes = 0;
  auto* nfts = Blockchain.NftChain();
  {
    const TDefer hold = nfts->OpenDefer();
    for (int64_t index = 1; index < nfts->Count(); ++index) {
      const auto nft = nfts->Get(index);
      if (!nft.TimeEvent.InRange(start, end)) continue;
      // A supply of 0 counts as 1, which also keeps the unsigned `supply - 1` from wrapping. The
      // fee is 10 plus 1 for each further item: a single NFT adds 10, one of 5 items adds 14.
      const uint64_t supply = std::max<uint64_t>(nft.Data.TotalSupply, 1);
      (supply < 2 ? singles : multiples)++;
      (supply < 2 ? singleFees : multipleFees) += 10 + (supply - 1);
      TFilesChain::TBlock file;
      // Sizes are summed in units of 1024 * 1024 bytes, so 1572864 bytes add 1.5. An NFT without a
      // file, or whose file block is missing, adds nothing.
      if (nft.Data.DataFileID > 0 && Blockchain.FilesChain()->TryGet(nft.Data.DataFileID, file))
        storageMegabytes += file.Data.FileSize / 1024.0L / 1024.0L;
    }
  }
  json["singletoken_count"] = singles;
  json["multitoken_count"] = multiples;
  json["singletoken_create_commission"] = singleFees;
  json["multitoken_create_commission"] = multipleFees;
  json["storage_commission"] = JSONNumber(JSONFloatText(double(storageMegabytes)));

  // Every share of one invoice, as the settlement recorded it.
  std::map<int64_t, std::vector<TPaymentsChain::TBlock>> sharesOf;
  std::vector<TPaymentsChain::TBlock> sales;
  auto* records = Blockchain.PaymentsChain();
  {
    const TDefer hold = records->OpenDefer();
    int64_t lastSale = 0;
    for (int64_t index = 1; index < records->Count(); ++index) {
      const auto record = records->Get(index);
      // Collected before the period is tested, so a sale inside the period keeps all its shares
      // even if some were recorded outside it.
      sharesOf[record.Data.Payment].push_back(record);
      // The blockchain's share stands for the sale, and its time decides whether the sale falls
      // into the period.
      if (record.Data.Purpose != TNftPurpose::PURPOSE_BLOCKCHAIN || !record.TimeEvent.InRange(start, end))
        continue;
      // Only neighbours are compared: blockchain shares of payments 7, 7, 9 give two sales. An
      // invoice counts once as long as its blockchain shares are not interleaved with those of
      // another.
      if (record.Data.Payment != lastSale) sales.push_back(record);
      lastSale = record.Data.Payment;
    }
  }

  std::map<std::string, TShares> totals;
  std::map<std::string, TJSON> pays;
  for (const auto& sale : sales) {
    TContractsResultChain::TBlock block;
    Require(Blockchain.ContractsResultChain()->TryGet(sale.Data.Payment, block), "invalid payment data");
    TPaymentData invoice;
    Require(TryReadResult(block.Data.ResultData, RESULT_TYPE_PAYMENT, invoice) &&
                invoice.Status == PAYMENT_UNPAID,
            "invalid payment data");
    TShares shares;
    // The total comes from the invoice, not from adding up the shares, and keeps the invoice's ten
    // decimals.
    shares.Total = invoice.Amount;
    for (const auto& record : sharesOf[sale.Data.Payment]) {
      TTransferChain::TBlock transfer;
      Require(Blockchain.TransferChain()->TryGet(record.Data.Transfer, transfer), "invalid payment data");
      const auto holding = Blockchain.OwnedTokenChain()->Get(transfer.Data.Tkn[1].TokenID).Data;
      // The deltas below are added as raw units, so the shares of one invoice must be in tokens
      // with the same decimals.
      shares.Decimals = Blockchain.IcoChain()->Get(holding.IcoID).Data.Decimals;
      switch (record.Data.Purpose) {
        case TNftPurpose::PURPOSE_OWNER: shares.Owner += transfer.Data.Delta; break;
        case TNftPurpose::PURPOSE_AUTHOR:
        case TNftPurpose::PURPOSE_COAUTHOR: shares.Authors += transfer.Data.Delta; break;
        case TNftPurpose::PURPOSE_BLOCKCHAIN: shares.Blockchain += transfer.Data.Delta; break;
        case TNftPurpose::PURPOSE_MARKETPLACE: shares.Marketplace += transfer.Data.Delta; break;
        default: break;
      }
    }
    const std::string currency = invoice.Currency.ToString();
    TNftConditionsChain::TBlock condition;
    // 0 stands for a missing condition and fails the check below.
    const int64_t itemID =
        Blockchain.NftConditionsChain()->TryGet(invoice.Link, condition) ? condition.Data.ItemID : 0;
    TNftItemsChain::TBlock item;
    Require(itemID > 0 && Blockchain.NftItemsChain()->TryGet(itemID, item), "invalid payment data");
    const auto nft = Blockchain.NftChain()->Get(item.Data.NftID);

    // The first sale in a currency finds a null here, which must become an array before an entry
    // is added.
    TJSON& group = pays[currency];
    if (group.is_null()) group = TJSON::array();
    TJSON& entry = AddJSONObject(group);
    entry["id"] = itemID;
    entry["name"] = NftItemTitle(nft.Data.Name.ToString(), nft.Data.TotalSupply, item.Data.ItemNumber);
    entry["is_collection"] = nft.Data.TotalSupply > 1;
    entry["pay_time"] = sale.TimeEvent.ToString();
    entry["pay_currency"] = currency;
    AddShares(entry, "pay_", shares);

    TShares& total = totals[currency];
    // These sums are raw units too, which needs one currency to mean one number of decimals.
    total.Decimals = shares.Decimals;
    total.Owner += shares.Owner;
    total.Authors += shares.Authors;
    total.Blockchain += shares.Blockchain;
    total.Marketplace += shares.Marketplace;
    total.Total += shares.Total;
  }
  TJSON& paysJson = AddJSONArray(json, "pays");
  // The currencies come out sorted, since `std::map` iterates by key. Each group is moved out, so
  // `pays` must not be read afterwards.
  for (auto& [currency, group] : pays) {
    TJSON& entry = AddJSONObject(paysJson);
    entry["currency"] = currency;
    entry["nft"] = std::move(group);
  }

  int64_t approved = 0;
  auto* conditions = Blockchain.NftConditionsChain();
  {
    const TDefer hold = conditions->OpenDefer();
    // Approvals are counted by their own time, whether or not the item was sold. Index 0 is left
    // out, as in the walks above.
    for (int64_t index = 1; index < conditions->Count(); ++index) {
      const auto condition = conditions->Get(index);
      if (condition.Data.Code == TNftCondition::CONDITION_CODE_APPROVED &&
          condition.TimeEvent.InRange(start, end))
        ++approved;
    }
  }
  json["approved_count"] = approved;
  json["sold_count"] = int64_t(sales.size());

  TJSON& totalsJson = AddJSONArray(json, "totals");
  for (const auto& [currency, total] : totals) {
    TJSON& entry = AddJSONObject(totalsJson);
    entry["currency"] = currency;
    AddShares(entry, "", total);
  }
  return json;
}
