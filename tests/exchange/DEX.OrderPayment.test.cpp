/*
 * Checks what an order costs and whether a proposed payment is exactly that cost. The first test
 * computes payments with DexOrderPayment from an order and a pair's fees; the second asks
 * DexPaymentMatches to accept or refuse a symbol and amount for an order. Order and Config share a
 * default pair, so a case whose configuration belongs to another pair has to name it.
 */
#include "DEX.OrderPayment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TDexOrder Order(bool buy, long double amount, long double price, const std::string& pair = "ZBTC/NUBX") {
  TDexOrder order;
  order.Side = buy;
  order.Pair = pair;
  order.Amount = amount;
  order.Price = price;
  return order;
}

TDexPairConfig Config(long double feeBuy, long double feeSell, const std::string& pair = "ZBTC/NUBX") {
  TDexPairConfig config;
  config.Pair = pair;
  config.FeeBuy = feeBuy;
  config.FeeSell = feeSell;
  return config;
}

TEST(DexOrderPayment, ABuyPaysItsTotalAndFeeInTheCounterTokenASellItsAmountOfTheBase) {
  const struct {
    const char* Case;
    TDexOrder Order;
    const char *Base, *Counter, *Symbol;
    // Fee is the total times the rate of the order's side: 50 * 0.001 = 0.05 for the first buy and
    // 50 * 0.002 = 0.1 for the first sale. The buy's Amount adds it, 50.05, while the sale's
    // Amount stays at the 10 sold.
    long double Total, Fee, Amount;
  } cases[] = {
      {"buy 10 at 5 with a fee of 0.1 %", Order(true, 10, 5), "ZBTC", "NUBX", "NUBX", 50, 0.05L, 50.05L},
      {"sell 10 at 5 with a fee of 0.2 %", Order(false, 10, 5), "ZBTC", "NUBX", "ZBTC", 50, 0.1L, 10},
      {"buy 2 at 1.5", Order(true, 2, 1.5L, "ABC/QVX"), "ABC", "QVX", "QVX", 3, 0.003L, 3.003L},
      {"a pair without a slash", Order(true, 1, 1, "ZBTCNUBX"), "", "", "", 1, 0.001L, 1.001L},
      {"a pair with two slashes", Order(false, 1, 1, "A/B/C"), "", "", "", 1, 0.002L, 1},
      {"a pair without a counter", Order(true, 1, 1, "ZBTC/"), "", "", "", 1, 0.001L, 1.001L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // The two rates differ so that taking the wrong side's fee shows up. A pair that does not
    // split into two symbols leaves the symbols empty, yet the figures are still computed.
    const TDexOrderPayment payment = DexOrderPayment(c.Order, Config(0.001L, 0.002L));
    EXPECT_EQ(payment.Base, c.Base);
    EXPECT_EQ(payment.Counter, c.Counter);
    EXPECT_EQ(payment.Symbol, c.Symbol);
    EXPECT_NEAR(double(payment.Total), double(c.Total), 1e-12);
    EXPECT_NEAR(double(payment.Fee), double(c.Fee), 1e-12);
    EXPECT_NEAR(double(payment.Amount), double(c.Amount), 1e-12);
  }
}

// The payments that an order may not be given: each is one the screen could
// once have passed for "buy 10 ZBTC at 5 NUBX, fee 0.1 %".
TEST(DexOrderPayment, OnlyThePaymentTheOrderNeedsMatchesIt) {
  // Comparisons such as "the difference is too large" are false for NaN, so a check that refuses
  // on that condition alone would let it through.
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const struct {
    const char* Case;
    TDexOrder Order;
    TDexPairConfig Config;
    const char* Symbol;
    // The refused figures come from plausible miscalculations: 500.5 is 100 * 5 with the fee of
    // 0.1 %, 50.5 is 50 with a fee of 1 %, and 50.0500000001 is off by just 1E-10.
    long double Amount;
    bool Matches;
  } cases[] = {
      {"total and fee", Order(true, 10, 5), Config(0.001L, 0), "NUBX", 50.05L, true},
      {"the total of an amount retyped to 100", Order(true, 10, 5), Config(0.001L, 0), "NUBX", 500.5L, false},
      {"the amount of the entry switched to selling", Order(true, 10, 5), Config(0.001L, 0), "ZBTC", 10,
       false},
      {"nothing, as after another pair was opened", Order(true, 10, 5), Config(0.001L, 0), "NUBX", 0, false},
      {"the total without its fee", Order(true, 10, 5), Config(0.001L, 0), "NUBX", 50, false},
      {"the previous pair's fee of 1 %", Order(true, 10, 5), Config(0.01L, 0, "QVX/NUBX"), "NUBX", 50.5L,
       false},
      {"the right figure under another pair's configuration", Order(true, 10, 5),
       Config(0.001L, 0, "QVX/NUBX"), "NUBX", 50.05L, false},
      {"a figure off by a tenth decimal", Order(true, 10, 5), Config(0.001L, 0), "NUBX", 50.0500000001L,
       false},
      {"a sale's amount", Order(false, 10, 5), Config(0, 0.002L), "ZBTC", 10, true},
      {"a sale paid in the counter token", Order(false, 10, 5), Config(0, 0.002L), "NUBX", 10, false},
      {"a 3 QVX order paid 30", Order(true, 2, 1.5L, "ABC/QVX"), Config(0, 0, "ABC/QVX"), "QVX", 30, false},
      {"a 3 QVX order paid 3", Order(true, 2, 1.5L, "ABC/QVX"), Config(0, 0, "ABC/QVX"), "QVX", 3, true},
      {"a price of 0", Order(false, 10, 0), Config(0, 0), "ZBTC", 10, false},
      {"a negative amount", Order(false, -10, 5), Config(0, 0), "ZBTC", -10, false},
      {"a payment that is not a number", Order(true, 10, 5), Config(0, 0), "NUBX", nan, false},
      {"a fee that is not a number", Order(true, 10, 5), Config(nan, 0), "NUBX", 50, false},
      {"a pair that is not two symbols", Order(true, 10, 5, "ZBTC"), Config(0, 0, "ZBTC"), "", 50, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    EXPECT_EQ(DexPaymentMatches(c.Order, c.Config, c.Symbol, c.Amount), c.Matches);
  }
}

}  // namespace
