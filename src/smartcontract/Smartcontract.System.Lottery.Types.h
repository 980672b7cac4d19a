#pragma once
// What the records of the draw games share: their packing into a result
// block's 64 data bytes (a shorter record leaves the rest zero) and the numbers
// of the games that draw a string of digits.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "Blockchain.DataTypes.h"
#include "Blockchain.Types.h"
#include "Smartcontract.System.Types.h"

// A record of at most 64 bytes as result data, the bytes past it zero.
template <typename TRecord>
TResultData PackResult(const TRecord& record) {
  static_assert(sizeof(TRecord) <= sizeof(TResultData) && std::is_trivially_copyable_v<TRecord>);
  TResultData data{};
  std::memcpy(data.Data, &record, sizeof record);
  return data;
}
// The drawn byte of a result's first data byte.
inline uint8_t ResultDataType(const TResultData& data) { return data.Data[0]; }

// `N` characters in the ANSI code page (digits when drawn), zero-padded.
template <size_t N>
struct TDigitNumbers {
  char Data[N];  // no initializer: the start records share its bytes in a union

  // The text's bytes, cut at N.
  static TDigitNumbers FromString(const std::string& text);
  // A ticket's numbers: exactly N digits, else "wrong numbers".
  static TDigitNumbers Ticket(const std::string& text);
  // "" when the first byte is 0; else the bytes without trailing zeros.
  std::string ToString() const;
  // Whether all N bytes are digits: the form of a ticket the game can match.
  bool IsDigits() const;
  // The positions where both hold the same byte.
  uint8_t MatchingPositions(const TDigitNumbers& other) const;

  bool operator==(const TDigitNumbers&) const = default;
};

// The head that every lottery's start and stop records share.
struct TEditionHead {
  uint8_t DataType;  // RESULT_TYPE_START or RESULT_TYPE_STOP
  uint8_t Reserved[3];
  int32_t Edition;
};
static_assert(offsetof(TEditionHead, Edition) == 4);

// The stop record of a lottery's draw; its numbers at 30 and the padding after
// them fill 10 bytes.
template <typename TNumbers>
struct TDrawStopData {
  uint8_t DataType;  // RESULT_TYPE_STOP
  uint8_t Reserved1[3];
  int32_t Edition;
  TAmount Amount;      // the paid tickets' prices
  TAmount GameAmount;  // the Lotto's pool plus jackpot; 0 for the others
  TContractCurrency Currency;
  TNumbers WinNumbers;
  uint8_t Reserved2[10 - sizeof(TNumbers)];
  TAmount WinAmount;  // all prizes
  int32_t WinCount;   // tickets with a prize
  uint8_t Reserved3[4];
};

extern template struct TDigitNumbers<6>;
extern template struct TDigitNumbers<7>;
