/*
 * Serves the requests common to the lotteries: DoGet routes a tail to one listing, DoMethod routes
 * a command to the webhook or to a call of the contract. A listing fetches start or stop records
 * directly, or scans the result blocks of an edition and sorts them by contract and record type.
 * What differs between lotteries comes from ReadTicket, ReadStop, WriteEdition, WriteWin and
 * switches such as OffersTickets. SetQuery must run before any routing, as the listings read their
 * parameters from Query.
 */
#include "WebApi.Lottery.h"

#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "App.Intf.h"
#include "Blockchain.Core.h"
#include "Crypto.Address.h"
#include "Lib.HTTPUtils.h"
#include "Lib.Types.h"
#include "Queries.Core.h"
#include "Smartcontract.System.DadorUzid.Types.h"
#include "Transaction.Utils.h"

namespace {

// The statuses held are those the payment filter passes: paid or declined.
std::string StateText(const std::map<int64_t, uint8_t>& statuses, int64_t link) {
  const auto found = statuses.find(link);
  // No entry means that the scan met no settled payment for this invoice.
  if (found == statuses.end()) return "unpaid";
  return found->second == PAYMENT_PAID ? "paid" : "declined";
}

}  // namespace

TWebApiLottery::TWebApiLottery(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore,
                               std::string uri)
    : TWebApiContract(blockchain, queriesCore), AppCore(appCore), URI(std::move(uri)) {}

std::string TWebApiLottery::DoGet(const std::string& tail) {
  SetQuery(tail);
  std::string rest;
  if (Query.Route("editions", rest)) return Editions(rest);
  if (Query.Route("payments")) return Payments();
  // A lottery that offers no tickets falls through to the unknown request, just as if the route
  // did not exist.
  if (Query.Route("tickets") && OffersTickets()) return Tickets();
  if (Query.Route("results")) return Results();
  if (Query.Route("winresult")) return WinResult();
  UnknownRequest(tail);
}

std::string TWebApiLottery::DoMethod(const std::string& tail, const TJSON& data) {
  SetQuery(tail);
  if (Query.Route("setwebhook")) {
    SetGamesWebhook(AppCore, data, URI);
    return "";
  }
  // The contract receives the whole data object as text, not just the members read below.
  const std::string dataText = JSONText(data);
  if (Query.Route("start")) {
    SendCommand("DoStart", StartParams(dataText));
  } else if (Query.Route("draw")) {
    // The edition stands at the top level for a draw but inside "data" for a purchase; at() raises
    // when it is missing, before any command is sent.
    const int32_t edition = data.at("edition").get<int32_t>();
    SendCommand("DoDraw", JoinParams({std::to_string(StartIndex(edition)), dataText}));
  } else if (Query.Route("buy") && OffersBuy()) {
    const int32_t edition = data.at("data").at("edition").get<int32_t>();
    SendCommand("DoBuy", JoinParams({std::to_string(StartIndex(edition)), dataText}));
  } else {
    UnknownMethod(tail);
  }
  return "";
}

std::string TWebApiLottery::Editions(const std::string& rest) {
  // "editions/n": one edition; anything that is not a number behind the slash
  // (a query included) lists them all.
  int32_t edition = 0;
  if (rest.starts_with("/") && !TryStrToInt32(rest.substr(1), edition)) edition = 0;
  TJSON reply = TJSON::object();
  TJSON& editions = AddJSONArray(reply, "editions");
  // Each entry is filled before the next one is appended, because growing the array can move the
  // earlier entries.
  for (const TResultBlock& start : QueriesCore.Contracts().GetStartEditions(URI, edition))
    WriteEdition(start, AddJSONObject(editions));
  return JSONText(reply);
}

