#pragma once
// What placing a DEX order moves to the DEX's account, one rule for the
// screen that asks the user and the core that pays: a buy pays its total
// (price x amount) and the buy fee on it, in the counter token; a sell pays
// its amount of the base token, and its fee is taken from what the sale
// brings in. Pure functions of their arguments.

#include <string>

#include "DEX.Client.Types.h"

struct TDexOrderPayment {
  std::string Base, Counter;  // the pair's symbols
  std::string Symbol;         // the token paid
  long double Total = 0;      // price x amount, in the counter token
  long double Fee = 0;        // in the counter token
  long double Amount = 0;     // what is paid, in Symbol
};

// `order` priced by `config` (its fees). The symbols are empty when the
// order's pair is not "BASE/COUNTER" with both symbols set.
TDexOrderPayment DexOrderPayment(const TDexOrder& order, const TDexPairConfig& config);

// Whether paying `amount` of `symbol` is what `order` needs under `config`:
// `config` is the order's pair's, the price and the amount are positive and
// finite, and the payment is the rule's to the tenth decimal.
bool DexPaymentMatches(const TDexOrder& order, const TDexPairConfig& config, const std::string& symbol,
                       long double amount);
