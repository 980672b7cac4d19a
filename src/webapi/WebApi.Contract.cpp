/*
 * Answers requests about system contracts by walking the chain of contract results and collecting
 * the matching blocks into a JSON reply. SetQuery must run first, because the route test, the
 * cursor and the count are all read from Query. A handler then resolves its contract's ID and
 * starts a scan, whose visitor filters by that ID, adds entries and steers the loop through its
 * return value. Payments are read upward from a client's cursor, games downward from the newest
 * block.
 */
#include "WebApi.Contract.h"

#include <algorithm>
#include <cstring>

#include "App.Intf.h"
#include "Blockchain.Core.h"
#include "Crypto.Address.h"
#include "Lib.Text.h"
#include "Lib.Types.h"
#include "Queries.Core.h"

namespace {

// The length of the identity a command's results carry.

}  // namespace

TJSON AmountJSON(TAmount amount) { return JSONNumber(TAmountHelper::ToString(amount, 10, '.')); }

std::string CurrencyJSON(const TContractCurrency& currency) { return currency.ToString(); }

std::string NewIdentity() { return RandomIdString(kIdentityLength); }

int32_t PaymentEdition(const TPaymentData& payment) {
  int32_t edition;
  // Copied bytewise, so the contract data needs no int32_t alignment; the bytes are taken in the
  // host's order.
  std::memcpy(&edition, payment.ContractData, sizeof edition);
  return edition;
}

std::string TimeJSON(TUnixTime time) { return time.ToString(); }

TWebApiContract::TWebApiContract(TBlockchain& blockchain, TQueriesCore& queriesCore)
    : Blockchain(blockchain), QueriesCore(queriesCore) {}

void TWebApiContract::SetQuery(const std::string& tail) { Query = TWebQuery(tail); }

int64_t TWebApiContract::ContractID(const std::string& uri) {
  return QueriesCore.Contracts().GetContract(uri, true).ID;
}

int64_t TWebApiContract::ResultCount() { return Blockchain.ContractsResultChain()->Count(); }

void TWebApiContract::ScanNewest(const TVisit& visit) {
  auto& chain = *Blockchain.ContractsResultChain();
  // Held until the scope ends, so a return from the middle of the loop or a throwing visitor
  // releases it too.
  const TDefer hold = chain.OpenDefer();
  // With a count of 5 this visits 4, 3, 2, 1; a chain of one block or none visits nothing.
  for (int64_t i = chain.Count() - 1; i >= 1; --i)
    if (!visit(chain.Get(i))) return;
}

int64_t TWebApiContract::ScanFrom(int64_t start, const TVisit& visit) {
  auto& chain = *Blockchain.ContractsResultChain();
  const TDefer hold = chain.OpenDefer();
  // Taken once, so the loop's end and the returned cursor agree.
  const int64_t count = chain.Count();
  for (int64_t i = std::max<int64_t>(start, 1); i < count; ++i)
    if (!visit(chain.Get(i))) break;
  // Returned even when the visitor stopped early, so a caller that hands it out as a cursor must
  // visit to the end. With 8 blocks and a start of 5, blocks 5 to 7 are visited and 8 is where the
  // next request begins.
  return count;
}

int64_t TWebApiContract::CursorIndex() const { return Query.Value("index", int64_t(1)); }

void TWebApiContract::ScanEdition(const std::string& uri, int32_t edition, const TVisit& visit) {
  ScanFrom(QueriesCore.Contracts().GetStartEditionIndex(uri, edition, true), visit);
}

int64_t TWebApiContract::PaymentsID() {
  return QueriesCore.Contracts().GetContract(kPaymentsContractURI, false).ID;
}

bool TWebApiContract::IsPaymentFor(const TResultBlock& block, int64_t paymentsID, int64_t contractID,
                                   TPaymentData& payment) {
  // An ID of 0 means no payment contract is registered, so it must not be compared with the
  // block's ID.
  if (paymentsID == 0 || block.Data.ContractID != paymentsID) return false;
  // The read comes first because it fills the payment that the following tests look at.
  return TryReadResult(block.Data.ResultData, RESULT_TYPE_PAYMENT, payment) &&
         payment.ContractID == contractID &&
         (payment.Status == PAYMENT_PAID || payment.Status == PAYMENT_DECLINED);
}

