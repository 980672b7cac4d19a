#pragma once
// The accounts of this node: the private key of each local account in a key file
// of the network's accounts folder, the list of the account names known here, a
// private key made in advance, the registration candidate until the chain
// confirms it, the local sign-in, the import of a private key, signing with the
// signed-in account's key, and the check whether an e-mail is still free.
//
// Every operation runs on the owner's thread; only the key pool works on a thread
// of its own. Key files are named by the account ID in decimal, or, while their
// account waits for the chain, by the e-mail; an e-mail names a file only after it
// passed the e-mail check, with every character that no file name may hold escaped.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Accounts.CredentialStore.h"
#include "Accounts.EmailCheck.h"
#include "Accounts.KeyPool.h"
#include "Blockchain.DataTypes.h"
#include "Lib.HttpClient.h"
#include "Lib.Stream.h"
#include "Queries.Account.Types.h"

class TQueriesCore;

class TAccountsCore {
 public:
  // Borrows all three, which must outlive the object. Signed out, no network yet.
  TAccountsCore(TQueriesCore& queriesCore, ICredentialStore& credentials, IHttpClient& httpClient);
  TAccountsCore(const TAccountsCore&) = delete;
  TAccountsCore& operator=(const TAccountsCore&) = delete;

  // Called whenever the list of local accounts has changed, so that the screens
  // show the new list; may stay empty.
  std::function<void()> OnUpdateAccounts;
  // The web-account service of the e-mail check.
  TWebAccountSettings WebAccount;

  // The wallet's switch to the network folder `dataPath`: the key files move to
  // "accounts" (an older "config" folder is renamed, or kept in use when that
  // fails), signs out, loads the account list, deletes the network's recovery
  // file in the shared data folder and reports the list.
  void DoSwitchNetwork(const std::string& networkName, const std::string& dataPath);
  // The switch of a web-wallet or exchange-bridge instance: key files in
  // "webaccounts", signed out, no list.
  void DoSwitchNetworkWeb(const std::string& networkName, const std::string& dataPath);
  // Deletes the recovery file; when it stays and the list is empty, reloads the
  // list once the storage permission is answered.
  void RecoveryAccounts();

  // Selects an account by name without signing in: a new random key, account ID 0.
  void SetAccount(const std::string& accountName);

  // Starts making a pooled key on the pool's thread; returns at once.
  void GeneratePoolPrivateKey();
  // Makes the pooled key on the calling thread.
  void GeneratePoolPrivateKeySync();
  // Replaces the pooled key.
  void SetPrivateKey(const TBytes& key);

  // Makes `accountName` the registration candidate with a key: the key of its key
  // file when there is one (the pooled key stays), else the pooled key, written to
  // a new key file first and then taken from the pool. Raises "wrong email" for a
  // text that is no e-mail and "generating private key. try again after 3
  // seconds..." while no key is pooled; nothing changes then.
  void SetCandidate(const std::string& accountName);
  // Completes the candidate when the chain holds its e-mail with its key (the key
  // file takes the account ID's name and the name joins the list), then does the
  // same for every other e-mail-named key file. True when the candidate was
  // completed now.
  bool DoRegistration();

  // Signs in the account of `email`. The password is checked before anything
  // else; any failure ("unknown account", UI text WrongPassword, UI text PrivateKeyNotFound and the path
  // of a missing key file, a file error) leaves the node signed out and no file
  // changed.
  void AuthLocal(const std::string& email, const std::string& password);
  // The same for the account `accountID` (the account of `email` when 0). After
  // the password, a key file named by the e-mail that holds the account's
  // registered key becomes the account's key file.
  void AuthLocalWeb(const std::string& email, const std::string& password, int32_t accountID);

  // Asks the web-account service whether `email` is still free for registration.
  bool VerifyZentalorEmail(const std::string& email);

  // The key to sign with: the signed-in account's, else the candidate's.
  TBytes GetPrivateKey() const;
  // The key in the key file of `accountID`; UI text PrivateKeyNotFound, two line feeds and the
  // path when there is none.
  TBytes GetPrivateKey(int64_t accountID);
  // True when a key file is named by `email`.
  bool ExistsEmailPrivateKey(const std::string& email) const;
  // The chain's account of `privateKey`, when the key is its current one and not
  // already held here (UI texts KeyDecryptionError, AccountWithKeyNotFound, PrivateKeyInactive,
  // KeyAlreadyOnDevice otherwise). Writes no file.
  Queries::TAccount ImportPrivateKey(const TBytes& privateKey);

  // The signed-in account's ID in decimal, or "(none)".
  std::string GetAccountText() const;
  bool GetAccountEntering() const { return FAccountID != 0; }
  // The signature with GetPrivateKey of the block hash of `bytes`.
  TBytes SignedData(const TBytes& bytes) const;
  // Reads the signed-in account's address from the chain; true when it has one.
  bool DoSetAddress();
  std::string GetAddressText() const { return FAddress.ToString(); }

  int32_t AccountID() const { return FAccountID; }
  const std::string& AccountName() const { return FAccountName; }
  // Renewed whenever an account or a candidate is selected.
  const std::string& UserRandomKey() const { return FUserRandomKey; }
  // The e-mail of the registration candidate; empty when there is none.
  const std::string& Candidate() const { return FCandidate; }
  const std::string& AccountsPath() const { return FAccountsPath; }
  // Sorted without regard to ASCII case; no two names equal in that sense.
  const std::vector<std::string>& AccountsList() const { return FAccountsList; }

 private:
  std::string KeyFile(const std::string& name) const;
  std::string IDFile(int64_t accountID) const;
  // The key file named by `email`; empty when the text cannot name one.
  std::string EmailKeyFile(const std::string& email) const;
  void AddAccountName(const std::string& name);
  void LoadAccountsList();
  void SaveAccountsList() const;
  void ScanCandidates();
  // Signs in `accountID` after the password check; `emailKeyFile` (may be empty)
  // becomes its key file when it holds the account's key.
  void SignIn(int32_t accountID, const std::string& password, const std::string& emailKeyFile);
  void ReportAccounts() const;

  TQueriesCore& QueriesCore;
  ICredentialStore& Credentials;
  IHttpClient& HttpClient;
  TGenKeyThread FPool;

  std::vector<std::string> FAccountsList;
  std::string FAccountsPath;
  std::string FRecoveryFile;
  std::string FAccountsFile;
  bool FDoRegistrationCandidates = false;
  std::string FCandidate;
  TBytes FCandidatePrivateKey;
  std::string FUserRandomKey;
  int32_t FAccountID = 0;
  std::string FAccountName;
  TBytes FPrivateKey;
  TAddress FAddress;
};
