#pragma once
// The records of the Zuduzaridu game: a game's start and stop, its wins (and
// what the owner's balance could not pay), and the holders' profit record.
// Amounts carry 10 decimals, except a win's, which is in the token's own units.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Smartcontract.System.Lottery.Types.h"
#include "Smartcontract.System.Types.h"

// The first byte of the profit record; no other record uses it.
constexpr uint8_t RESULT_TYPE_PROFIT = 0x2A;

struct TZuduzariduStartData {
  uint8_t DataType;  // RESULT_TYPE_START
  uint8_t Reserved1[3];
  int32_t Game;
  TAmount Amount;     // the price of one participation
  int32_t UserCount;  // the players the game is made for
  TContractCurrency Currency;
  uint8_t Reserved2[6];
};
static_assert(offsetof(TZuduzariduStartData, Amount) == 8 &&
              offsetof(TZuduzariduStartData, UserCount) == 16 &&
              offsetof(TZuduzariduStartData, Currency) == 20 && sizeof(TZuduzariduStartData) == 32);

struct TZuduzariduStopData {
  uint8_t DataType;  // RESULT_TYPE_STOP
  uint8_t Reserved1[3];
  int32_t Game;
  TContractCurrency Currency;
  uint8_t Reserved2[2];
  TAmount Amount;  // the paid participations
  TAmount WinAmount;
  int32_t Count;     // paid participations
  int32_t WinCount;  // a played game: its size
};
static_assert(offsetof(TZuduzariduStopData, Currency) == 8 && offsetof(TZuduzariduStopData, Amount) == 16 &&
              offsetof(TZuduzariduStopData, WinAmount) == 24 && offsetof(TZuduzariduStopData, Count) == 32 &&
              offsetof(TZuduzariduStopData, WinCount) == 36 && sizeof(TZuduzariduStopData) == 40);

struct TZuduzariduWinData {
  uint8_t DataType;  // RESULT_TYPE_WIN
  uint8_t Error;     // 1: the owner's balance could not pay it
  uint8_t Reserved1[6];
  int64_t Link;  // 0 for a prize; the participation's invoice for a refund
  int32_t Game;
  uint8_t Reserved2[4];
  TAmount WinAmount;  // token units
  TContractCurrency Currency;
  uint8_t Reserved3[2];
};
static_assert(offsetof(TZuduzariduWinData, Link) == 8 && offsetof(TZuduzariduWinData, Game) == 16 &&
              offsetof(TZuduzariduWinData, WinAmount) == 24 && offsetof(TZuduzariduWinData, Currency) == 32 &&
              sizeof(TZuduzariduWinData) == 40);

struct TZuduzariduProfitData {
  uint8_t DataType;  // RESULT_TYPE_PROFIT
  uint8_t Reserved1[7];
  TAmount Amount;       // the profit distributed
  int32_t CountHolder;  // holders listed
  TContractCurrency Currency;
  uint8_t Reserved2[6];
};
static_assert(offsetof(TZuduzariduProfitData, Amount) == 8 &&
              offsetof(TZuduzariduProfitData, CountHolder) == 16 &&
              offsetof(TZuduzariduProfitData, Currency) == 20 && sizeof(TZuduzariduProfitData) == 32);

struct TPaymentZuduzariduData {
  int32_t Edition;  // the game
};

using TZuduzariduTickets = std::vector<TZuduzariduWinData>;
