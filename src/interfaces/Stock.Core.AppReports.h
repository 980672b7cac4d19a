#pragma once
// What the rate table tells the application core, and what it asks of it.
// Everything is called on the main thread. An unset report is dropped; an unset
// question raises (std::bad_function_call).

#include <cstdint>
#include <functional>
#include <string>

struct TStockAppReports {
  // The DEX's pair list is wanted for its rates: asked of a ready DEX, or the
  // DEX is connected first (its log-in asks for the list).
  std::function<void()> DEXRequestPairs;
  std::function<void()> DEXConnect;
  // The list came in over a connection made only for it.
  std::function<void()> DEXDisconnect;
  // The native coin's new USD rate, for the screens of a logged-in account.
  std::function<void(const std::string& symbol, long double exchangeRate)> SetUSDRate;
};

// The core's state the rate table goes by.
struct TStockAppQuestions {
  std::function<bool()> IsDEXReady;
  // The logged-in account; 0 when none is.
  std::function<int64_t()> GetAccountID;
};
