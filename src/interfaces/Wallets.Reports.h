#pragma once
// What the wallet client reports to the screens.

#include <functional>
#include <string>

#include "Balances.Types.h"

// Where the client's answers go (the screens, as the program wires them); an
// unset procedure drops its reports.
struct TWalletReports {
  // The history of an address of `symbol`, in the explorer's order.
  std::function<void(const std::string& symbol, const Balances::TTransactions& transactions)> SetTxs;
  // That history could not be had: `error` says why (in English).
  std::function<void(const std::string& symbol, const std::string& error)> SetTxsFailed;
};
