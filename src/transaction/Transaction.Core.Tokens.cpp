// The builders of the "Token" contract's definitions and movements.

#include <cmath>
#include <ctime>

#include "Blockchain.Account.h"
#include "Blockchain.Core.h"
#include "Blockchain.Storage.h"
#include "Lib.Format.h"
#include "Queries.Core.h"
#include "Transaction.Core.h"
#include "Transaction.Types.h"

namespace {

// The account that creates the platform's own tokens, which may start without supply.
constexpr int32_t kPlatformAccountID = 1;
// Inclusive. The range from 0 to this limit is checked before the decimals are cut to 8 bits, so
// the casts in GetRequestCrowdsale lose nothing.
constexpr int32_t kMaxTokenDecimals = 10;

// Takes the full 32-bit code, so a value that would match a currency only after the cut to uint8_t
// is refused.
bool IsFiatCurrency(int32_t code) { return code == kFiatUSD || code == kFiatEUR; }

// A token's picture is a file of the files chain; 0: none.
void RequireTokenImage(TBlockchain& blockchain, int64_t imageID) {
  // The test for 0 comes first, so that a token without a picture causes no lookup.
  Require(imageID == 0 || blockchain.FilesChain()->HasFile(imageID),
          "incorrect asset image: no file " + std::to_string(imageID));
}

// The local date-time as a moment in UTC, with the zone offset in effect at that date.
TUnixTime LocalToUnixTime(TDateTime local) {
  // The fields of the local date-time are read as if they were UTC, then mktime
  // applies the offset of the local zone (daylight saving included) at that date.
  const time_t fields = time_t(TUnixTime::FromDateTime(local).Data);
  std::tm broken{};
  // Splits the value without a zone shift, so the parts show the same clock time as the local
  // date-time passed in.
  gmtime_r(&fields, &broken);
  // gmtime_r leaves 0 here, which mktime would take as standard time and so shift summer dates by
  // the daylight saving hour; -1 lets it find out what applies at that date.
  broken.tm_isdst = -1;
  // In a zone two hours ahead of UTC at that date, 12:00 local time becomes the moment 10:00 UTC.
  return TUnixTime{int64_t(std::mktime(&broken))};
}

}  // namespace

TBytes TTransactionCore::GetRequestCrowdsale(int32_t accountID, const std::string& userRandomKey,
                                             const std::string& name, const std::string& shortName,
                                             const std::string& symbol, int32_t decimals, long double amount,
                                             long double bounty, TDateTime startDate, TDateTime endDate,
                                             long double fiatPrice, int32_t fiatCurrency, int64_t imageID) {
  Require(TIcoChain::IsValidSymbol(symbol));
  Require(0 <= decimals && decimals <= kMaxTokenDecimals, "incorrect asset decimals");
  // The platform's account may create a token with an amount of 0, any other account needs more
  // than 0; a negative amount is refused for both.
  Require(accountID == kPlatformAccountID ? amount >= 0 : amount > 0, "wrong amount");
  Require(0 <= bounty && bounty <= 100, "incorrect asset bounty");
  // Compared as local times, before the conversion to UTC; a sale that starts and ends at the same
  // moment is accepted.
  Require(endDate >= startDate, "incorrect asset period");
  Require(fiatPrice >= 0, "incorrect asset price");
  Require(IsFiatCurrency(fiatCurrency), "incorrect asset fiat code");
  RequireTokenImage(Blockchain, imageID);
  // The largest amount depends on the decimals, so this has to follow their range check.
  const TAmount maxAmount = TAmountHelper::MaxIntValue(uint8_t(decimals));
  Require(amount <= TAmountHelper::SafeGet(maxAmount, uint8_t(decimals)),
          "amount overflow: max=" +
              TAmountHelper::ToString(maxAmount, uint8_t(decimals), LocaleDecimalSeparator()));
  // The message quotes the symbol of the token found, which need not be spelled like the one asked
  // for.
  const TIcoChain::TBlock existing = Blockchain.IcoChain()->GetLikeBySymbol(symbol);
  Require(existing.ID == 0, "duplicate asset " + existing.Data.Symbol.ToString());

  TDataIcoCategory payload;
  payload.Name = name;
  payload.ShortName = shortName;
  payload.Symbol = symbol;
  payload.TotalSupply = amount;
  payload.Decimals = uint8_t(decimals);
  payload.Bounty = bounty;
  payload.StartDate = LocalToUnixTime(startDate);
  payload.EndDate = LocalToUnixTime(endDate);
  payload.FiatPrice = fiatPrice;
  payload.FiatCurrency = uint8_t(fiatCurrency);
  payload.ImageID = imageID;
  // The new token gets a fresh address on each call.
  payload.Address = TAddress::GenerateNew();
  payload.PayCategory = kPayCategoryNubx;
  return Signed(NewRequest(accountID, userRandomKey, "Token", "CrowdsaleCategory", payload.Format()));
}

