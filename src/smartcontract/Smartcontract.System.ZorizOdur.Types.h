#pragma once
// The records of the ZorizOdur lottery: an edition's start and stop and its
// tickets and wins. Amounts carry 10 decimals.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "Lib.Stream.h"
#include "Smartcontract.System.Lotto.Types.h"
#include "Smartcontract.System.Types.h"

// The letters a ZorizOdur draw picks from.
constexpr char kZorizOdurLetters[] = "EPIC";

// Six numbers (1 to 16 when drawn), then a letter.
struct TZorizOdurNumbers {
  uint8_t Data[7];  // no initializer: the start record shares its bytes in a union

  // "wrong win_numbers" unless six integers and a text (its first byte is kept).
  static TZorizOdurNumbers FromJson(const nlohmann::json& array);
  // "wrong number data" unless seven bytes.
  static TZorizOdurNumbers FromBytes(const TBytes& bytes);
  // Six numbers, then the letter as a one-character text.
  nlohmann::json ToJson() const;
  TLottoNumbers Numbers() const;
  char Letter() const { return char(Data[6]); }
  // Six different numbers of 1 .. 16 and a letter of kZorizOdurLetters.
  bool IsValid() const;

  bool operator==(const TZorizOdurNumbers&) const = default;
};

struct TZorizOdurStartData {
  uint8_t DataType;  // RESULT_TYPE_START
  uint8_t Reserved1[3];
  int32_t Edition;
  TAmount Reserved;  // 0
  TContractCurrency Currency;
  uint8_t HashLen;  // as TLottoStartData's; 0: WinNumbers in clear
  union {
    TZorizOdurNumbers WinNumbers;
    uint8_t WinNumberHash[32];
  };
  uint8_t Reserved2;
};
static_assert(offsetof(TZorizOdurStartData, Currency) == 16 && offsetof(TZorizOdurStartData, HashLen) == 22 &&
              offsetof(TZorizOdurStartData, WinNumbers) == 23 && sizeof(TZorizOdurStartData) == 56);

using TZorizOdurStopData = TDrawStopData<TZorizOdurNumbers>;
static_assert(offsetof(TZorizOdurStopData, WinNumbers) == 30 &&
              offsetof(TZorizOdurStopData, WinAmount) == 40 && offsetof(TZorizOdurStopData, WinCount) == 48 &&
              sizeof(TZorizOdurStopData) == 56);

struct TZorizOdurTicketData {
  uint8_t DataType;  // RESULT_TYPE_TICKET or RESULT_TYPE_WIN
  uint8_t Error;
  uint8_t Reserved1[6];
  int64_t Link;
  int32_t Edition;
  int32_t Num;
  TZorizOdurNumbers Numbers;
  uint8_t Reserved2;
  TAmount Amount;
  TContractCurrency Currency;
  uint8_t WinCategory;  // 0 to 9
  uint8_t Reserved3;
  TAmount WinAmount;
};
static_assert(offsetof(TZorizOdurTicketData, Numbers) == 24 && offsetof(TZorizOdurTicketData, Amount) == 32 &&
              offsetof(TZorizOdurTicketData, Currency) == 40 &&
              offsetof(TZorizOdurTicketData, WinCategory) == 46 &&
              offsetof(TZorizOdurTicketData, WinAmount) == 48 && sizeof(TZorizOdurTicketData) == 56);

struct TPaymentZorizOdurData {
  int32_t Edition;
};

using TZorizOdurTickets = std::vector<TZorizOdurTicketData>;
