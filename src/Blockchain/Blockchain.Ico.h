#pragma once
// The token definition chains. A token's ICO ID is the index of its definition
// in "tokens"; "tokens-fee" and "tokens-detail" hold the history of its fee and
// its fiat price and image, and block i of "tokens-fee-state" and
// "tokens-detail-state" points at token i's newest fee and detail block (0 for
// none). Definitions, fees and details are never rewritten.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Blockchain.DataChain.h"
#include "Blockchain.DataTypes.h"
#include "Blockchain.DynamicChain.h"
#include "Blockchain.Types.h"
#include "Lib.Types.h"

// Fiat currency codes of token prices.
enum : uint8_t { kFiatUSD = 1, kFiatEUR = 2 };

// A token definition, written once when the token is created.
struct TBlockIco {
  int64_t OwnerID;       // the creating account
  TTokenType TokenType;  // a coin is created without supply and mined later
  TString<255> Name;
  TString<32> ShortName;
  TString<8> Symbol;    // the ticker, cut to 8 units when stored
  TAmount TotalSupply;  // issued at creation, in smallest units; 0 for a coin
  uint8_t Decimals;
  float Bounty;  // percent of TotalSupply held back for the creator
  TUnixTime RegDate;
  TUnixTime StartDate;  // the sale period chosen by the creator
  TUnixTime EndDate;
  float FiatPrice;       // of one whole unit
  uint8_t FiatCurrency;  // kFiat...

  // `amount` in whole units of this token.
  long double ToAmountFloat(TAmount amount) const;
  // `amount` as decimal text of this token.
  std::string ToStringFloat(TAmount amount, char decimalSeparator) const;
  // Whole units in smallest units; ERequireException "amount overflow" past the
  // largest amount, Exception for a negative amount.
  TAmount ToAmount(long double amount) const;
  // The bounty reserve: TotalSupply × Bounty / 100, truncated. A reserve that is
  // negative or past the largest amount (a bounty outside 0..100) raises
  // ERequireException "amount overflow".
  TAmount GetHoldAmount() const;
  // `amount` rounded to Decimals fractional digits (at most), with at least 2 of
  // them, in the locale's decimal separator: 1234.5 with 0 decimals is "1234.50".
  std::string FormatAmount(long double amount) const;
};
static_assert(offsetof(TBlockIco, TokenType) == 8 && offsetof(TBlockIco, Name) == 10 &&
              offsetof(TBlockIco, ShortName) == 520 && offsetof(TBlockIco, Symbol) == 584 &&
              offsetof(TBlockIco, TotalSupply) == 600 && offsetof(TBlockIco, Decimals) == 608 &&
              offsetof(TBlockIco, Bounty) == 612 && offsetof(TBlockIco, RegDate) == 616 &&
              offsetof(TBlockIco, StartDate) == 624 && offsetof(TBlockIco, EndDate) == 632 &&
              offsetof(TBlockIco, FiatPrice) == 640 && offsetof(TBlockIco, FiatCurrency) == 644 &&
              sizeof(TBlockIco) == 648);
static_assert(offsetof(TDataBlock<TBlockIco>, TimeEvent) == 696 && sizeof(TDataBlock<TBlockIco>) == 704);

// A fee setting of a token; the token's newest one is in force.
struct TBlockIcoFee {
  int64_t AccountID;  // receives the inner fee; while not 0, only it sets the next fee
  int64_t IcoID;
  float InnerFee;  // percent of every transfer amount
  float OuterFee;  // stored and reported, never applied

  // `amount` × InnerFee / 100, truncated; ERequireException "amount overflow"
  // when that is negative or past the largest amount.
  TAmount InnerFeeAmount(TAmount amount) const;
};
static_assert(offsetof(TBlockIcoFee, IcoID) == 8 && offsetof(TBlockIcoFee, InnerFee) == 16 &&
              offsetof(TBlockIcoFee, OuterFee) == 20 && sizeof(TBlockIcoFee) == 24);
static_assert(offsetof(TDataBlock<TBlockIcoFee>, TimeEvent) == 72 && sizeof(TDataBlock<TBlockIcoFee>) == 80);

