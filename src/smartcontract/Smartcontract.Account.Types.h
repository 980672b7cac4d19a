#pragma once
// The contract-side account record: one account loaded with its registration,
// current detail, newest sign-in and state blocks, and the operations that
// append its new account, detail, key, address and sign-in blocks, each with
// its master entry, keeping the state block pointing at the newest of each.
//
// No operation writes a password in clear or a pass phrase: a new detail block
// identifies the password by its hash only.

#include <string>

#include "Blockchain.Account.h"
#include "Blockchain.Core.h"
#include "Lib.Stream.h"
#include "Transaction.Types.h"

namespace Smartcontract {

struct TAccount {
  // `blockchain` is borrowed; every block written carries `timeEvent`.
  TAccount(TBlockchain& blockchain, TUnixTime timeEvent);

  // Loads the account whose current e-mail equals `email`, letter case of a-z
  // ignored. False, with every block all zero, when there is none.
  bool GetByEmail(const std::string& email);
  // Loads the account `accountID`; false, loading nothing, for 0 or an ID the
  // account chain does not hold.
  bool Get(int64_t accountID);
  // Registers a new account (account, detail and state blocks) and loads it.
  void Create(const TDataRegistrationLight& data);
  // The account's first key, and a replacement that links to the current one.
  void SetPublicKey(const TBytes& key);
  void SetKey(const TBytes& key);
  // Records a sign-in attempt; with no account loaded it names account 0 and
  // changes no state.
  void SetSignInto(const std::string& userRandomKey, int32_t statusCode);
  void SetAddress(const TAddress& address);
  static TBlockHash PasswordToHash(const std::string& password);
  // Whether `password` is the loaded account's: a clear password stored by older
  // nodes (letter case ignored), its hash, or the hash of its first 16 characters.
  bool SamePassword(const std::string& password) const;

  TBlockchain& Blockchain;
  TUnixTime TimeEvent;
  TAccountChain::TBlock Account;
  TDetailAccountChain::TBlock DetailAccount;
  TSignIntoChain::TBlock SignInto;
  TStateAccountChain::TBlock StateAccount;

 private:
  // Appends a key block linked to `fromBlock` and points the state at it.
  void AddKey(const TBytes& key, int64_t fromBlock);
  void Load(const TStateAccountChain::TBlock& state);
};

}  // namespace Smartcontract
