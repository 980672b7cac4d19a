/*
 * Answers reads of the game from the contract results and turns the owner's commands into contract
 * calls. In DoGet, "games" and "results" decode start and stop records found by the contract
 * queries, while both payment requests share the chain walk in GetPayments. DoMethod finds the
 * chain index the command refers to, checks the edition's state where the command needs it, and
 * only then sends index and data through AppCore.DoOwnerContract.
 */
#include "WebApi.Zuduzaridu.h"

#include <algorithm>

#include "App.Intf.h"
#include "Blockchain.Core.h"
#include "Lib.HTTPUtils.h"
#include "Lib.Types.h"
#include "Queries.Core.h"
#include "Smartcontract.System.Json.h"
#include "Smartcontract.System.Lottery.Types.h"
#include "Smartcontract.System.Payment.Types.h"
#include "Smartcontract.System.Zuduzaridu.Types.h"
#include "Transaction.Utils.h"
#include "WebApi.Contract.h"

namespace {

constexpr char kGameURI[] = "system://zuduzaridu";
// Results read at once while walking the result chain.
constexpr int64_t kReadRange = 10000;

}  // namespace

std::string TWebApiZuduzaridu::DoGet(const std::string& rest) {
  Query = TWebQuery(rest);
  TQueriesContracts& contracts = QueriesCore.Contracts();
  std::string tail;
  if (Query.Route("games", tail)) {
    // games/3 names edition 3; anything that is not a number lists every edition.
    int32_t edition = 0;
    // The tail still has its leading slash, so "/3" is parsed as "3". The test for an empty tail
    // must come first, since substr(1) throws on an empty string.
    if (!tail.empty() && !TryStrToInt32(tail.substr(1), edition)) edition = 0;
    TJSON reply = TJSON::object();
    TJSON& editions = AddJSONArray(reply, "editions");
    for (const auto& block : contracts.GetStartEditions(kGameURI, edition)) {
      const auto start = ReadResult<TZuduzariduStartData>(block.Data.ResultData, RESULT_TYPE_START);
      TJSON& item = AddJSONObject(editions);
      item["game"] = start.Game;
      item["users"] = start.UserCount;
      item["amount"] = AmountJSON(start.Amount);
      item["currency"] = start.Currency.ToString();
      item["time"] = block.TimeEvent.ToString();
    }
    return JSONText(reply);
  }
  if (Query.Route("payments")) return GetPayments(Query.IntValue("game"), nullptr);
  if (Query.Route("payment")) {
    const int32_t edition = Query.IntValue("game");
    const int32_t invoice = Query.IntValue("invoice");
    // The pointer only tells "this invoice" from "no invoice given"; it refers to a local that
    // outlives the call.
    return GetPayments(edition, &invoice);
  }
  if (Query.Route("results")) {
    TJSON reply = TJSON::object();
    TJSON& games = AddJSONArray(reply, "games");
    for (const auto& block : contracts.GetStopEditions(kGameURI, Query.ExistsIntValue("game", 0))) {
      const auto stop = ReadResult<TZuduzariduStopData>(block.Data.ResultData, RESULT_TYPE_STOP);
      TJSON& item = AddJSONObject(games);
      item["game"] = stop.Game;
      item["currency"] = stop.Currency.ToString();
      item["amount"] = AmountJSON(stop.Amount);
      item["game_amount"] = AmountJSON(stop.Amount);
      item["win_amount"] = AmountJSON(stop.WinAmount);
      item["win_count"] = stop.WinCount;
      item["time"] = block.TimeEvent.ToString();
    }
    return JSONText(reply);
  }
  RaiseError("unknown contract request '" + rest + "'");
}

