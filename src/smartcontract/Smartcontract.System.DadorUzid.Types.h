#pragma once
// The records of the DadorUzid lottery: an edition's prize table, start and
// stop, and its tickets and wins. Amounts carry 10 decimals.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Smartcontract.System.Lottery.Types.h"
#include "Smartcontract.System.Types.h"

// Seven characters (digits when drawn); the last is the joker.
using TDadorUzidNumbers = TDigitNumbers<7>;
// The prizes by matching positions: [0] for 7, [6] for 1.
using TDadorUzidJackpotValues = TAmount[7];

struct TDadorUzidJackpotData {
  uint8_t DataType;  // RESULT_TYPE_JACKPOT
  uint8_t Reserved1[7];
  TDadorUzidJackpotValues Values;
};
static_assert(offsetof(TDadorUzidJackpotData, Values) == 8 && sizeof(TDadorUzidJackpotData) == 64);

struct TDadorUzidStartData {
  uint8_t DataType;  // RESULT_TYPE_START
  uint8_t Reserved1[3];
  int32_t Edition;
  int64_t JackpotLink;
  TContractCurrency Currency;
  uint8_t HashLen;  // as TLottoStartData's; 0: WinNumbers in clear
  union {
    TDadorUzidNumbers WinNumbers;
    uint8_t WinNumberHash[32];
  };
  uint8_t Reserved2;
};
static_assert(offsetof(TDadorUzidStartData, HashLen) == 22 &&
              offsetof(TDadorUzidStartData, WinNumbers) == 23 && sizeof(TDadorUzidStartData) == 56);

using TDadorUzidStopData = TDrawStopData<TDadorUzidNumbers>;
static_assert(offsetof(TDadorUzidStopData, WinNumbers) == 30 &&
              offsetof(TDadorUzidStopData, WinAmount) == 40 && offsetof(TDadorUzidStopData, WinCount) == 48 &&
              sizeof(TDadorUzidStopData) == 56);

struct TDadorUzidTicketData {
  uint8_t DataType;  // RESULT_TYPE_TICKET or RESULT_TYPE_WIN
  uint8_t Error;
  uint8_t Reserved1[6];
  int64_t Link;
  int32_t Edition;
  int32_t Num;
  TDadorUzidNumbers Numbers;
  uint8_t Reserved2;
  TAmount Amount;
  TContractCurrency Currency;
  uint8_t WinMul;  // the joker's prize multiplier in tenths (10: 1.0)
  uint8_t WinCount;
  TAmount WinAmount;
};
static_assert(offsetof(TDadorUzidTicketData, Numbers) == 24 && offsetof(TDadorUzidTicketData, Amount) == 32 &&
              offsetof(TDadorUzidTicketData, Currency) == 40 &&
              offsetof(TDadorUzidTicketData, WinMul) == 46 &&
              offsetof(TDadorUzidTicketData, WinCount) == 47 &&
              offsetof(TDadorUzidTicketData, WinAmount) == 48 && sizeof(TDadorUzidTicketData) == 56);

struct TPaymentDadorUzidData {
  int32_t Edition;
};

using TDadorUzidTickets = std::vector<TDadorUzidTicketData>;
