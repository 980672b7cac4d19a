#pragma once
// The amounts of a swap between a coin kept on the cloud exchange and a
// platform token: the amount entered is in coin units for forging (coin to
// token) and in token units for refund (token to coin). Ratios and
// commissions are kept per coin; nothing is rounded here.

#include <map>
#include <string>

enum class TDirection { Forging = 0, Refund = 1 };

class TConverter {
 public:
  std::string TokenSymbol;
  std::string CryptoSymbol;
  long double EnterAmount = 0;
  long double TokenRatio = 0;
  long double CryptoRatio = 0;
  long double TokenAmount = 0;
  long double CryptoAmount = 0;
  // The fee, in coin units.
  long double Commission = 0;
  long double CryptoTotal = 0;
  std::map<std::string, long double> RatioValues;
  std::map<std::string, long double> CommissionValues;
  TDirection Direction = TDirection::Forging;

  void SwitchDirection();
  // Recomputes the ratios, the commission and the amounts from the entered
  // amount. The token that wraps the coin ("Z" + coin) trades 1 to 1; any
  // other token at 1.02 over the coin's cloud ratio, 0 without one, and a
  // token ratio of 0 makes every amount 0.
  void Update();
  // Keeps the ratio or commission of a coin; recomputes for the chosen coin.
  void SetCloudRatio(const std::string& symbol, long double ratio);
  void SetCommission(const std::string& symbol, long double commission);
};