TBytes TTransactionCore::GetRequestIcoFee(int32_t accountID, const std::string& userRandomKey,
                                          const std::string& symbol, int32_t recipientFeeID,
                                          long double innerFee, long double outerFee) {
  TIcoChain::TBlock token{};
  Require(Blockchain.IcoChain()->GetBySymbol(symbol, token), "unknown ico project " + symbol);
  const auto state = Blockchain.StateIcoChain()->Get(token.ID);
  // The right to set fees passes along with the receiver: if the last fee names account 7, only
  // account 7 may set the next one, and once it names 9, only 9 may. Without an earlier fee, or
  // with receiver 0, this check does not apply.
  if (state.Data.ValidLastFee()) {
    // Once a fee names its receiver, only that account sets the next one.
    const int64_t feeAccountID = Blockchain.IcoFeeChain()->Get(state.Data.LastFee).Data.AccountID;
    if (feeAccountID != 0)
      Require(accountID == feeAccountID, "only owner can (" + std::to_string(feeAccountID) + ")");
  }

  TDataIcoFee payload;
  payload.IcoID = int32_t(token.ID);
  // The receiver of the fee, not the sender of the request.
  payload.AccountID = recipientFeeID;
  payload.InnerFee = innerFee;
  payload.OuterFee = outerFee;
  payload.AccountAddress = TAddress::GenerateNew();
  return Signed(NewRequest(accountID, userRandomKey, "Token", "SetTokenFee", payload.Format()));
}

TBytes TTransactionCore::GetRequestIcoDetail(int32_t accountID, const std::string& userRandomKey,
                                             const std::string& symbol, long double newPrice,
                                             int32_t fiatCurrency, int64_t imageID) {
  Require(IsFiatCurrency(fiatCurrency), "incorrect asset fiat code");
  // An unknown symbol reads as the all-zero token, whose owner is account 0.
  const TIcoChain::TBlock token = Blockchain.IcoChain()->GetBySymbol(symbol);
  // For an unknown symbol the message therefore reads "only owner can (0)".
  Require(accountID == token.Data.OwnerID, "only owner can (" + std::to_string(token.Data.OwnerID) + ")");
  RequireTokenImage(Blockchain, imageID);

  TDataIcoDetail payload;
  payload.IcoID = token.ID;
  payload.Price = newPrice;
  payload.FiatCurrency = uint8_t(fiatCurrency);
  payload.ImageID = imageID;
  return Signed(NewRequest(accountID, userRandomKey, "Token", "SetTokenDetail", payload.Format()));
}