// Payments of different contracts and editions share one result chain, so this walks it from the
// edition's start record and filters each record by contract, type, game, edition and finally
// status or invoice.
std::string TWebApiZuduzaridu::GetPayments(int32_t edition, const int32_t* invoice) {
  TQueriesContracts& contracts = QueriesCore.Contracts();
  const Queries::TContract payments = contracts.GetContract(kPaymentsContractURI, true);
  const Queries::TContract game = contracts.GetContract(kGameURI, true);
  TJSON reply = TJSON::object();
  TJSON& list = AddJSONArray(reply, "payments");
  TContractsResultChain& results = *Blockchain.ContractsResultChain();
  const int64_t count = results.Count();
  // GetRange includes its last index, hence the -1. With 25000 results and a start at 12000 it
  // reads 12000 to 21999, then 22000 to 24999. The count is taken once, so results added during
  // the walk are left out.
  for (int64_t first = contracts.GetStartEditionIndex(kGameURI, edition, true); first < count;
       first += kReadRange) {
    for (const auto& block : results.GetRange(first, std::min(first + kReadRange, count) - 1)) {
      // The payment contract writes other records too; only payment records carry an invoice.
      TPaymentData payment;
      // The order matters: the contract is compared before anything is decoded, and `payment` may
      // be used below only because TryReadResult succeeded.
      if (block.Data.ContractID != payments.ID ||
          !TryReadResult(block.Data.ResultData, RESULT_TYPE_PAYMENT, payment))
        continue;
      if (payment.ContractID != game.ID || PaymentEdition(payment) != edition) continue;
      // Without an invoice, anything neither paid nor declined is skipped; with one, only the
      // number counts. A payment in another status thus shows up only when its invoice is asked
      // for.
      if (invoice == nullptr ? payment.Status != PAYMENT_PAID && payment.Status != PAYMENT_DECLINED
                             : payment.Invoice != *invoice)
        continue;
      TJSON& item = AddJSONObject(list);
      item["payment"] = payment.Invoice;
      item["buyer"] = block.Data.AccountID;
      item["status"] = payment.Status;
      item["amount"] = AmountJSON(payment.Amount);
      item["seller"] = game.OwnerID;
      item["currency"] = payment.Currency.ToString();
      item["time"] = block.TimeEvent.ToString();
    }
  }
  return JSONText(reply);
}

// Every command but "profit" sends two parameters: a chain index and the whole command data as
// JSON text, "game" included.
std::string TWebApiZuduzaridu::DoMethod(const std::string& method, const TJSON& data) {
  Query = TWebQuery(method);
  TQueriesContracts& contracts = QueriesCore.Contracts();
  const int32_t edition = int32_t(JsonInt(nlohmann::json(data), "game"));
  const std::string editionText = std::to_string(edition);
  const std::string dataText = JSONText(data);
  std::string contractMethod, firstParam;
  if (Query.Route("start")) {
    // Called with false, the lookup gives 0 for an edition without a start record, which is what a
    // new edition needs.
    Require(contracts.GetStartEditionIndex(kGameURI, edition, false) == 0,
            "game is running '" + editionText + "'");
    contractMethod = "DoStart";
    // The new edition has no index yet, so the newest started edition's index is sent; the other
    // commands send the start index of the edition they name.
    firstParam = std::to_string(contracts.GetLastStartEditionIndex(kGameURI));
  } else if (Query.Route("end")) {
    contractMethod = "DoEnd";
    firstParam = std::to_string(contracts.GetStartEditionIndex(kGameURI, edition, true));
  } else if (Query.Route("buy") || Query.Route("cancelpay")) {
    contractMethod = Query.Route("buy") ? "DoBuy" : "DoCancelPay";
    firstParam = std::to_string(contracts.GetStartEditionIndex(kGameURI, edition, true));
    // Buying and cancelling need an edition without a stop record, so both are refused here before
    // any request is made.
    Require(contracts.GetStopEditionIndex(kGameURI, edition, false) == 0,
            "game is stopped '" + editionText + "'");
  } else if (Query.Route("profit")) {
    // Takes the data alone, with no index, and so returns before the shared two-parameter call
    // below.
    AppCore.DoOwnerContract(NewIdentity(), kGameURI, "DoProfit", dataText);
    return "";
  } else {
    RaiseError("unknown contract method '" + method + "'");
  }
  AppCore.DoOwnerContract(NewIdentity(), kGameURI, contractMethod, JoinParams({firstParam, dataText}));
  return "";
}