std::string TWebApiLottery::Payments() {
  const int32_t edition = Query.IntValue("edition");
  const Queries::TContract contract = QueriesCore.Contracts().GetContract(URI, true);
  const int64_t paymentsID = PaymentsID();
  TJSON reply = TJSON::object();
  TJSON& payments = AddJSONArray(reply, "payments");
  ScanEdition(URI, edition, [&](const TResultBlock& block) {
    TPaymentData payment;
    // The order of the two tests matters: PaymentEdition may look at the payment only once
    // IsPaymentFor has filled it. Payments of other editions met in the scanned range are passed
    // over.
    if (!IsPaymentFor(block, paymentsID, contract.ID, payment) || PaymentEdition(payment) != edition)
      return true;
    TJSON& entry = AddJSONObject(payments);
    if (ListsPaymentIndex()) entry["index"] = block.ID;
    entry["buyer"] = block.Data.AccountID;
    entry["status"] = payment.Status;
    entry["amount"] = AmountJSON(payment.Amount);
    entry["seller"] = contract.OwnerID;
    entry["currency"] = CurrencyJSON(payment.Currency);
    entry["payment"] = payment.Invoice;
    entry["time"] = TimeJSON(block.TimeEvent);
    return true;
  });
  return JSONText(reply);
}

std::string TWebApiLottery::Tickets() {
  const int32_t edition = Query.IntValue("edition");
  const int64_t contractID = ContractID(URI);
  const int64_t paymentsID = PaymentsID();
  // Tickets are collected first and written after the scan, because the payment that decides a
  // ticket's state can come in a later block than the ticket.
  std::vector<std::pair<TResultBlock, TLotteryTicket>> tickets;
  std::map<int64_t, uint8_t> statuses;  // invoice → its latest settled status
  ScanEdition(URI, edition, [&](const TResultBlock& block) {
    TPaymentData payment;
    if (block.Data.ContractID == contractID) {
      const uint8_t type = ResultDataType(block.Data.ResultData);
      // Returning false ends the scan, so tickets and payments behind the stop record are not
      // read.
      if (type == RESULT_TYPE_STOP) return false;
      if (type == RESULT_TYPE_TICKET) {
        const TLotteryTicket ticket = ReadTicket(block.Data.ResultData);
        if (ticket.Edition == edition) tickets.emplace_back(block, ticket);
      }
    } else if (IsPaymentFor(block, paymentsID, contractID, payment)) {
      // A later block overwrites an earlier one: an invoice first declined and then paid ends up
      // as "paid".
      statuses[payment.Link] = payment.Status;
    }
    return true;
  });
  TJSON reply = TJSON::object();
  TJSON& list = AddJSONArray(reply, "tickets");
  for (const auto& [block, ticket] : tickets) {
    TJSON& entry = AddJSONObject(list);
    entry["index"] = block.ID;
    entry["edition"] = ticket.Edition;
    entry["buyer"] = block.Data.AccountID;
    entry["number"] = ticket.Num;
    entry["numbers"] = ticket.Numbers;
    entry["amount"] = AmountJSON(ticket.Amount);
    if (HasWinMul()) entry["winmul"] = ticket.WinMul / 10.0;
    entry["currency"] = CurrencyJSON(ticket.Currency);
    // The ticket's Link is the invoice under which the payments were noted above.
    entry["state"] = StateText(statuses, ticket.Link);
    entry["time"] = TimeJSON(block.TimeEvent);
  }
  return JSONText(reply);
}

std::string TWebApiLottery::Results() {
  // The edition is optional here; when the query has none, 0 is passed on.
  const int32_t edition = Query.ExistsIntValue("edition", 0);
  TJSON reply = TJSON::object();
  TJSON& editions = AddJSONArray(reply, "editions");
  for (const TResultBlock& stop : QueriesCore.Contracts().GetStopEditions(URI, edition)) {
    const TLotteryStop record = ReadStop(stop.Data.ResultData);
    TJSON& entry = AddJSONObject(editions);
    entry["edition"] = record.Edition;
    entry["win_numbers"] = record.WinNumbers;
    entry["currency"] = CurrencyJSON(record.Currency);
    entry["amount"] = AmountJSON(record.Amount);
    if (HasGameAmount()) entry["game_amount"] = AmountJSON(record.GameAmount);
    entry["win_amount"] = AmountJSON(record.WinAmount);
    entry["win_tickets"] = record.WinCount;
    entry["time"] = TimeJSON(stop.TimeEvent);
  }
  return JSONText(reply);
}