std::string TWebApiContract::SettledPayments(int64_t contractID, TPaymentTypeForm typeOf,
                                             TPaymentStatusForm statusOf) {
  const int64_t paymentsID = PaymentsID();
  TJSON reply = TJSON::object();
  TJSON& payments = AddJSONArray(reply, "payments");
  // The right side is evaluated first, so the payments are complete before "index" is added to the
  // reply.
  reply["index"] = ScanFrom(CursorIndex(), [&](const TResultBlock& block) {
    TPaymentData payment;
    if (!IsPaymentFor(block, paymentsID, contractID, payment)) return true;
    TJSON& entry = AddJSONObject(payments);
    entry["index"] = block.ID;
    entry["payment"] = payment.Invoice;
    if (typeOf != nullptr) entry["type"] = typeOf(payment);
    entry["account"] = block.Data.AccountID;
    entry["status"] = statusOf(payment.Status);
    entry["amount"] = AmountJSON(payment.Amount);
    entry["currency"] = CurrencyJSON(payment.Currency);
    entry["time"] = TimeJSON(block.TimeEvent);
    return true;
  });
  return JSONText(reply);
}

std::string TWebApiContract::TokenSymbolOf(const TJSON& data) {
  return UpperAscii(data.at("token").get<std::string>());
}

int32_t TWebApiContract::Int32Of(const TJSON& data, const std::string& name) {
  const TJSON& value = data.at(name);
  if (!value.is_number()) return value.get<int32_t>();  // the JSON library's type error
  const int64_t number = JSONInteger(value, name);
  // The range is tested on 64 bits: 4294967297 raises here, where a bare cast would give 1.
  Require(number >= INT32_MIN && number <= INT32_MAX, "invalid value \"" + name + "\"");
  return int32_t(number);
}

void TWebApiContract::UnknownRequest(const std::string& tail) {
  RaiseError("unknown contract request '%s'", {TFormatArg(tail)});
}

void TWebApiContract::UnknownMethod(const std::string& tail) {
  RaiseError("unknown contract method '%s'", {TFormatArg(tail)});
}

void TWebApiContract::SetGamesWebhook(IAppCore& appCore, const TJSON& data, const std::string& uri) {
  appCore.SetGamesWebhook(data.at("url").get<std::string>(), uri);
}

TWebApiGame::TWebApiGame(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore,
                         const char* uri, TWriteGame write)
    : TWebApiContract(blockchain, queriesCore), AppCore(appCore), URI(uri), Write(write) {}

std::string TWebApiGame::DoGet(const std::string& tail) {
  SetQuery(tail);
  if (!Query.Route("results")) UnknownRequest(tail);
  const int64_t contractID = ContractID(URI);
  int64_t count = Query.Value("count", int64_t(10));
  TJSON reply = TJSON::object();
  TJSON& games = AddJSONArray(reply, "games");
  ScanNewest([&](const TResultBlock& block) {
    // Tested before the block is looked at, so a count of 0 or below lists nothing; with a count
    // of 2 the visit after the second game ends the scan.
    if (count <= 0) return false;
    // Other contracts' blocks are skipped before the type test, which would otherwise end the scan
    // at them.
    if (block.Data.ContractID != contractID) return true;
    // Coin and dice results keep their type in byte 2.
    TResultCoinData game;
    if (!TryReadResult(block.Data.ResultData, RESULT_TYPE_GAME, game)) return false;
    Write(block, AddJSONObject(games));
    --count;
    return true;
  });
  return JSONText(reply);
}

std::string TWebApiGame::DoMethod(const std::string& tail, const TJSON& data) {
  SetQuery(tail);
  if (!Query.Route("setwebhook")) UnknownMethod(tail);
  SetGamesWebhook(AppCore, data, URI);
  return "";
}
