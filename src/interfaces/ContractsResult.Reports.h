#pragma once
// What the contract results service reports to the screens.

#include <functional>
#include <string>

#include "ContractsResult.Games.Types.h"
#include "ContractsResult.Payments.Types.h"
#include "Lib.Stream.h"

// Where the requests and the bets' results go; each is called on the main
// thread and may be empty.
struct TContractsResultReports {
  std::function<void(const TPayments& payments)> DoContractPayments;
  std::function<void(const TPayment& payment)> ShowPaymentUpdate;
  std::function<void(const TPayment& payment)> ShowPaymentWait;
  // Asks `message`; `proc` gets the answer (at once, as OK, when `immediatelyOK`).
  std::function<void(const std::string& message, std::function<void(bool ok)> proc, bool immediatelyOK)>
      ShowMessageOKCancel;
  // Ends the waiting state of the screens that show one.
  std::function<void()> WaitCancel;
  std::function<void(const TDiceResult& diceResult)> DoDiceResult;
  std::function<void(const TCoinResult& coinResult)> DoCoinResult;
  std::function<void(const std::string& identity, const std::string& contractURI, const TBytes& resultData)>
      DoContractResult;
};
