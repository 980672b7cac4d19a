#pragma once
// The records of the DuziVidudEver lottery: an edition's prize table, start and
// stop, and its tickets and wins. Amounts carry 10 decimals.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Smartcontract.System.Lottery.Types.h"
#include "Smartcontract.System.Types.h"

// Six characters (digits when drawn).
using TDuziVidudEverNumbers = TDigitNumbers<6>;
// The prizes by matching positions: [0] for 6, [5] for 1.
using TDuziVidudEverJackpotValues = TAmount[6];

struct TDuziVidudEverJackpotData {
  uint8_t DataType;  // RESULT_TYPE_JACKPOT
  uint8_t Reserved1[7];
  TDuziVidudEverJackpotValues Values;
};
static_assert(offsetof(TDuziVidudEverJackpotData, Values) == 8 && sizeof(TDuziVidudEverJackpotData) == 56);

struct TDuziVidudEverStartData {
  uint8_t DataType;  // RESULT_TYPE_START
  uint8_t Reserved1[3];
  int32_t Edition;
  int64_t JackpotLink;  // the edition's prize table
  TContractCurrency Currency;
  uint8_t HashLen;  // as TLottoStartData's; 0: WinNumbers in clear
  union {
    TDuziVidudEverNumbers WinNumbers;
    uint8_t WinNumberHash[32];
  };
  uint8_t Reserved2;
};
static_assert(offsetof(TDuziVidudEverStartData, JackpotLink) == 8 &&
              offsetof(TDuziVidudEverStartData, Currency) == 16 &&
              offsetof(TDuziVidudEverStartData, HashLen) == 22 &&
              offsetof(TDuziVidudEverStartData, WinNumbers) == 23 && sizeof(TDuziVidudEverStartData) == 56);

using TDuziVidudEverStopData = TDrawStopData<TDuziVidudEverNumbers>;
static_assert(offsetof(TDuziVidudEverStopData, Currency) == 24 &&
              offsetof(TDuziVidudEverStopData, WinNumbers) == 30 &&
              offsetof(TDuziVidudEverStopData, WinAmount) == 40 &&
              offsetof(TDuziVidudEverStopData, WinCount) == 48 && sizeof(TDuziVidudEverStopData) == 56);

struct TDuziVidudEverTicketData {
  uint8_t DataType;  // RESULT_TYPE_TICKET or RESULT_TYPE_WIN
  uint8_t Error;
  uint8_t Reserved1[6];
  int64_t Link;
  int32_t Edition;
  int32_t Num;
  TDuziVidudEverNumbers WinNumbers;  // a win record's draw; zero in a ticket
  TDuziVidudEverNumbers Numbers;
  uint8_t Reserved2[4];
  TAmount Amount;
  TContractCurrency Currency;
  uint8_t WinCount;
  uint8_t Reserved3;
  TAmount WinAmount;
};
static_assert(offsetof(TDuziVidudEverTicketData, Edition) == 16 &&
              offsetof(TDuziVidudEverTicketData, WinNumbers) == 24 &&
              offsetof(TDuziVidudEverTicketData, Numbers) == 30 &&
              offsetof(TDuziVidudEverTicketData, Amount) == 40 &&
              offsetof(TDuziVidudEverTicketData, Currency) == 48 &&
              offsetof(TDuziVidudEverTicketData, WinCount) == 54 &&
              offsetof(TDuziVidudEverTicketData, WinAmount) == 56 && sizeof(TDuziVidudEverTicketData) == 64);

struct TPaymentDuziVidudEverData {
  int32_t Edition;
};

using TDuziVidudEverTickets = std::vector<TDuziVidudEverTicketData>;
