#pragma once
// What the system contracts' result records share: the byte that names the
// layout of a result's 64 data bytes, and the token symbol a result carries.
//
// RESULT_TYPE_GAME and RESULT_TYPE_START are the same byte: a reader tells a
// game from a lottery start by the result's ContractID, never by the type alone.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>

#include "Blockchain.DataTypes.h"
#include "Blockchain.Types.h"

// The first data byte of the lottery and payment layouts; the byte at offset 2
// of the coin and dice layouts.
constexpr uint8_t RESULT_TYPE_START = 0x3A;
constexpr uint8_t RESULT_TYPE_STOP = 0x3B;
constexpr uint8_t RESULT_TYPE_TICKET = 0x3F;
constexpr uint8_t RESULT_TYPE_WIN = 0x3E;
constexpr uint8_t RESULT_TYPE_JACKPOT = 0x3D;
constexpr uint8_t RESULT_TYPE_GAME = 0x3A;
constexpr uint8_t RESULT_TYPE_PAYMENT = 0x9A;
constexpr uint8_t RESULT_TYPE_PAY = 0x3C;
constexpr uint8_t RESULT_TYPE_PAY_MARKET = 0x4B;

// ERequireException "wrong contract data": result bytes of another layout.
[[noreturn]] void RaiseWrongContractData();

// A token symbol inside a result record: 6 ANSI bytes, zero-padded.
struct TContractCurrency {
  char Data[6] = {};

  // The text's bytes, cut after 6.
  static TContractCurrency Create(const std::string& text);
  // "" when the first byte is 0; else the bytes without their trailing zeros.
  std::string ToString() const;

  bool operator==(const TContractCurrency&) const = default;
};
static_assert(sizeof(TContractCurrency) == 6);

// The 64 result bytes of a result layout.
template <typename TLayout>
TResultData ToResultData(const TLayout& layout) {
  static_assert(sizeof(TLayout) == sizeof(TResultData) && std::is_trivially_copyable_v<TLayout>);
  TResultData data;
  std::memcpy(data.Data, &layout, sizeof data.Data);
  return data;
}

// The one reader of result bytes. A record of layout TRecord (at most 64 bytes,
// read from the start) is taken only from bytes whose type byte, at the offset
// of the record's DataType, is one of `dataTypes`: a block of another layout
// under the same contract never passes for it.
template <typename TRecord>
bool TryReadResult(const TResultData& data, std::initializer_list<uint8_t> dataTypes, TRecord& record) {
  static_assert(sizeof(TRecord) <= sizeof(TResultData) && std::is_trivially_copyable_v<TRecord> &&
                std::is_standard_layout_v<TRecord>);
  const uint8_t type = data.Data[offsetof(TRecord, DataType)];
  if (std::find(dataTypes.begin(), dataTypes.end(), type) == dataTypes.end()) return false;
  std::memcpy(static_cast<void*>(&record), data.Data, sizeof record);
  return true;
}
template <typename TRecord>
bool TryReadResult(const TResultData& data, uint8_t dataType, TRecord& record) {
  return TryReadResult(data, {dataType}, record);
}
// The same, raising ERequireException "wrong contract data" for another type.
template <typename TRecord>
TRecord ReadResult(const TResultData& data, std::initializer_list<uint8_t> dataTypes) {
  TRecord record;
  if (!TryReadResult(data, dataTypes, record)) RaiseWrongContractData();
  return record;
}
template <typename TRecord>
TRecord ReadResult(const TResultData& data, uint8_t dataType) {
  return ReadResult<TRecord>(data, {dataType});
}

// `value` with 10 decimals, as the result records carry amounts, rounded;
// ERequireException "amount overflow" when it does not fit, "%g is negative
// value" when it is negative.
TAmount ResultAmount(long double value);
// Whether ResultAmount holds `value` without "amount overflow".
bool FitsResultAmount(long double value);
// The inverse: a stored 10-decimal amount as a value.
long double ResultAmountValue(TAmount amount);
