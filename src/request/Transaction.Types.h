#pragma once
// Payloads of the "Accounts" and "Token" contract methods and of the treasury's
// "DoMint" and "DoBurn". Each record reads itself from a request's parameter
// text with Parse and writes itself with Format; Parse starts from the all-zero
// record, requires the record's value count ("wrong params count") and raises
// ERequireException with the field's message at the first bad value, so a
// formatted text of valid values parses back into an equal record (floats up to
// the cut of FloatToParam).

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Blockchain.DataTypes.h"
#include "Blockchain.Types.h"

// True when `id` fits the payloads' 32-bit ID fields; a larger ID cut to them
// would name another record.
constexpr bool FitsWireID(int64_t id) { return id >= INT32_MIN && id <= INT32_MAX; }

// "Accounts", "RegistrationLight".
struct TDataRegistrationLight {
  std::string Email;
  std::string Password;
  int32_t ReferID = 0;
  std::string PassPhrase;
  TAddress TokenAddress1{};
  TAddress TokenAddress2{};

  static TDataRegistrationLight Parse(std::string_view params);
  std::string Format() const;
};

// "Accounts", "SignInto".
struct TDataSignInto {
  int32_t AccountID = 0;
  std::string Password;

  static TDataSignInto Parse(std::string_view params);
  std::string Format() const;
};

struct TDataSignIntoResult {
  TUserRandomKey UserRandomKey{};

  static TDataSignIntoResult Parse(std::string_view params);
};

// "Accounts", "SetKey".
struct TDataSetKey {
  int32_t AccountID = 0;

  static TDataSetKey Parse(std::string_view params);
  std::string Format() const;
};

// "Accounts", "SetAddress": the address must be the 32-character address of AccountID.
struct TDataSetAddress {
  int32_t AccountID = 0;
  TAddress Address{};

  static TDataSetAddress Parse(std::string_view params);
  std::string Format() const;
};

// "Token", "AddToken".
struct TDataTokenAdd {
  int32_t ClientID = 0;
  std::string TokenSymbol;
  TAddress TokenAddress{};

  static TDataTokenAdd Parse(std::string_view params);
  std::string Format() const;
};

// "Token", "Crowdsale" (parsed only).
struct TDataIco {
  std::string Name;
  std::string ShortName;
  std::string Symbol;
  long double TotalSupply = 0;
  uint8_t Decimals = 0;
  long double Bounty = 0;
  TUnixTime StartDate{};
  TUnixTime EndDate{};
  long double FiatPrice = 0;
  uint8_t FiatCurrency = 0;
  TAddress Address{};

  static TDataIco Parse(std::string_view params);
};

// "Token", "CrowdsaleCategory": the fields of "Crowdsale" with an image and the
// fee currency, which is accepted in NUBX only (PayCategory 1). A "Crowdsale"
// record converts to it with ImageID and PayCategory 0.
struct TDataIcoCategory : TDataIco {
  int64_t ImageID = 0;
  uint8_t PayCategory = 0;

  static TDataIcoCategory FromIco(const TDataIco& ico) { return {ico}; }
  static TDataIcoCategory Parse(std::string_view params);
  std::string Format() const;
};

// "Token", "SetTokenFee".
struct TDataIcoFee {
  int32_t IcoID = 0;
  int32_t AccountID = 0;
  long double InnerFee = 0;
  long double OuterFee = 0;
  TAddress AccountAddress{};

  static TDataIcoFee Parse(std::string_view params);
  std::string Format() const;
};

// "Token", "SetTokenDetail".
struct TDataIcoDetail {
  int64_t IcoID = 0;
  long double Price = 0;
  uint8_t FiatCurrency = 0;
  int64_t ImageID = 0;

  static TDataIcoDetail Parse(std::string_view params);
  std::string Format() const;
};

// "Token", "Mine".
struct TDataMineToken {
  int32_t IcoID = 0;
  int32_t ToTokenID = 0;
  int32_t ToClientID = 0;
  long double Amount = 0;
  TAddress ClientAddress{};

  static TDataMineToken Parse(std::string_view params);
  std::string Format() const;
};

// "Token", "Burn".
struct TDataTokenBurn {
  int32_t FromTokenID = 0;
  long double Amount = 0;

  static TDataTokenBurn Parse(std::string_view params);
  std::string Format() const;
};

// "Token", "Transfer". ToTokenID is 0 when the receiver holds none of the token yet.
struct TDataTokenTransfer {
  int32_t FromTokenID = 0;
  int32_t ToTokenID = 0;
  int32_t ToClientID = 0;
  long double Amount = 0;
  TAddress ClientAddress{};

  static TDataTokenTransfer Parse(std::string_view params);
  std::string Format() const;
};

// "Token", "Forging".
struct TDataTokenForging {
  int32_t FromTokenID = 0;
  int32_t ToTokenID = 0;
  int32_t ToClientID = 0;
  long double Amount = 0;
  long double Commission = 0;
  TAddress ClientAddress{};

  static TDataTokenForging Parse(std::string_view params);
  std::string Format() const;
};

// Treasury "DoMint": Payment and the forging values; the record is the
// forging it runs.
struct TDataTokenBuy : TDataTokenForging {
  int32_t Payment = 0;

  static TDataTokenBuy Parse(std::string_view params);
  std::string Format() const;
};

// Treasury "DoBurn".
struct TDataTokenSell {
  int32_t Payment = 0;
  int32_t ToClientID = 0;
  std::string TokenSymbol;
  long double Amount = 0;
  long double Commission = 0;

  static TDataTokenSell Parse(std::string_view params);
  std::string Format() const;
};

// "Token", "Royalty".
struct TDataRoyalty {
  int32_t TokenID = 0;
  std::string HoldersSymbol;

  static TDataRoyalty Parse(std::string_view params);
  std::string Format() const;
};

// The indexes of the values that hold secrets (passwords, the pass phrase) in
// the parameter text of `contract`'s `method`: what MaskParams must hide before
// the request is logged. Empty for every method that carries none.
std::vector<uint16_t> SecretParamIndexes(std::string_view contract, std::string_view method);
