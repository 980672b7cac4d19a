/*
 * Prices a DEX order and checks a proposed payment by pricing the order again through the same
 * function, so the two cannot follow different rules.
 */
#include "DEX.OrderPayment.h"

#include <cmath>

namespace {

// Half the tenth decimal: the screens show figures to ten decimals, so two
// ways of reckoning one payment never differ by a figure shown.
constexpr long double kPaymentTolerance = 5e-11L;

}  // namespace

TDexOrderPayment DexOrderPayment(const TDexOrder& order, const TDexPairConfig& config) {
  TDexOrderPayment payment;
  const size_t slash = order.Pair.find('/');
  // "A/B" splits; "/B", "A/" and "A/B/C" leave both symbols empty, which DexPaymentMatches
  // refuses.
  if (slash != std::string::npos && slash > 0 && slash + 1 < order.Pair.size() &&
      order.Pair.find('/', slash + 1) == std::string::npos) {
    payment.Base = order.Pair.substr(0, slash);
    payment.Counter = order.Pair.substr(slash + 1);
  }
  payment.Total = order.Price * order.Amount;
  // Fees are fractions, not percentages: buying 10 at 2 with FeeBuy 0.01 gives Total 20, Fee 0.2
  // and Amount 20.2.
  payment.Fee = payment.Total * (order.Side ? config.FeeBuy : config.FeeSell);
  payment.Symbol = order.Side ? payment.Counter : payment.Base;
  payment.Amount = order.Side ? payment.Total + payment.Fee : order.Amount;
  return payment;
}

bool DexPaymentMatches(const TDexOrder& order, const TDexPairConfig& config, const std::string& symbol,
                       long double amount) {
  const auto positive = [](long double value) { return std::isfinite(value) && value > 0; };
  if (config.Pair != order.Pair || !positive(order.Price) || !positive(order.Amount) || !positive(amount))
    return false;
  const TDexOrderPayment payment = DexOrderPayment(order, config);
  // Amount is tested again because finite factors can still overflow to infinity when multiplied.
  return !payment.Symbol.empty() && symbol == payment.Symbol && positive(payment.Amount) &&
         std::fabs(amount - payment.Amount) <= kPaymentTolerance;
}
