#pragma once
// The "Accounts" contract: registers accounts with their first key and their
// QVX and NUBX holdings, records sign-in attempts, replaces an account's key
// and records its address. Registration is the one request an account-less
// sender makes: it is signed with the key pair it registers.

#include <string>

#include "Smartcontract.Account.Types.h"
#include "Smartcontract.Ico.Types.h"
#include "Smartcontract.Token.Types.h"
#include "Smartcontract.Types.h"

class TContractAccount : public TContract {
 public:
  TContractAccount(const TRequest& request, TBlockchain& blockchain);

  // "RegistrationLight", "SignInto", "SetAddress" or "SetKey", after requiring a
  // valid signature.
  void DoTransaction() override;

  Smartcontract::TAccount Account;
  Smartcontract::TIco Ico;
  Smartcontract::TToken FromToken;
  Smartcontract::TToken ToToken;

 private:
  void RegistrationLight(const TDataRegistrationLight& data);
  // Gives `accountID` its holding of `symbol` and `amount` whole units of it:
  // minted for a coin, paid by the issuer otherwise. Nothing when the token does
  // not exist; the payment is skipped when the issuer cannot cover it.
  void AddRegistrationToken(int64_t accountID, const std::string& symbol, const TAddress& address,
                            long double amount);
  void SignInto(const TDataSignInto& data);
  void SetKey(const TDataSetKey& data);
  void SetAddress(const TDataSetAddress& data);
};
