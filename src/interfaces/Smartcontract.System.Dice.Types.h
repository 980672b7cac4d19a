#pragma once
// The result record of the dice game: the 64 ResultData bytes of its result
// block, laid out as the coin game's.

#include <cstddef>
#include <cstdint>

#include "Blockchain.Types.h"
#include "Smartcontract.System.Types.h"

// A die has six faces; bits 6 and 7 of a choice name none.
constexpr int kDiceFaces = 6;

struct TResultDiceData {
  uint8_t WinNumber;  // the face rolled, 1 to 6
  uint8_t ErrorCode;  // 0 when the game completed, else the step that failed
  uint8_t DataType;   // RESULT_TYPE_GAME
  uint8_t BetChoice;  // bit i set: face i + 1 chosen
  uint8_t Reserved1[4];
  TAmount BetAmount;  // the stake, 10 decimals
  TAmount WinAmount;  // paid by the house to the player, 10 decimals; 0 on a loss or failure
  TContractCurrency Currency;
  uint8_t Reserved2[34];
};
static_assert(offsetof(TResultDiceData, ErrorCode) == 1 && offsetof(TResultDiceData, DataType) == 2 &&
              offsetof(TResultDiceData, BetChoice) == 3 && offsetof(TResultDiceData, BetAmount) == 8 &&
              offsetof(TResultDiceData, WinAmount) == 16 && offsetof(TResultDiceData, Currency) == 24 &&
              sizeof(TResultDiceData) == 64);
