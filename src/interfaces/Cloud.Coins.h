#pragma once
// The outside coins the account keeps on the cloud exchange, and what the
// wallet screens know of each: which chain pays its withdrawal fee, whether
// its chain shows an address's history, which coins forge into the platform
// tokens that wrap them. Pure functions of their arguments; tickers compare
// exactly.

#include <string>

// The coins that forge into the platform token wrapping them ("Z" + coin), in
// the order the swap offers them.
inline constexpr const char* kCloudForgingCoins[] = {"BTC", "LTC", "ETH"};

// True when the chain of `symbol` has a public explorer for the history of an
// address (BTC, LTC, ETH, USDT, TRX, TRON_USDT).
bool CloudCoinHasHistory(const std::string& symbol);

// The ticker the withdrawal fee of `symbol` is paid in: ETH for the tokens on
// Ethereum (USDT, rEDO), empty for the coins on TRON (TRX, TRON_USDT), where
// the exchange takes none, else the coin itself.
std::string CloudFeeSymbol(const std::string& symbol);

// The withdrawal fee of `symbol` out of the exchange's commissions of its
// three chains: the commission of the chain that pays it, in that chain's
// coin; 0 in the coin's own ticker for every other coin.
struct TCloudFee {
  std::string Symbol;
  long double Amount = 0;
};
TCloudFee CloudWithdrawalFee(const std::string& symbol, long double commissionBTC, long double commissionLTC,
                             long double commissionETH);