std::string TWebApiLottery::WinResult() {
  const int32_t edition = Query.IntValue("edition");
  const int64_t contractID = ContractID(URI);
  TJSON reply = TJSON::object();
  TJSON& tickets = AddJSONArray(reply, "tickets");
  // Set only by the stop record of the requested edition; it tells a finished edition without
  // winners, which gives an empty list, from one that has not been drawn.
  bool closed = false;
  ScanEdition(URI, edition, [&](const TResultBlock& block) {
    if (block.Data.ContractID != contractID) return true;
    const uint8_t type = ResultDataType(block.Data.ResultData);
    // The type is tested first so that ReadStop decodes stop records only. A stop of another
    // edition does not end the scan.
    if (type == RESULT_TYPE_STOP && ReadStop(block.Data.ResultData).Edition == edition) {
      closed = true;
      return false;
    }
    if (type == RESULT_TYPE_WIN) {
      const TLotteryTicket win = ReadTicket(block.Data.ResultData);
      // Wins are written as they are met, so the list holds those recorded before the stop.
      if (win.Edition == edition) WriteWin(block, win, AddJSONObject(tickets));
    }
    return true;
  });
  // Raises after the scan, which throws away any wins already written: an edition without its stop
  // record gets no partial answer.
  Require(closed, "no result of edition");
  return JSONText(reply);
}

std::string TWebApiLottery::StartParams(const std::string& dataText) { return dataText; }

// Writes a start record with its prize table, in a form shared by lotteries whose tables differ
// only in length. The caller must pass the number of values in its own table, as nothing here
// checks it against the stored data.
void TWebApiLottery::WriteJackpotEdition(const TResultBlock& start, size_t size, TJSON& entry) {
  // The two layouts agree on Edition, JackpotLink and Currency.
  const auto record = ReadResult<TDadorUzidStartData>(start.Data.ResultData, RESULT_TYPE_START);
  entry["index"] = start.ID;
  entry["edition"] = record.Edition;
  TJSON& jackpot = AddJSONArray(entry, "jackpot");
  // A link of 0 means that there is no prize table, and "jackpot" stays an empty array.
  if (record.JackpotLink != 0) {
    // Both prize tables keep their values from byte 8 on.
    const TResultData table = Blockchain.ContractsResultChain()->Get(record.JackpotLink).Data.ResultData;
    for (size_t i = 0; i < size; ++i) {
      TAmount value;
      // Value i begins i amount sizes after byte 8, so the third one starts two sizes further on.
      // Copying the bytes avoids reading an amount through a pointer into raw data.
      std::memcpy(&value, table.Data + 8 + i * sizeof value, sizeof value);
      jackpot.push_back(AmountJSON(value));
    }
  }
  // Added only after the prizes are in, since a new member can move the array that jackpot refers
  // to.
  entry["currency"] = CurrencyJSON(record.Currency);
  entry["time"] = TimeJSON(start.TimeEvent);
}

int64_t TWebApiLottery::StartIndex(int32_t edition) {
  // Turns the edition number a client knows into the index of its start record, which DoDraw and
  // DoBuy take as their first parameter.
  return QueriesCore.Contracts().GetStartEditionIndex(URI, edition, true);
}

void TWebApiLottery::SendCommand(const std::string& method, const std::string& params) {
  // Start, draw and buy all end here, so each command gets its own NewIdentity and goes to the
  // contract at URI.
  AppCore.DoOwnerContract(NewIdentity(), URI, method, params);
}
