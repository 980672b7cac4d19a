// The "Token" contract's moves: transfers with their fee, the account-to-account
// transfers of other contracts, the balance check, burning and forging.

#include "Blockchain.Account.h"
#include "Smartcontract.Token.h"

namespace {

// numerator ÷ denominator rounded to the nearest integer, halves to even.
TAmount RoundHalfEven(unsigned __int128 numerator, TAmount denominator) {
  unsigned __int128 quotient = numerator / denominator;
  const unsigned __int128 twiceRest = numerator % denominator * 2;
  if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 == 1)) ++quotient;
  return TAmount(quotient);
}

// The address of `accountID`'s current address block; "" (a random one will be
// made) when it has none or the account does not exist.
std::string CurrentAddress(TBlockchain& blockchain, int64_t accountID) {
  if (accountID == 0 || !blockchain.AccountChain()->Exists(accountID)) return "";
  const int64_t lastAddress = blockchain.StateAccountChain()->Get(accountID).Data.LastAddress;
  return lastAddress == 0 ? "" : blockchain.AddressAccountChain()->Get(lastAddress).Data.Address.ToString();
}

}  // namespace

void TContractToken::Move(Smartcontract::TToken& receiver, TAmount amount) {
  // A move within one holding changes no balance; written, it would credit the
  // holding from its stale second copy.
  if (receiver.OwnedToken.ID != 0 && receiver.OwnedToken.ID == FromToken.OwnedToken.ID) return;
  TTransferChain::TBlock transfer;
  FromToken.TransferTo(receiver, amount, transfer);
}

void TContractToken::LoadReceiver(int64_t tokenID, int64_t accountID, const std::string& address) {
  ToToken.Create(tokenID, accountID, Ico.Ico.ID, address, 1, 0);
  Require(ToToken.OwnedToken.Data.IcoID == Ico.Ico.ID, "different token");
  Require(ToToken.OwnedToken.ID != FromToken.OwnedToken.ID, "transfer yourself");
}

void TContractToken::Transfer(const TDataTokenTransfer& data) {
  Require(FromToken.Get(data.FromTokenID, 0, 0), "unknown token");
  Require(IsOwner(FromToken.OwnedToken.Data.OwnerID), "foreign token");
  Ico.Get(FromToken.OwnedToken.Data.IcoID);
  TAmount amount = Ico.Ico.Data.ToAmount(data.Amount);
  Require(amount != 0, "wrong amount");
  Require(FromToken.AvailableAmount(amount, 1));
  Require(FromToken.OwnedToken.Data.OwnerID != 0, "unknown account");
  Require(FromToken.OwnedToken.Data.IcoID != 0, "unknown ico");
  LoadReceiver(data.ToTokenID, data.ToClientID, data.ClientAddress.ToString());

  // The fee account's own holding receives without fee (and, sending, pays none
  // to itself: Move leaves the fee where it is).
  TAmount fee = 0;
  if (FeeToken.Get(0, Ico.IcoFee.Data.AccountID, Ico.Ico.ID) &&
      FeeToken.OwnedToken.ID != ToToken.OwnedToken.ID) {
    fee = Ico.IcoFee.Data.InnerFeeAmount(amount);
    amount = TAmountHelper::SafeSub(amount, fee);  // a fee above 100 % is refused
  }
  Move(ToToken, amount);
  if (fee != 0) Move(FeeToken, fee);
}

void TContractToken::Transfer(int64_t payerID, int64_t receiverID, const std::string& symbol,
                              long double amount) {
  Require(Ico.Get(symbol));
  const TAmount units = Ico.Ico.Data.ToAmount(amount);
  if (units == 0) return;
  if (!ToToken.Get(0, receiverID, Ico.Ico.ID))
    ToToken.Create(receiverID, Ico.Ico.ID, CurrentAddress(Blockchain, receiverID), 1, 0);
  Require(FromToken.Get(0, payerID, Ico.Ico.ID));
  Require(FromToken.AvailableAmount(units, 1));
  Move(ToToken, units);
}

void TContractToken::Transfer(int64_t payerID, int64_t receiverID, const std::string& symbol,
                              const std::string& address, long double amount) {
  Require(Ico.Get(symbol));
  const TAmount units = Ico.Ico.Data.ToAmount(amount);
  if (units == 0) return;
  Require(FromToken.Get(0, payerID, Ico.Ico.ID));
  Require(FromToken.AvailableAmount(units, 1));
  ToToken.Create(0, receiverID, Ico.Ico.ID, address, 1, 0);
  Move(ToToken, units);
}

void TContractToken::CheckBalance(int64_t accountID, const std::string& symbol, TAmount divisor,
                                  long double amount) {
  Require(Ico.Get(symbol));
  const TAmount units = Ico.Ico.Data.ToAmount(amount);
  Require(CheckToken.Get(0, accountID, Ico.Ico.ID));
  Require(CheckToken.AvailableAmount(units, divisor));
}

void TContractToken::Burn(const TDataTokenBurn& data) {
  Require(FromToken.Get(data.FromTokenID, 0, 0), "unknown token");
  Ico.Get(FromToken.OwnedToken.Data.IcoID);
  const TAmount amount = Ico.Ico.Data.ToAmount(data.Amount);
  Require(amount != 0, "wrong amount");
  Require(FromToken.AvailableAmount(amount, 1));
  Require(FromToken.OwnedToken.Data.OwnerID != 0, "unknown account");
  Require(FromToken.OwnedToken.Data.IcoID != 0, "unknown ico");
  // The issuer may burn out of any holding of its token.
  Require(IsOwner(FromToken.OwnedToken.Data.OwnerID) || IsOwner(Ico.Ico.Data.OwnerID), "foreign token");
  ToToken.Indefinite();
  Move(ToToken, amount);
}

void TContractToken::Forging(const TDataTokenForging& data) { Forge(data, false); }

void TContractToken::ForgingWithCommission(const TDataTokenForging& data) { Forge(data, true); }

void TContractToken::Forge(const TDataTokenForging& data, bool withCommission) {
  Require(FromToken.Get(data.FromTokenID, 0, 0));
  Require(Ico.Get(FromToken.OwnedToken.Data.IcoID));
  // The issuer may forge out of any holding of its token.
  Require(IsOwner(Ico.Ico.Data.OwnerID), "foreign token");
  const TAmount amount = Ico.Ico.Data.ToAmount(data.Amount);
  const TAmount commission = withCommission ? Ico.Ico.Data.ToAmount(data.Commission) : 0;
  const TAmount total = TAmountHelper::SafeAdd(amount, commission);
  if (Ico.Ico.Data.TokenType == TTokenType::Coin) {
    // A coin is minted into the source holding first.
    ToToken.Indefinite();
    TTransferChain::TBlock transfer;
    ToToken.TransferTo(FromToken, total, transfer);
  }
  Require(FromToken.AvailableAmount(total, 1));
  LoadReceiver(data.ToTokenID, data.ToClientID, data.ClientAddress.ToString());
  Move(ToToken, amount);
  if (commission == 0) return;
  // Two thirds go to the platform; the last third stays in the source holding.
  Require(ToToken.Get(0, kPlatformFeeAccountID, Ico.Ico.ID));
  Move(ToToken, RoundHalfEven((unsigned __int128)commission * 2, 3));
}
