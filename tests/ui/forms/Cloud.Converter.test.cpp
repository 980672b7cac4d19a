/*
 * Checks the converter's arithmetic between a token and a crypto coin in both directions. The
 * first test takes each table case through a fresh converter: ratio and commission, then symbols,
 * direction and entered amount, and last Update, after which the results are read. The second test
 * never calls Update and reads what SetCloudRatio alone recomputes.
 */
#include "Cloud.Converter.h"

#include <gtest/gtest.h>

namespace {

struct TConverterCase {
  const char* Name;
  const char* Token;
  const char* Crypto;
  TDirection Direction;
  long double Enter;
  // Expected results. JXT's ratio is 1.02 over the cloud ratio, 1.02 / 2 = 0.51, while ZBTC stays
  // at 1. CryptoTotal adds the commission, 0.51 + 0.001 = 0.511, and a refund divides that sum by
  // the token ratio.
  long double TokenRatio, TokenAmount, CryptoAmount, CryptoTotal;
};

// Ratios: BTC 2 at the cloud, LTC none; commissions: BTC 0.001.
const TConverterCase kCases[] = {
    {"the wrapped token forged 1 to 1", "ZBTC", "BTC", TDirection::Forging, 0.5L, 1, 0.5L, 0.5L, 0.501L},
    {"the wrapped token refunded 1 to 1", "ZBTC", "BTC", TDirection::Refund, 0.5L, 1, 0.5L, 0.5L, 0.501L},
    {"another token at 1.02 over the ratio", "JXT", "BTC", TDirection::Forging, 0.51L, 0.51L, 1, 0.51L,
     0.511L},
    {"another token refunded", "JXT", "BTC", TDirection::Refund, 1, 0.51L, 1, 0.51L, 0.511L / 0.51L},
    {"a coin without a ratio", "JXT", "LTC", TDirection::Forging, 0.5L, 0, 0, 0, 0},
    {"nothing entered", "ZBTC", "BTC", TDirection::Forging, 0, 1, 0, 0, 0},
};

TEST(Converter, AmountsFollowTheRatioTheCommissionAndTheDirection) {
  for (const TConverterCase& c : kCases) {
    TConverter converter;
    converter.SetCloudRatio("BTC", 2);
    converter.SetCommission("BTC", 0.001L);
    converter.TokenSymbol = c.Token;
    converter.CryptoSymbol = c.Crypto;
    if (c.Direction == TDirection::Refund) converter.SwitchDirection();
    converter.EnterAmount = c.Enter;
    converter.Update();
    EXPECT_NEAR(converter.TokenRatio, c.TokenRatio, 1e-15L) << c.Name;
    EXPECT_NEAR(converter.TokenAmount, c.TokenAmount, 1e-15L) << c.Name;
    EXPECT_NEAR(converter.CryptoAmount, c.CryptoAmount, 1e-15L) << c.Name;
    EXPECT_NEAR(converter.CryptoTotal, c.CryptoTotal, 1e-15L) << c.Name;
  }
}

TEST(Converter, ANewRatioRecomputesOnlyForTheChosenCoin) {
  TConverter converter;
  converter.TokenSymbol = "JXT";
  converter.CryptoSymbol = "BTC";
  converter.EnterAmount = 1;
  converter.SetCloudRatio("LTC", 4);
  EXPECT_EQ(converter.TokenAmount, 0);
  // The token ratio becomes 1.02 / 1.02 = 1, so the 1 entered above turns into 1 token.
  converter.SetCloudRatio("BTC", 1.02L);
  EXPECT_NEAR(converter.TokenAmount, 1, 1e-15L);
  converter.SwitchDirection();
  converter.SwitchDirection();
  EXPECT_EQ(converter.Direction, TDirection::Forging);
}

}  // namespace
