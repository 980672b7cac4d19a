/*
 * Carries out one signed account request. DoTransaction requires the signature, then picks a
 * handler by method name and gives it the parsed parameters. The handlers work through the Account
 * member, which has to be loaded or created before it is changed. Registration also uses Ico and
 * the two token members to open the new account's holdings.
 */
#include "Smartcontract.Account.h"

#include "Blockchain.Account.h"

namespace {

// The NUBX every new account gets on every network but "mainnet".
constexpr long double kRegistrationGrant = 1000;

}  // namespace

TContractAccount::TContractAccount(const TRequest& request, TBlockchain& blockchain)
    : TContract(request, blockchain),
      Account(blockchain, request.TimeEvent),
      Ico(blockchain, request.TimeEvent),
      FromToken(blockchain, request.TimeEvent),
      ToToken(blockchain, request.TimeEvent) {}

void TContractAccount::DoTransaction() {
  RequireSigned();
  const std::string& method = Request.Method;
  if (method == "RegistrationLight")
    RegistrationLight(TDataRegistrationLight::Parse(Request.Params));
  else if (method == "SignInto")
    SignInto(TDataSignInto::Parse(Request.Params));
  else if (method == "SetAddress")
    SetAddress(TDataSetAddress::Parse(Request.Params));
  else if (method == "SetKey")
    SetKey(TDataSetKey::Parse(Request.Params));
  else
    RaiseUnknownCall(method);
}

void TContractAccount::RegistrationLight(const TDataRegistrationLight& data) {
  Require(!Account.GetByEmail(data.Email), "duplicate email");
  // Create comes before SetPublicKey, which writes the key under the new account's ID and updates
  // its state block.
  Account.Create(data);
  Account.SetPublicKey(RequestPublicKey);
  AddRegistrationToken(Account.Account.ID, "QVX", data.TokenAddress1, 0);
  AddRegistrationToken(Account.Account.ID, "NUBX", data.TokenAddress2,
                       Blockchain.IsMainnet() ? 0 : kRegistrationGrant);
}

void TContractAccount::AddRegistrationToken(int64_t accountID, const std::string& symbol,
                                            const TAddress& address, long double amount) {
  if (!Ico.Get(symbol)) return;
  const TAmount tokenAmount = Ico.Ico.Data.ToAmount(amount);
  // The holding is created before the amount is looked at, so an account given nothing still has
  // one with its address.
  ToToken.Create(0, accountID, Ico.Ico.ID, address.ToString(), 1, 0);
  if (tokenAmount == 0) return;
  TTransferChain::TBlock transfer;
  // A coin comes from an indefinite source, so no balance is checked.
  if (Ico.Ico.Data.TokenType == TTokenType::Coin) {
    FromToken.Indefinite();
    FromToken.TransferTo(ToToken, tokenAmount, transfer);
    return;
  }
  FromToken.Create(0, Ico.Ico.Data.OwnerID, Ico.Ico.ID, "", 1, 0);
  // Tested, not required: when the issuer cannot cover the amount, registration still succeeds and
  // the holding stays without the grant.
  if (FromToken.AvailableAmount(tokenAmount, 1)) FromToken.TransferTo(ToToken, tokenAmount, transfer);
}

// A wrong password or unknown account raises nothing; the outcome is written as a status code, so
// failed attempts are recorded too. When Get fails, Account keeps its blank blocks and the attempt
// names account 0.
void TContractAccount::SignInto(const TDataSignInto& data) {
  int32_t statusCode = kSignIntoUnknownAccount;
  if (Account.Get(data.AccountID))
    statusCode = Account.SamePassword(data.Password) ? kSignIntoSucceeded : kSignIntoWrongPassword;
  Account.SetSignInto(Request.UserRandomKey, statusCode);
}

void TContractAccount::SetKey(const TDataSetKey& data) {
  // Only an account may replace its own key.
  Require(IsOwner(data.AccountID), "invalid signature");
  // Besides checking the ID, this loads the state block whose LastKey the new key links to.
  Require(Account.Get(data.AccountID), "unknown account");
  // The new key travels in the request's key field; the old one signed it.
  Account.SetKey(RequestPublicKey);
}

void TContractAccount::SetAddress(const TDataSetAddress& data) {
  Require(Account.Get(data.AccountID), "unknown account");
  Account.SetAddress(data.Address);
}
