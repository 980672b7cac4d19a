#pragma once
// A core started on a test network whose chain was written beforehand: the
// registered user "user@example.com" (password "pw") with a local key file,
// another account, and whatever the test adds to Ledger before Start. Sent
// requests are executed straight on the core's chain database.

#include <string>

#include "Accounts.CredentialStore.h"
#include "Accounts.KeyFile.h"
#include "AppCoreFixture.h"
#include "Crypto.RSA.h"
#include "LedgerFixture.h"
#include "Lib.Folders.h"
#include "Smartcontract.Core.h"
#include "Transaction.Request.h"

class TAppChainFixture : public TAppCoreFixture {
 protected:
  TAppChainFixture() {
    const TBytes publicKey = RSAPublicKeyOf(UserKey);
    User = Ledger.Register("user@example.com", "pw", "", std::string(publicKey.begin(), publicKey.end()));
    Other = Ledger.Register("other@example.com", "pw", "", "");
  }

  // Copies the ledger's chain into the network folder, gives the user its key
  // file and starts the core on the test network.
  void Start() {
    WriteFolderFiles(NetworkFile("testnet/data"), Ledger.DataFiles());
    PutKeyFile(User, UserKey);
    StartOn(kTestNet);
  }
  // The local key file of the account, as a finished registration leaves it.
  void PutKeyFile(int64_t accountID, const TBytes& key) {
    std::filesystem::create_directories(NetworkFile("testnet/accounts"));
    TFileCredentialStore credentials(TFolder::Combine(TFolder::GetDataPath(""), kCredentialFileName));
    WriteKeyFile(NetworkFile("testnet/accounts/" + std::to_string(accountID)), key, credentials);
  }

  // Signs the user in once the chain has delivered its first blocks.
  void SignIn() {
    FCore->BlocksReceived();
    FCore->DoSignInto("user@example.com", "pw");
  }

  // Executes every request sent since the last call, each in a chain
  // transaction of its own and recorded as executed as a server records it;
  // the failures' messages, "" for one that passed.
  std::vector<std::string> ExecuteSent() {
    std::vector<std::string> results;
    TBlockchain& db = *FCore->Blockchain();
    TContractCore contracts(db);
    for (; Executed < FDoubles.Net->Sent.size(); ++Executed) {
      db.SetChainsCachedUpdates(true);
      db.StartTransaction();
      try {
        contracts.DoTransaction(TRequestSign::FromBytes(FDoubles.Net->Sent[Executed]));
        db.CommitTransaction();
        contracts.WriteExecuted();
        db.ApplyUpdates();
        contracts.KeepExecuted();
        results.emplace_back();
      } catch (const std::exception& e) {
        db.RollbackTransaction();
        results.emplace_back(e.what());
      }
      db.SetChainsCachedUpdates(false);
    }
    return results;
  }

  // Storage and NFT commands: the request sent at `index`, and a sparse file
  // of `sizeKb` KiB in the test's folder "files".
  TRequest SentRequest(size_t index) const {
    return TRequest::FromBytes(TRequestSign::FromBytes(FDoubles.Net->Sent.at(index)).Request);
  }
  std::string MakeFile(const std::string& name, int64_t sizeKb) {
    const std::string path = FTemp.File("files/" + name);
    std::filesystem::create_directories(FTemp.File("files"));
    std::ofstream(path, std::ios::binary).put('x');
    std::filesystem::resize_file(path, uintmax_t(sizeKb) * 1024);
    return path;
  }

  const TBytes UserKey = NewRSAKey();
  TLedgerFixture Ledger;
  int64_t User = 0, Other = 0;
  size_t Executed = 0;
};
