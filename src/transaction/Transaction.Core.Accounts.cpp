// The builders of the "Accounts" and "Update" contracts.

#include "Crypto.RSA.h"
#include "Transaction.Core.h"
#include "Transaction.Types.Storage.h"
#include "Transaction.Types.h"

// Turns account and update calls into signed request bytes that are returned to the caller. Each
// builder fills a payload struct, formats it to text and hands it to NewRequest with the contract
// and method to call. Signed then yields the final bytes, except in the key change, which has to
// alter the request between signing and serializing. Arguments are passed on without checks of
// their own here.
TBytes TTransactionCore::GetRequestRegistrationLight(int32_t accountID, const std::string& userRandomKey,
                                                     const std::string& email, const std::string& password,
                                                     const std::string& passPhrase, int32_t referID) {
  TDataRegistrationLight payload;
  payload.Email = email;
  payload.Password = password;
  payload.ReferID = referID;
  payload.PassPhrase = passPhrase;
  // The contract gives these to the holdings it makes for the new account.
  payload.TokenAddress1 = TAddress::GenerateNew();
  payload.TokenAddress2 = TAddress::GenerateNew();
  return Signed(NewRequest(accountID, userRandomKey, "Accounts", "RegistrationLight", payload.Format()));
}

TBytes TTransactionCore::GetRequestSignInto(int32_t accountID, const std::string& userRandomKey,
                                            const std::string& email, const std::string& password) {
  TDataSignInto payload;
  payload.AccountID = accountID;
  payload.Password = password;
  return Signed(NewRequest(accountID, userRandomKey, "Accounts", "SignInto", payload.Format()));
}

// Takes SignRequest and ToBytes separately instead of Signed, because the public key has to be
// replaced in between. The private key serves only to derive its public half and is not itself put
// into the request.
TBytes TTransactionCore::GetRequestSetAccountKey(int32_t accountID, const TBytes& privateKey) {
  TDataSetKey payload;
  payload.AccountID = accountID;
  TRequestSign request = SignRequest(NewRequest(accountID, "", "Accounts", "SetKey", payload.Format()));
  // Signed with the old key, the transaction carries the new key to register.
  request.PublicKey = RSAPublicKeyOf(privateKey);
  // Serializing comes last, so that the bytes carry the replaced key.
  return request.ToBytes();
}

TBytes TTransactionCore::GetRequestSetAccountAddress(int32_t accountID, const std::string& address) {
  TDataSetAddress payload;
  payload.AccountID = accountID;
  payload.Address = TAddress::Create(address);
  return Signed(NewRequest(accountID, "", "Accounts", "SetAddress", payload.Format()));
}

TBytes TTransactionCore::GetRequestUpdate(int32_t accountID, const std::string& nodeIdentity,
                                          const std::string& updatePath) {
  TDataUpdate payload;
  payload.NodeIdentity = nodeIdentity;
  payload.UpdatePath = updatePath;
  return Signed(NewRequest(accountID, "*", "Update", "SetUpdate", payload.Format()));
}
