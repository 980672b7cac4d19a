#include "Cloud.Coins.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CloudCoins, EachCoinsFeeIsPaidOnItsChain) {
  struct TCase {
    std::string Symbol;
    std::string FeeSymbol;  // what CloudFeeSymbol names
    TCloudFee Fee;          // out of the commissions 1 (BTC), 2 (LTC), 3 (ETH)
    bool HasHistory;
  };
  const TCase cases[] = {
      {"BTC", "BTC", {"BTC", 1}, true},
      {"LTC", "LTC", {"LTC", 2}, true},
      {"ETH", "ETH", {"ETH", 3}, true},
      // The tokens on Ethereum pay in ETH.
      {"USDT", "ETH", {"ETH", 3}, true},
      {"rEDO", "ETH", {"ETH", 3}, false},
      // The coins on TRON pay nothing.
      {"TRX", "", {"TRX", 0}, true},
      {"TRON_USDT", "", {"TRON_USDT", 0}, true},
      // Any other coin pays nothing, in its own ticker; tickers compare exactly.
      {"JXT", "JXT", {"JXT", 0}, false},
      {"btc", "btc", {"btc", 0}, false},
      {"redo", "redo", {"redo", 0}, false},
      {"", "", {"", 0}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Symbol);
    EXPECT_EQ(CloudFeeSymbol(c.Symbol), c.FeeSymbol);
    const TCloudFee fee = CloudWithdrawalFee(c.Symbol, 1, 2, 3);
    EXPECT_EQ(fee.Symbol, c.Fee.Symbol);
    EXPECT_EQ(fee.Amount, c.Fee.Amount);
    EXPECT_EQ(CloudCoinHasHistory(c.Symbol), c.HasHistory);
  }
}

}  // namespace
