/*
 * Checks that creating a token costs 20 in pay categories 0 and 1, that the networks tried share
 * receiving account 3, and that categories 2 and 200 throw.
 */
#include "Smartcontract.Token.Payments.h"

#include <gtest/gtest.h>

#include "Lib.Types.h"

TEST(TokenPayments, CreationCosts20InEitherCurrency) {
  EXPECT_EQ(GetTokenPrice(0), 20.0L);
  EXPECT_EQ(GetTokenPrice(1), 20.0L);
  EXPECT_EQ(GetTokenPaySymbol(0), "JXT");
  EXPECT_EQ(GetTokenPaySymbol(1), "NUBX");
  for (const char* network : {"mainnet", "testnet", "other"}) EXPECT_EQ(GetTokenPaymentAccount(network), 3);
}

TEST(TokenPayments, CategoryOutsideTheTableIsAnError) {
  EXPECT_THROW(GetTokenPrice(2), ERequireException);
  EXPECT_THROW(GetTokenPaySymbol(200), ERequireException);
}
