#pragma once
// The records of the Lotto 6 of 49 lottery in the contract-result chain: the
// edition start, each ticket and win, and the draw's stop record. Amounts carry
// 10 decimals whatever the game currency's own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Lib.Stream.h"
#include "Smartcontract.System.Lottery.Types.h"
#include "Smartcontract.System.Types.h"

// Six numbers, one a byte (1 to 49 when drawn).
struct TLottoNumbers {
  uint8_t Data[6] = {};

  // "wrong numbers" unless six integers.
  static TLottoNumbers FromJson(const nlohmann::json& array);
  // "wrong number data" unless six bytes.
  static TLottoNumbers FromBytes(const TBytes& bytes);
  nlohmann::json ToJson() const;
  // "[3,7,19,22,40,41]".
  std::string ToString() const;
  // The `in` of the numbers: whether any of the six equals `number`.
  bool Contains(uint8_t number) const;
  // Whether each is in lo .. hi and none repeats: a ticket the draw can match.
  bool DistinctIn(uint8_t lo, uint8_t hi) const;

  bool operator==(const TLottoNumbers&) const = default;
};
// How many different numbers of `first` occur in `second`: a repeated number
// matches once.
uint8_t operator*(const TLottoNumbers& first, const TLottoNumbers& second);

struct TLottoStartData {
  uint8_t DataType;  // RESULT_TYPE_START
  uint8_t Reserved1[3];
  int32_t Edition;
  TAmount Jackpot;  // added to the 6-match prize
  TContractCurrency Currency;
  // Bit 7 set: WinNumberHash holds that many (bit 7 cleared) enciphered bytes
  // of the numbers, none (0x80) when they are drawn at the draw; bit 7 clear and
  // not 0: the length of the owner's hash of the numbers, whose first bytes
  // WinNumberHash holds.
  uint8_t HashLen;
  uint8_t WinNumberHash[32];
};
static_assert(offsetof(TLottoStartData, Edition) == 4 && offsetof(TLottoStartData, Jackpot) == 8 &&
              offsetof(TLottoStartData, Currency) == 16 && offsetof(TLottoStartData, HashLen) == 22 &&
              offsetof(TLottoStartData, WinNumberHash) == 23 && sizeof(TLottoStartData) == 56);

using TLottoStopData = TDrawStopData<TLottoNumbers>;
static_assert(offsetof(TLottoStopData, Amount) == 8 && offsetof(TLottoStopData, GameAmount) == 16 &&
              offsetof(TLottoStopData, Currency) == 24 && offsetof(TLottoStopData, WinNumbers) == 30 &&
              offsetof(TLottoStopData, WinAmount) == 40 && offsetof(TLottoStopData, WinCount) == 48 &&
              sizeof(TLottoStopData) == 56);

// A ticket (RESULT_TYPE_TICKET), or its win record (RESULT_TYPE_WIN).
struct TLottoTicketData {
  uint8_t DataType;
  uint8_t Error;  // 1: the owner's balance could not pay the prize
  uint8_t Reserved1[6];
  int64_t Link;  // a ticket: its invoice; a win: the edition's start block
  int32_t Edition;
  int32_t Num;  // the seller's ticket number
  TLottoNumbers Numbers;
  uint8_t Reserved2[2];
  TAmount Amount;  // the price
  TContractCurrency Currency;
  uint8_t WinCount;  // matching numbers of a win
  uint8_t Reserved3;
  TAmount WinAmount;  // the prize before the payout deduction
};
static_assert(offsetof(TLottoTicketData, Link) == 8 && offsetof(TLottoTicketData, Edition) == 16 &&
              offsetof(TLottoTicketData, Num) == 20 && offsetof(TLottoTicketData, Numbers) == 24 &&
              offsetof(TLottoTicketData, Amount) == 32 && offsetof(TLottoTicketData, Currency) == 40 &&
              offsetof(TLottoTicketData, WinCount) == 46 && offsetof(TLottoTicketData, WinAmount) == 48 &&
              sizeof(TLottoTicketData) == 56);

// The first bytes of a lottery invoice's contract data: the edition.
struct TPaymentLottoData {
  int32_t Edition;
};
static_assert(sizeof(TPaymentLottoData) == 4);

using TLottoTickets = std::vector<TLottoTicketData>;
