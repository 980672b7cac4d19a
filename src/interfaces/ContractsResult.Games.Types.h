#pragma once
// The wallet's reading of a coin or dice result block: the outcome as the
// screens show it, with the localized text of a failed game's step.

#include <cstdint>
#include <string>
#include <vector>

#include "Lib.Types.h"
#include "Smartcontract.System.Coin.Types.h"
#include "Smartcontract.System.Dice.Types.h"

enum class TGameStatus { WIN, LOSE, ERROR };
enum class TCoinSide : uint8_t { Head = 0, Tail = 1 };

// ID, ContractID and GameTime are the caller's to fill.
struct TDiceResult {
  int64_t ID = 0;
  TGameStatus Status = TGameStatus::WIN;
  std::string StatusText;
  int64_t ContractID = 0;
  std::string CurrencySymbol;
  TDateTime GameTime = 0;
  uint8_t WinNumber = 0;
  std::vector<uint8_t> BetChoice;  // the faces chosen, ascending
  long double BetAmount = 0;
  long double WinAmount = 0;

  static TDiceResult From(const TResultDiceData& data);
};

struct TCoinResult {
  int64_t ID = 0;
  TGameStatus Status = TGameStatus::WIN;
  std::string StatusText;
  int64_t ContractID = 0;
  std::string CurrencySymbol;
  TDateTime GameTime = 0;
  TCoinSide WinSide = TCoinSide::Head;
  TCoinSide BetSide = TCoinSide::Head;
  long double BetAmount = 0;
  long double WinAmount = 0;

  static TCoinResult From(const TResultCoinData& data);
};