// Finds the receiving holding by address if one is given, otherwise by account and token. A
// receiver without a holding is accepted as long as clientID names an account.
TBytes TTransactionCore::GetRequestMineCoin(int32_t accountID, const std::string& userRandomKey,
                                            const std::string& symbol, int32_t clientID,
                                            const std::string& clientAddress, long double amount) {
  TIcoChain::TBlock token{};
  Require(Blockchain.IcoChain()->GetBySymbol(symbol, token), "unknown coin " + symbol);
  // Only coins are minted: a token has its whole supply from the start.
  Require(token.Data.TokenType == TTokenType::Coin, "unknown coin " + symbol);

  TDataMineToken payload;
  payload.IcoID = int32_t(token.ID);
  payload.ToClientID = clientID;
  payload.Amount = amount;
  // A fresh address, not the clientAddress argument, which only serves to find an existing
  // holding.
  payload.ClientAddress = TAddress::GenerateNew();
  TOwnedTokenChain& holdings = *Blockchain.OwnedTokenChain();
  TOwnedTokenChain::TBlock holding{};
  if (!clientAddress.empty()) {
    Require(holdings.GetTokenByAddress(clientAddress, holding), "unknown address");
  } else if (!holdings.GetTokenByAccount(clientID, int32_t(token.ID), holding)) {
    // The contract makes the receiver's holding, so it needs a receiver.
    Require(clientID != 0, "unknown client");
  }
  // Relies on the holding being zero-initialized: it stays 0 when the receiver has no holding yet.
  payload.ToTokenID = int32_t(holding.ID);
  // An address can lead to a holding of another token, so the match is checked here; with ID 0
  // there is nothing to compare.
  if (holding.ID != 0) Require(holding.Data.IcoID == token.ID, "unknown coin");
  return Signed(NewRequest(accountID, userRandomKey, "Token", "Mine", payload.Format()));
}

TBytes TTransactionCore::GetRequestBurnToken(int32_t accountID, const std::string& symbol,
                                             int32_t fromClientID, long double amount) {
  Require(accountID != 0, "unknown account");
  TIcoChain::TBlock token{};
  TOwnedTokenChain::TBlock holding{};
  // Looks up the holding of fromClientID, which need not be the sender; the next check decides
  // whether the sender may burn from it. For a holding of account 7 in a token owned by account 3,
  // both 7 and 3 may, account 5 may not.
  RequireHolding(symbol, fromClientID, token, holding);
  // A holder burns from the own holding; the token's owner from any holding.
  Require(accountID == holding.Data.OwnerID || accountID == token.Data.OwnerID, "foreign token");

  TDataTokenBurn payload;
  payload.FromTokenID = int32_t(holding.ID);
  payload.Amount = amount;
  return Signed(NewRequest(accountID, "", "Token", "Burn", payload.Format()));
}

TBytes TTransactionCore::GetRequestForging(int32_t accountID, int64_t symbolID, int64_t toClientID,
                                           long double amount, long double commission) {
  TQueriesTokens& tokens = QueriesCore.Tokens();
  // Checked before any narrowing: a larger ID cut to 32 bits names another record.
  const Queries::TIco ico = FitsWireID(symbolID) ? tokens.GetIco(int32_t(symbolID)) : Queries::TIco{};
  Require(ico.ID != 0, "unknown symbol");
  // The account count is an exclusive bound: with a count of 100, ID 99 passes and 100 is refused.
  // Testing the 64-bit value here keeps the later cut to 32 bits from turning it into another
  // account.
  Require(toClientID > 0 && toClientID < Blockchain.AccountChain()->GetCount(), "unknown bayer");
  Require(ico.Owner != toClientID, "yourself");
  // Together with the check before it, this means that the sender owns the token and passes it to
  // somebody else.
  Require(ico.Owner == accountID, "foreign token");
  // Infinity is greater than 0, so the comparison alone would let it through.
  Require(std::isfinite(amount) && amount > 0, "wrong amount");
  Require(std::isfinite(commission) && commission >= 0, "wrong commission");

  TDataTokenForging payload;
  // Both ends are given as holdings, found by account and token; the receiver's account and a
  // fresh address go along with them.
  payload.FromTokenID = int32_t(tokens.GetTokenBy(int64_t(accountID), symbolID));
  payload.ToTokenID = int32_t(tokens.GetTokenBy(toClientID, symbolID));
  payload.ToClientID = int32_t(toClientID);
  payload.Amount = amount;
  payload.Commission = commission;
  payload.ClientAddress = TAddress::GenerateNew();
  return Signed(NewRequest(accountID, "", "Token", "Forging", payload.Format()));
}

