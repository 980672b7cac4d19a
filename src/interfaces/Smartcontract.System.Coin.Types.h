#pragma once
// The result record of the coin game: the 64 ResultData bytes of its result
// block.

#include <cstddef>
#include <cstdint>

#include "Blockchain.Types.h"
#include "Smartcontract.System.Types.h"

struct TResultCoinData {
  uint8_t WinSide;    // the side drawn, 0 or 1
  uint8_t ErrorCode;  // 0 when the game completed, else the step that failed
  uint8_t DataType;   // RESULT_TYPE_GAME
  uint8_t BetChoice;  // the side bet on
  uint8_t Reserved1[4];
  TAmount BetAmount;  // the stake, 10 decimals
  TAmount WinAmount;  // paid by the house to the player, 10 decimals; 0 on a loss or failure
  TContractCurrency Currency;
  uint8_t Reserved2[34];
};
static_assert(offsetof(TResultCoinData, ErrorCode) == 1 && offsetof(TResultCoinData, DataType) == 2 &&
              offsetof(TResultCoinData, BetChoice) == 3 && offsetof(TResultCoinData, BetAmount) == 8 &&
              offsetof(TResultCoinData, WinAmount) == 16 && offsetof(TResultCoinData, Currency) == 24 &&
              sizeof(TResultCoinData) == 64);
