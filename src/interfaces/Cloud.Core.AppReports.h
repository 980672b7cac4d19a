#pragma once
// What the cloud exchange client tells the application core, and what it has
// the core pay on chain or answer. Everything is called on the main thread. An
// unset report is dropped; an unset call raises (std::bad_function_call), so
// that the service's request is refused rather than answered as if paid.

#include <cstdint>
#include <functional>
#include <string>

struct TCloudAppReports {
  std::function<void(bool connected)> SetCloudConnected;
  // `code` is the service's error number as text.
  std::function<void(const std::string& code, const std::string& text)> SetCloudError;
  std::function<void(long double ratioBTC, long double ratioLTC, long double ratioETH, long double ratioTRX)>
      SetCloudRatio;
  // The service returned the exchange under way.
  std::function<void(int32_t actionID)> CloudExchangeBack;
};

// The on-chain side of the service's steps and the balance they go by; each
// raises when it is refused or fails.
struct TCloudAppCalls {
  // The service's forging of `amount` of `symbol` for the account `buyerID`.
  std::function<void(int64_t buyerID, const std::string& symbol, long double amount, long double commission)>
      ForgingBySymbol;
  // The payment of a confirmed exchange to `address` (an account ID in decimal).
  std::function<void(const std::string& symbol, const std::string& address, long double amount)>
      CloudExchangeTransfer;
  // A refund's tokens given back.
  std::function<void(const std::string& symbol, long double amount)> BurnToken;
  // The on-chain side of a new offer, paid before the offer is sent.
  std::function<void(int32_t direction, const std::string& symbol1, const std::string& symbol2,
                     int64_t offerAccount, long double amount, long double ratio)>
      CloudPayOffer;
  // The logged-in account's balance of `symbol` (only what it may spend when `available`).
  std::function<long double(const std::string& symbol, bool available)> GetBalance;
};
