/*
 * Gives the token-creation fee, its token and its receiver; price and symbol come from the same
 * table row.
 */
#include "Smartcontract.Token.Payments.h"

#include <array>

#include "Lib.Types.h"

namespace {

struct TTokenPrice {
  const char* Symbol;
  long double Price;
};

// The position is the pay category, so a new row must go at the end to keep the existing
// categories.
constexpr std::array<TTokenPrice, 2> kTokenPrices = {{
    {"JXT", 20.0L},
    {"NUBX", 20.0L},
}};

constexpr int64_t kTokenFeeReceiver = 3;

const TTokenPrice& TokenPriceOf(uint8_t payCategory) {
  Require(payCategory < kTokenPrices.size(), "wrong PayCategory");
  return kTokenPrices[payCategory];
}

}  // namespace

int64_t GetTokenPaymentAccount(const std::string& network) { return kTokenFeeReceiver; }

long double GetTokenPrice(uint8_t payCategory) { return TokenPriceOf(payCategory).Price; }

std::string GetTokenPaySymbol(uint8_t payCategory) { return TokenPriceOf(payCategory).Symbol; }