TBytes TTransactionCore::GetRequestAddToken(int32_t accountID, int32_t ownerID,
                                            const std::string& tokenSymbol) {
  Require(accountID != 0, "unknown account");
  TIcoChain::TBlock token{};
  Require(Blockchain.IcoChain()->GetBySymbol(tokenSymbol, token), "unknown token");
  TOwnedTokenChain::TBlock holding{};
  // The reverse of the other lookups: finding a holding is the error, since an account gets one
  // holding per token. ownerID is the account that receives the holding, not the owner of the
  // token, and it may differ from the sender.
  Require(!Blockchain.OwnedTokenChain()->GetTokenByAccount(ownerID, int32_t(token.ID), holding),
          "token exists");

  TDataTokenAdd payload;
  payload.ClientID = ownerID;
  payload.TokenSymbol = tokenSymbol;
  payload.TokenAddress = TAddress::GenerateNew();
  return Signed(NewRequest(accountID, "*", "Token", "AddToken", payload.Format()));
}

// Sells from the supply of the token's owner, so the sender must be that owner and have a holding
// to transfer from.
TBytes TTransactionCore::GetRequestBuyToken(int32_t accountID, const std::string& userRandomKey,
                                            const std::string& symbol, int32_t toClientID,
                                            const std::string& clientAddress, long double amount) {
  TIcoChain::TBlock token{};
  Require(Blockchain.IcoChain()->GetBySymbol(symbol, token), "unknown token " + symbol);
  // The counterpart of GetRequestMineCoin, which accepts coins only.
  Require(token.Data.TokenType == TTokenType::Token, "foreign token " + symbol);
  Require(token.Data.OwnerID == accountID, "foreign token " + symbol);
  TOwnedTokenChain& holdings = *Blockchain.OwnedTokenChain();
  TOwnedTokenChain::TBlock ownerHolding{};
  Require(holdings.GetTokenByAccount(accountID, int32_t(token.ID), ownerHolding), "unknown token " + symbol);

  TOwnedTokenChain::TBlock buyerHolding{};
  // The account is tried first and the address only if that fails, the opposite of
  // GetRequestMineCoin. If neither finds a holding, the request is still built, with toClientID
  // naming the buyer.
  if (!holdings.GetTokenByAccount(toClientID, int32_t(token.ID), buyerHolding))
    holdings.GetTokenByAddress(clientAddress, buyerHolding);
  const TDataTokenTransfer payload = NewTransfer(ownerHolding.ID, buyerHolding.ID, toClientID, amount);
  return Signed(NewRequest(accountID, userRandomKey, "Token", "Transfer", payload.Format()));
}

// Takes no account: the request is made for the owner of the holding that tokenID names.
TBytes TTransactionCore::GetRequestRoyalty(int64_t tokenID, const std::string& holdersSymbol) {
  TOwnedTokenChain::TBlock holding{};
  // The range test runs first and spares the lookup for an ID that would not survive the cut to 32
  // bits below. The lookup also fills in the holding whose owner is used at the end.
  Require(FitsWireID(tokenID) && Blockchain.OwnedTokenChain()->TryGet(tokenID, holding), "unknown token");

  TDataRoyalty payload;
  payload.TokenID = int32_t(tokenID);
  payload.HoldersSymbol = holdersSymbol;
  return Signed(NewRequest(holding.Data.OwnerID, "*", "Token", "Royalty", payload.Format()));
}
