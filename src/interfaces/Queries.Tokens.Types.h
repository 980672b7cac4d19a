#pragma once
// What the token queries answer with.

#include <cstdint>
#include <string>
#include <vector>

#include "Blockchain.DataTypes.h"
#include "Blockchain.Types.h"

namespace Queries {

// A token definition with its current price; ID 0 when there is none.
struct TIco {
  int64_t ID = 0;
  TTokenType TokenType = TTokenType::Indefinite;
  int32_t Owner = 0;
  std::string Symbol;
  std::string DisplaySymbol;
  std::string Name;
  std::string ShortName;
  uint8_t Decimals = 0;
  long double FiatPrice = 0;
  uint8_t FiatCurrency = 0;
  long double TotalSupply = 0;  // in whole units
  int32_t ImageID = 0;
};
using TIcos = std::vector<TIco>;

// An account's holding of a token with its balance.
struct TToken {
  int64_t TokenID = 0;
  int64_t AccountID = 0;
  int64_t IcoID = 0;
  TTokenType TokenType = TTokenType::Indefinite;
  std::string Symbol;
  long double Amount = 0;  // in whole units
};
using TTokens = std::vector<TToken>;

struct THolder {
  int64_t AccountID = 0;
  int64_t Token = 0;   // the holding's token ID
  TAmount Amount = 0;  // in smallest units
  long double AmountFloat = 0;
};
using THolders = std::vector<THolder>;

struct TICODetail {
  int64_t IcoID = 0;
  long double Price = 0;
  uint8_t FiatCurrency = 0;
  int64_t ImageID = 0;
  uint8_t Decimals = 0;
};

// The sum of the holders' amounts; ERequireException "amount overflow" past the
// largest amount.
TAmount AmountSum(const THolders& holders);

}  // namespace Queries
