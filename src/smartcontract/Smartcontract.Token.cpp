// The "Token" contract's dispatch and its methods on definitions: issue, join,
// mine, fee and detail.

#include "Smartcontract.Token.h"

#include "Blockchain.Storage.h"
#include "Smartcontract.Token.Payments.h"

namespace {

// A token's picture is a file of the files chain; 0: none. One that is not
// would fail every holder's reading of the token's details.
void RequireTokenImage(TBlockchain& blockchain, int64_t imageID) {
  Require(imageID == 0 || blockchain.FilesChain()->HasFile(imageID),
          "incorrect asset image: no file " + std::to_string(imageID));
}

}  // namespace

TContractToken::TContractToken(const TRequest& request, TBlockchain& blockchain)
    : TContract(request, blockchain),
      Ico(blockchain, request.TimeEvent),
      FromToken(blockchain, request.TimeEvent),
      ToToken(blockchain, request.TimeEvent),
      FeeToken(blockchain, request.TimeEvent),
      CheckToken(blockchain, request.TimeEvent) {}

void TContractToken::DoTransaction() {
  RequireSigned();
  const std::string& method = Request.Method;
  const std::string& params = Request.Params;
  if (method == "AddToken")
    AddToken(TDataTokenAdd::Parse(params));
  else if (method == "Crowdsale")
    CrowdsaleCategory(TDataIcoCategory::FromIco(TDataIco::Parse(params)));
  else if (method == "CrowdsaleCategory")
    CrowdsaleCategory(TDataIcoCategory::Parse(params));
  else if (method == "SetTokenFee")
    SetTokenFee(TDataIcoFee::Parse(params));
  else if (method == "Mine")
    Mine(TDataMineToken::Parse(params));
  else if (method == "Burn")
    Burn(TDataTokenBurn::Parse(params));
  else if (method == "Forging")
    Forging(TDataTokenForging::Parse(params));
  else if (method == "Transfer")
    Transfer(TDataTokenTransfer::Parse(params));
  else if (method == "Royalty")
    Royalty(TDataRoyalty::Parse(params));
  else if (method == "Stake")
    Stake(TDataStake::Parse(params));
  else if (method == "Unstake")
    Unstake(TDataUnstake::Parse(params));
  else if (method == "SetTokenDetail")
    SetTokenDetail(TDataIcoDetail::Parse(params));
  else
    RaiseUnknownCall(method);
}

void TContractToken::AddToken(const TDataTokenAdd& data) {
  Ico.Get(data.TokenSymbol);
  // The administrator's network set-up joins every account to the platform's tokens.
  Require(IsOwner(data.ClientID) || Request.SenderID == kAdministratorID, "only owner can");
  FromToken.Create(0, data.ClientID, Ico.Ico.ID, data.TokenAddress.ToString(), 1, 0);
}

void TContractToken::CrowdsaleCategory(const TDataIcoCategory& data) {
  RequireTokenImage(Blockchain, data.ImageID);
  Ico.Add(Request.SenderID, data);
  FromToken.Indefinite();
  ToToken.Create(0, Ico.Ico.Data.OwnerID, Ico.Ico.ID, data.Address.ToString(), kStatusSupplyHolding,
                 Ico.Ico.Data.GetHoldAmount());
  Move(ToToken, Ico.Ico.Data.TotalSupply);
  if (Request.SenderID == kAdministratorID) return;

  // The fee is taken after the token is made: a failing fee undoes the request.
  const std::string feeSymbol = GetTokenPaySymbol(data.PayCategory);
  Require(Ico.Get(feeSymbol));
  const TAmount fee = Ico.Ico.Data.ToAmount(GetTokenPrice(data.PayCategory));
  Require(FromToken.Get(0, Request.SenderID, Ico.Ico.ID));
  Require(ToToken.Get(0, GetTokenPaymentAccount(Blockchain.Network()), Ico.Ico.ID));
  Require(FromToken.AvailableAmount(fee, 1));
  Move(ToToken, fee);
}

void TContractToken::SetTokenFee(const TDataIcoFee& data) {
  // The issuer names the first fee account; from then on only that account may.
  // Nobody owns a definition that does not exist, not even account 0.
  const bool found = Ico.Get(data.IcoID);
  const int64_t entitled = Ico.IcoFee.Data.AccountID == 0 ? Ico.Ico.Data.OwnerID : Ico.IcoFee.Data.AccountID;
  Require(found && IsOwner(entitled), "only owner can");
  Ico.SetFee(data.AccountID, float(data.InnerFee), float(data.OuterFee));
  ToToken.Create(0, data.AccountID, Ico.Ico.ID, data.AccountAddress.ToString(), 1, 0);
}

void TContractToken::SetTokenDetail(const TDataIcoDetail& data) {
  const bool found = Ico.Get(data.IcoID);
  Require(found && IsOwner(Ico.Ico.Data.OwnerID), "only owner can");
  Require(data.Price >= 0, "wrong amount");
  RequireTokenImage(Blockchain, data.ImageID);
  Ico.SetDetail(data.FiatCurrency, data.ImageID, data.Price);
}

void TContractToken::Mine(const TDataMineToken& data) {
  Ico.Get(data.IcoID);
  Require(Ico.Ico.Data.TokenType == TTokenType::Coin, "unknown coin");
  // Minting is the issuer's: anyone else would dilute every holder of the coin.
  Require(IsOwner(Ico.Ico.Data.OwnerID), "only owner can");
  const TAmount amount = Ico.Ico.Data.ToAmount(data.Amount);
  FromToken.Indefinite();
  LoadReceiver(data.ToTokenID, data.ToClientID, data.ClientAddress.ToString());
  Move(ToToken, amount);
}
