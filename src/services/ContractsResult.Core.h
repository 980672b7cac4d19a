#pragma once
// What the system contracts write for the logged-in account into the contract
// result chain: the payment requests (invoices) addressed to it, kept current
// as their status changes, and the result of its own last dice and coin bet.
// Also answers a payment request and places dice and coin bets after their
// checks. Each look reads only the results added since the last. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "ContractsResult.Games.Types.h"
#include "ContractsResult.Payments.Types.h"
#include "ContractsResult.Reports.h"
#include "Lib.Stream.h"
#include "Services.Intf.h"

class TBlockchain;
class TQueriesCore;
class TValuesStorage;

namespace Queries {
struct TContractResult;
}

class TContractsResultCore final : public IContractsResultCore {
 public:
  TContractsResultCore(TBlockchain& blockchain, TQueriesCore& queriesCore, TValuesStorage& valuesStorage,
                       TContractsResultReports reports);

  void DoSwitchNetwork(const std::string& networkName) override;
  // Starts over from the first result for `accountID` (0: none).
  void SetAccount(int64_t accountID) override;
  // Reads the new results; hands the list on when a request was added.
  void DoContractsResult() override;
  // The requests, newest first, to the screens.
  void DoUpdatePayments() override;
  // Pays (after the user's OK) or declines (at once) the request `paymentID`;
  // nothing for an unknown request; any other status raises "forbidden payment status".
  // Sends nothing for a request whose earlier answer waits; when nothing is
  // sent (that, or Cancel) the screens' wait ends (WaitCancel). The answer's
  // step runs through `answered`.
  bool DoPayment(int64_t paymentID, TPaymentStatus status, const TPaymentAnswer& answered) override;
  // `sides`: bit f - 1 set for face f. Raises "no choice", the insufficient
  // funds text, or the minimum or maximum bet text, and then sends nothing.
  void DoDiceGame(uint8_t sides, long double amount, const std::string& currency) override;
  void DoCoinGame(TCoinSide side, long double amount, const std::string& currency) override;
  // Raise "not logged" without an account; nothing more.
  void SetWebhook(const std::string& url, const std::string& payName) override;
  void SetGamesWebhook(const std::string& url, const std::string& gameURI) override;

  const TPayments& Payments() const { return FPayments; }
  const std::string& DiceIdentity() const { return FDiceIdentity; }
  const std::string& CoinIdentity() const { return FCoinIdentity; }

 private:
  // True when the result added a request.
  bool DoPaymentResult(const Queries::TContractResult& result, TDateTime time);
  void DoGameResult(const Queries::TContractResult& result, TDateTime time);
  // Checks a bet common to both games; raises its message.
  void CheckBet(const std::string& gameURI, long double amount, const std::string& currency);
  // True when the status went.
  bool SendPayment(int64_t paymentID, TPaymentStatus status);
  void RequireLogged() const;

  TBlockchain& FBlockchain;
  TQueriesCore& FQueriesCore;
  TContractsResultReports FReports;
  int64_t FAccountID = 0;
  int64_t FStartIndex = 1;
  TPayments FPayments;
  std::string FDiceIdentity;
  std::string FCoinIdentity;
};
