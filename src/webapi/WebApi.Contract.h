#pragma once
// What the handlers of the system contracts' APIs share: the chain database and
// query objects they read, the query of the request in hand, the JSON forms of
// amounts, currencies and times, the scans of "contracts-result" and the test
// that finds the payments made for a contract.
//
// Handlers run on the main thread, one request at a time; every failure is an
// exception whose message the router answers with.

#include <cstdint>
#include <functional>
#include <string>

#include "Blockchain.Contracts.h"
#include "Smartcontract.System.Payment.Types.h"
#include "WebApi.Types.h"

class IAppCore;
class TBlockchain;
class TQueriesCore;

// An amount of 10 decimals as a JSON number in whole units ("12.5", "0.0001").
TJSON AmountJSON(TAmount amount);
// The symbol; "" when its first byte is 0.
std::string CurrencyJSON(const TContractCurrency& currency);
// "yyyy-mm-ddThh:nn:ss.000Z".
std::string TimeJSON(TUnixTime time);
// The edition a game's payment is for: the first four bytes of its contract data.
int32_t PaymentEdition(const TPaymentData& payment);
// The identity of a new contract request.
std::string NewIdentity();

class TWebApiContract {
 public:
  using TResultBlock = TContractsResultChain::TBlock;
  // Return false to end a scan.
  using TVisit = std::function<bool(const TResultBlock& block)>;

  // `blockchain` and `queriesCore` are borrowed and must outlive the handler.
  TWebApiContract(TBlockchain& blockchain, TQueriesCore& queriesCore);
  TWebApiContract(const TWebApiContract&) = delete;
  TWebApiContract& operator=(const TWebApiContract&) = delete;

 protected:
  // Parses the tail of a request (path and query) into Query.
  void SetQuery(const std::string& tail);
  // The registered contract's ID; raises "unknown contract '%s'".
  int64_t ContractID(const std::string& uri);
  int64_t ResultCount();

  // Blocks Count - 1 down to 1 until `visit` declines.
  void ScanNewest(const TVisit& visit);
  // Blocks `start` (at least 1) up to the last, until `visit` declines; the
  // chain's block count, from which a client reads on.
  int64_t ScanFrom(int64_t start, const TVisit& visit);
  // The cursor of the request: the query value "index" (default 1).
  int64_t CursorIndex() const;
  // From the start block of `edition` of the contract up to the last block;
  // raises "unknown edition '%d'".
  void ScanEdition(const std::string& uri, int32_t edition, const TVisit& visit);

  // The payment contract's ID; 0 when it is not registered.
  int64_t PaymentsID();
  // Whether `block`, a result of the payment contract `paymentsID`, settles a
  // payment for `contractID` as paid or declined (unpaid and failed records are
  // not reported); `payment` gets its record.
  static bool IsPaymentFor(const TResultBlock& block, int64_t paymentsID, int64_t contractID,
                           TPaymentData& payment);

  // The cursor scan of the payments settled for `contractID`: "payments" with
  // the entries "index", "payment", "type" (by `typeOf`; left out when null),
  // "account", "status" (by `statusOf`), "amount", "currency", "time"; then
  // "index", the chain's block count.
  using TPaymentTypeForm = std::string (*)(const TPaymentData& payment);
  using TPaymentStatusForm = TJSON (*)(uint8_t status);
  std::string SettledPayments(int64_t contractID, TPaymentTypeForm typeOf, TPaymentStatusForm statusOf);

  // "token" of `data` with a-z as A-Z.
  static std::string TokenSymbolOf(const TJSON& data);
  // The integer `name` of `data`; a number that is not a whole one of 32 bits
  // raises "invalid value \"<name>\"" rather than being cut.
  static int32_t Int32Of(const TJSON& data, const std::string& name);

  [[noreturn]] static void UnknownRequest(const std::string& tail);
  [[noreturn]] static void UnknownMethod(const std::string& tail);
  // "setwebhook": the games webhook of `uri` through the core, which requires
  // a logged-in account; "url" is required.
  static void SetGamesWebhook(IAppCore& appCore, const TJSON& data, const std::string& uri);

  TBlockchain& Blockchain;
  TQueriesCore& QueriesCore;
  TWebQuery Query;
};

// A game played through the wallet: the API lists its newest results and sets
// its webhook.
class TWebApiGame : public TWebApiContract {
 public:
  using TWriteGame = void (*)(const TResultBlock& block, TJSON& entry);

  // "results[?count=n]": the newest n games (default 10) under "games", ending
  // at the first result of the game whose byte 2 is not RESULT_TYPE_GAME.
  std::string DoGet(const std::string& tail);
  // "setwebhook" with "url"; the empty text for {"success": true}.
  std::string DoMethod(const std::string& tail, const TJSON& data);

 protected:
  // `appCore` is borrowed and must outlive the handler; `write` fills an entry.
  TWebApiGame(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore, const char* uri,
              TWriteGame write);

 private:
  IAppCore& AppCore;
  const char* const URI;
  const TWriteGame Write;
};