struct TBlockStateIco {
  int64_t LastFee;  // the token's newest "tokens-fee" block

  bool ValidLastFee() const { return LastFee > 0; }
};
static_assert(sizeof(TBlockStateIco) == 8 && sizeof(TDynamicBlock<TBlockStateIco>) == 24);

// A fiat price and image of a token; the token's newest one is in force.
struct TBlockIcoDetail {
  int64_t IcoID;
  TAmount Price;         // of one whole unit, with 10 decimal places
  uint8_t FiatCurrency;  // kFiat...
  int64_t ImageID;       // chosen by the creator or owner; 0 for none

  // Price as a number.
  long double PriceFloat() const;
};
static_assert(offsetof(TBlockIcoDetail, Price) == 8 && offsetof(TBlockIcoDetail, FiatCurrency) == 16 &&
              offsetof(TBlockIcoDetail, ImageID) == 24 && sizeof(TBlockIcoDetail) == 32);
static_assert(offsetof(TDataBlock<TBlockIcoDetail>, TimeEvent) == 80 &&
              sizeof(TDataBlock<TBlockIcoDetail>) == 88);

struct TBlockStateIcoDetail {
  int64_t LastBlock;  // the token's newest "tokens-detail" block
};
static_assert(sizeof(TDynamicBlock<TBlockStateIcoDetail>) == 24);

// `symbol` with every "1", "0" and "5" read as the look-alike letter "I", "O"
// and "S"; every other character stays, so the length is kept and a normal form
// normalises to itself.
std::string NormalizeLookAlikeSymbol(const std::string& symbol);

// Compiled once, in Blockchain.Ico.cpp.
ZT_EXTERN_DATA_CHAIN(TBlockIco);
ZT_EXTERN_DATA_CHAIN(TBlockIcoFee);
ZT_EXTERN_DYNAMIC_CHAIN(TBlockStateIco);
ZT_EXTERN_DATA_CHAIN(TBlockIcoDetail);
ZT_EXTERN_DYNAMIC_CHAIN(TBlockStateIcoDetail);

// The chain "tokens". Its symbol lookups scan from the enumeration start (0
// unless set) to the last block, block 0 included, and return the first match,
// so they must not run inside another enumeration of the chain.
class TIcoChain : public TDataChain<TBlockIco> {
 public:
  using TDataChain::TDataChain;

  // The first definition whose symbol equals `symbol` when the letters a-z are
  // read as A-Z; the all-zero block when none does. The empty text matches block 0.
  TBlock GetBySymbol(const std::string& symbol);
  // Stores GetBySymbol in `block`; true when it found a token (ID not 0).
  bool GetBySymbol(const std::string& symbol, TBlock& block);
  // The first definition whose symbol is a look-alike of `symbol` as a symbol is
  // stored (cut to its width): equal once both are normalised
  // (NormalizeLookAlikeSymbol) and a-z read as A-Z. So a new symbol that would be
  // stored like an existing one always finds it.
  TBlock GetLikeBySymbol(const std::string& symbol);
  bool GetLikeBySymbol(const std::string& symbol, TBlock& block);
  // Whether `symbol` may name a new token: only "A".."Z", "0".."9" and "_"
  // ("incorrect symbol <symbol>" otherwise), neither empty nor BTC, LTC or ETH
  // ("forbidden symbol <symbol>"). Any length is valid.
  static TBoolean IsValidSymbol(const std::string& symbol);

 private:
  // The first block whose stored symbol, through `normalize`, equals `key`.
  TBlock FindSymbol(const std::string& key, std::string (*normalize)(const std::string&));
};

class TIcoFeeChain : public TDataChain<TBlockIcoFee> {
 public:
  using TDataChain::TDataChain;
};

class TStateIcoChain : public TDynamicChain<TBlockStateIco> {
 public:
  using TDynamicChain::TDynamicChain;
};

class TIcoDetailChain : public TDataChain<TBlockIcoDetail> {
 public:
  using TDataChain::TDataChain;
};

class TStateIcoDetailChain : public TDynamicChain<TBlockStateIcoDetail> {
 public:
  using TDynamicChain::TDynamicChain;
};
