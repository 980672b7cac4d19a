/*
 * Answers questions about a coin from its ticker alone, by exact, case-sensitive comparison;
 * CloudWithdrawalFee relies on CloudFeeSymbol to choose which of the three commissions applies.
 */
#include "Cloud.Coins.h"

bool CloudCoinHasHistory(const std::string& symbol) {
  for (const char* coin : {"BTC", "LTC", "ETH", "USDT", "TRX", "TRON_USDT"})
    if (symbol == coin) return true;
  return false;
}

std::string CloudFeeSymbol(const std::string& symbol) {
  if (symbol == "USDT" || symbol == "rEDO") return "ETH";
  if (symbol == "TRX" || symbol == "TRON_USDT") return {};
  return symbol;
}

TCloudFee CloudWithdrawalFee(const std::string& symbol, long double commissionBTC, long double commissionLTC,
                             long double commissionETH) {
  const std::string paidIn = CloudFeeSymbol(symbol);
  if (paidIn == "BTC") return {paidIn, commissionBTC};
  if (paidIn == "LTC") return {paidIn, commissionLTC};
  if (paidIn == "ETH") return {paidIn, commissionETH};
  // TRX arrives here with an empty paidIn, so the coin's own ticker is returned instead.
  return {symbol, 0};
}
