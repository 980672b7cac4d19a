/*
 * Turns one entered amount into coin, token and total amounts. The setters store a coin's ratio or
 * fee and recompute when that coin is the chosen one. SwitchDirection and direct writes to the
 * public fields leave the earlier results standing until Update is called.
 */
#include "Cloud.Converter.h"

#include <cmath>

namespace {

constexpr long double kTokenMarkup = 1.02L;

// Zero within the usual tolerance of a comparison with 0.
bool IsZero(long double value) { return std::fabs(value) <= 1e-16L; }

long double ValueOf(const std::map<std::string, long double>& values, const std::string& symbol) {
  const auto it = values.find(symbol);
  return it == values.end() ? 0 : it->second;
}

}  // namespace

void TConverter::SwitchDirection() {
  Direction = Direction == TDirection::Forging ? TDirection::Refund : TDirection::Forging;
}

void TConverter::Update() {
  if (TokenSymbol == "Z" + CryptoSymbol) {
    CryptoRatio = 1;
    TokenRatio = 1;
  } else {
    CryptoRatio = ValueOf(RatioValues, CryptoSymbol);
    // A cloud ratio of 2 gives 1.02 * (1 / 2) = 0.51 coins per token.
    TokenRatio = IsZero(CryptoRatio) ? 0 : kTokenMarkup * (1 / CryptoRatio);
  }
  Commission = ValueOf(CommissionValues, CryptoSymbol);
  if (IsZero(EnterAmount) || IsZero(TokenRatio)) {
    TokenAmount = 0;
    CryptoAmount = 0;
    CryptoTotal = 0;
    return;
  }
  if (Direction == TDirection::Forging) {
    CryptoAmount = EnterAmount;
    TokenAmount = CryptoAmount / TokenRatio;
    CryptoTotal = CryptoAmount + Commission;
  } else {
    TokenAmount = EnterAmount;
    CryptoAmount = TokenAmount * TokenRatio;
    // Dividing by the ratio turns the coin fee into tokens: at 0.51, 100 tokens make 51 coins, and
    // a fee of 0.51 gives 101.
    CryptoTotal = (Commission + CryptoAmount) / TokenRatio;
  }
}

void TConverter::SetCloudRatio(const std::string& symbol, long double ratio) {
  RatioValues[symbol] = ratio;
  if (symbol == CryptoSymbol) Update();
}

void TConverter::SetCommission(const std::string& symbol, long double commission) {
  CommissionValues[symbol] = commission;
  if (symbol == CryptoSymbol) Update();
}
