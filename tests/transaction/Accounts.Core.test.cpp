/*
 * Runs the accounts core on a real chain database and real key files in a temporary folder. The
 * fixture's ledger plays the chain: a case registers an e-mail there with a public key, and the
 * core is expected to turn the key file named by the e-mail into one named by the account ID. Each
 * case switches to the test network, which tells the core its folder, before it asks for anything
 * else. Outcomes are read from the error texts, from the files on disk and from the count of
 * update notices.
 */
#include "Accounts.Core.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include "Accounts.KeyFile.h"
#include "ChainTestSupport.h"
#include "Crypto.RSA.h"
#include "LedgerFixture.h"
#include "Lib.Folders.h"
#include "Lib.UIText.h"
#include "Queries.Core.h"
#include "ScopedEnv.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Every file and folder below `path` with its content.
std::map<std::string, std::string> FolderBytes(const std::string& path) {
  // Keys are relative paths and folders are entries too, so two snapshots are equal only when
  // nothing was added, removed, renamed or given other content.
  std::map<std::string, std::string> result;
  for (const auto& entry : fs::recursive_directory_iterator(path))
    result[fs::relative(entry.path(), path).string()] =
        entry.is_directory() ? "<folder>" : ReadFile(entry.path());
  return result;
}

void WriteText(const std::string& fileName, const std::string& text) {
  // An ofstream creates a file but not its folders, so they are made first.
  fs::create_directories(fs::path(fileName).parent_path());
  std::ofstream(fileName, std::ios::binary | std::ios::trunc) << text;
}

// Holds a ledger, a home folder of its own and the core under test, with helpers that put and read
// key files through the core's credential store.
class AccountsCore : public ::testing::Test {
 protected:
  AccountsCore() {
    // Cases compare this count with the number of changes that should be announced, so a notice
    // too many fails as well as a missing one.
    Core.OnUpdateAccounts = [this] { ++Reports; };
  }

  void SwitchNetwork() { Core.DoSwitchNetwork("testnet", Network); }

  // Registers `email` on the chain with the public key of `privateKey`.
  int32_t RegisterOnChain(const std::string& email, const std::string& password, const TBytes& privateKey) {
    const TBytes publicKey = RSAPublicKeyOf(privateKey);
    return int32_t(Ledger.Register(email, password, "", std::string(publicKey.begin(), publicKey.end())));
  }
  std::string AccountsFolder() const { return Network + "/accounts"; }
  std::string Path(const std::string& name) const { return AccountsFolder() + "/" + name; }
  TBytes KeyIn(const std::string& name) { return ReadKeyFile(Path(name), Credentials); }
  // A key file of `key` under `name`, as a finished registration leaves it.
  void PutKeyFile(const std::string& name, const TBytes& key) {
    fs::create_directories(AccountsFolder());
    WriteKeyFile(Path(name), key, Credentials);
  }

  // The order of the members matters: the ledger owns the temporary folder that the paths below
  // are built from, and the core comes after the queries, credentials and HTTP client it is given,
  // so it is also destroyed before them.
  TLedgerFixture Ledger;
  // The recovery file lies in the user's shared folder: here the test's own.
  TScopedEnv Home{"HOME", Ledger.Folder.File("home")};
  // By the XDG convention this variable overrides $HOME/.config, so a value inherited from the
  // session could lead out of the test's folder if only HOME were set.
  TScopedEnv ConfigHome{"XDG_CONFIG_HOME", Ledger.Folder.File("home/.config")};
  std::string Network = Ledger.Folder.File("testnet");
  TQueriesCore Queries{Ledger.Db};
  TFileCredentialStore Credentials{Ledger.Folder.File("credentials")};
  TCurlHttpClient Http;
  TAccountsCore Core{Queries, Credentials, Http};
  int Reports = 0;
};

}  // namespace

// With only config present, the path in use becomes accounts and yet the list holds config's
// entry, so the content was moved. When accounts already has content, config stays in use and its
// list is the one read. With neither, accounts is used and the list is empty.
TEST_F(AccountsCore, SwitchNetworkUsesTheOldConfigFolderUnlessItCannotMove) {
  const struct {
    const char* situation;
    bool config, fullAccounts;
    const char* used;
  } cases[] = {
      {"only config", true, false, "accounts"},
      {"config and a non-empty accounts", true, true, "config"},
      {"neither", false, false, "accounts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    fs::remove_all(Network);
    if (c.config) WriteText(Network + "/config/accounts", "from-config@x.com\n");
    if (c.fullAccounts) WriteText(Network + "/accounts/accounts", "from-accounts@x.com\n");
    // Gives the switch an account name to clear; otherwise the "(none)" and empty name below would
    // prove nothing.
    Core.SetAccount("someone@x.com");
    SwitchNetwork();
    EXPECT_EQ(Core.AccountsPath(), Network + "/" + c.used);
    const std::vector<std::string> expected =
        c.config ? std::vector<std::string>{"from-config@x.com"} : std::vector<std::string>{};
    EXPECT_EQ(Core.AccountsList(), expected);
    EXPECT_EQ(Core.GetAccountText(), "(none)");
    EXPECT_EQ(Core.AccountName(), "");
  }
  // One notice for each of the three switches, and none for SetAccount.
  EXPECT_EQ(Reports, 3);
}

TEST_F(AccountsCore, SwitchNetworkReadsTheListAndDeletesTheRecoveryFile) {
  WriteText(Path("accounts"),
            "\xEF\xBB\xBF"
            "bob@x.com\r\nAlice@x.com\r\nalice@X.com\r\n\r\ncarol@x.com");
  const std::string recovery = TFolder::Combine(TFolder::GetShareDataPath(), ".testnet.recovery");
  // Stops the case before it writes or deletes anything if the shared folder does not lie in the
  // test's own home.
  ASSERT_EQ(recovery.rfind(Ledger.Folder.File("home"), 0), 0u);
  WriteText(recovery, "");
  SwitchNetwork();
  EXPECT_EQ(Core.AccountsList(), (std::vector<std::string>{"Alice@x.com", "bob@x.com", "carol@x.com"}));
  EXPECT_FALSE(fs::exists(recovery));
  EXPECT_EQ(Reports, 1);
  // A network name never leads the deletion out of the shared folder.
  WriteText(Ledger.Folder.File("home/x.recovery"), "");
  // Put into the pattern ".<name>.recovery" this name gives "./../x.recovery", which climbs out of
  // the shared folder.
  Core.DoSwitchNetwork("/../x", Network);
  EXPECT_TRUE(fs::exists(Ledger.Folder.File("home/x.recovery")));
}

// Follows one registration through: refused while the pool is empty, then a key taken and stored
// under the e-mail, then waiting for the chain, and at last the file renamed to the account ID and
// the list written.
TEST_F(AccountsCore, RegistrationTakesThePooledKeyAndCompletesWhenTheChainHasIt) {
  SwitchNetwork();
  const std::string waitText = "generating private key. try again after 3 seconds...";
  EXPECT_EQ(MessageOf([&] { Core.SetCandidate("new@x.com"); }), waitText);
  Core.GeneratePoolPrivateKey();
  // The key arrives on the pool's thread; until then the user is asked to try again.
  std::string error;
  while ((error = MessageOf([&] { Core.SetCandidate("new@x.com"); })) == waitText) std::this_thread::yield();
  // The loop ends on any message but the wait text, so this tells success from some other failure.
  ASSERT_EQ(error, "no exception");
  const TBytes key = Core.GetPrivateKey();
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(KeyIn("new@x.com"), key);
  EXPECT_EQ(Core.Candidate(), "new@x.com");
  EXPECT_EQ(MessageOf([&] { Core.SetCandidate("other@x.com"); }), waitText) << "the pool holds one key";

  EXPECT_FALSE(Core.DoRegistration()) << "not on the chain yet";
  const int32_t id = RegisterOnChain("new@x.com", "secret", key);
  EXPECT_TRUE(Core.DoRegistration());
  EXPECT_EQ(KeyIn(std::to_string(id)), key);
  EXPECT_FALSE(fs::exists(Path("new@x.com")));
  EXPECT_EQ(Core.AccountsList(), std::vector<std::string>{"new@x.com"});
  EXPECT_EQ(ReadFile(Path("accounts")), "new@x.com\n");
  EXPECT_EQ(Core.AccountName(), "new@x.com");
  EXPECT_EQ(Core.Candidate(), "");
  EXPECT_EQ(Core.GetPrivateKey(), key) << "the candidate key stays while nobody is signed in";
  // One notice for the switch and one for the completed registration; the attempt that came too
  // early gave none.
  EXPECT_EQ(Reports, 2);
}

TEST_F(AccountsCore, ACandidateWithAFileKeepsItsKeyAndWaitsForItsOwnKey) {
  SwitchNetwork();
  const TBytes earlier = NewRSAKey();
  PutKeyFile("back@x.com", earlier);
  // A key is ready in the pool, so the core really has a choice, and the one already in the file
  // must win.
  Core.GeneratePoolPrivateKeySync();
  Core.SetCandidate("back@x.com");
  EXPECT_EQ(Core.GetPrivateKey(), earlier);
  RegisterOnChain("back@x.com", "p", NewRSAKey());
  EXPECT_FALSE(Core.DoRegistration()) << "the chain has the e-mail with another key";
  EXPECT_EQ(Core.Candidate(), "back@x.com");
  // The pooled key was not used, so a second candidate still gets it.
  Core.SetCandidate("second@x.com");
  EXPECT_NE(Core.GetPrivateKey(), earlier);
}

TEST_F(AccountsCore, WaitingKeyFilesAreCompletedWithoutACandidate) {
  const TBytes waiting = NewRSAKey(), stranger = NewRSAKey();
  PutKeyFile("waiting@x.com", waiting);
  PutKeyFile("stranger@x.com", stranger);
  SwitchNetwork();
  // The chain's spelling differs from the file name in case: the two must still match, and the
  // list takes the chain's spelling.
  const int32_t id = RegisterOnChain("Waiting@X.com", "p", waiting);
  RegisterOnChain("stranger@x.com", "p", NewRSAKey());
  // False although one file was completed, because the result speaks of the candidate and none is
  // set.
  EXPECT_FALSE(Core.DoRegistration());
  EXPECT_EQ(KeyIn(std::to_string(id)), waiting);
  EXPECT_EQ(KeyIn("stranger@x.com"), stranger) << "another key on the chain: the file waits";
  EXPECT_EQ(Core.AccountsList(), std::vector<std::string>{"Waiting@X.com"});
  // The switch and the one completed file.
  EXPECT_EQ(Reports, 2);
}

TEST_F(AccountsCore, EmailTextNamesAKeyFileOnlyInsideTheFolder) {
  SwitchNetwork();
  Core.GeneratePoolPrivateKeySync();
  // The refused text must not use up the pool's single key, since the next call succeeds without a
  // new one.
  EXPECT_EQ(MessageOf([&] { Core.SetCandidate("no e-mail"); }), "wrong email");
  EXPECT_EQ(MessageOf([&] { Core.SetCandidate("../../x@evil.com"); }), "no exception");
  // Each slash is written as "~2F", its byte in hex, so the name has no separator left and cannot
  // climb out of the folder.
  EXPECT_TRUE(fs::exists(Path("..~2F..~2Fx@evil.com")));
  EXPECT_TRUE(Core.ExistsEmailPrivateKey("../../x@evil.com"));
  EXPECT_FALSE(Core.ExistsEmailPrivateKey("no e-mail"));
  EXPECT_EQ(FolderBytes(Ledger.Folder.File("testnet")).size(), 2u) << "the folder and the one key file";
}

TEST_F(AccountsCore, EmailsThatNoFileNameHoldsGetTheirOwnFilesAndAreFoundAgain) {
  // The escape sign is escaped itself: "a~b" becomes "a~7Eb", and an e-mail that already reads
  // "a~7Eb" becomes "a~7E7Eb", so the two never share a file. The tab, byte 9, becomes "~09".
  const struct {
    const char* email;
    const char* file;
  } cases[] = {
      {"ab@x.com", "ab@x.com"},
      {"a~b@x.com", "a~7Eb@x.com"},
      {"a~7Eb@x.com", "a~7E7Eb@x.com"},
      {"a\tb@x.com", "a~09b@x.com"},
  };
  SwitchNetwork();
  std::vector<TBytes> keys;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The pool holds one key and each new candidate takes it, so it is filled again for every
    // e-mail.
    Core.GeneratePoolPrivateKeySync();
    Core.SetCandidate(c.email);
    keys.push_back(Core.GetPrivateKey());
    EXPECT_EQ(KeyIn(c.file), keys.back());
    EXPECT_TRUE(Core.ExistsEmailPrivateKey(c.email));
  }
  EXPECT_EQ(FolderBytes(AccountsFolder()).size(), std::size(cases)) << "one file per e-mail";
  // After a restart the files alone lead to their accounts.
  TAccountsCore restarted{Queries, Credentials, Http};
  // This core has no candidate, so only the file names, turned back into e-mails, can lead it to
  // the accounts.
  restarted.DoSwitchNetwork("testnet", Network);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].file);
    const int32_t id = RegisterOnChain(cases[i].email, "p", keys[i]);
    // The result is not checked, as it is false without a candidate; the files show the outcome.
    restarted.DoRegistration();
    EXPECT_EQ(KeyIn(std::to_string(id)), keys[i]);
    EXPECT_FALSE(fs::exists(Path(cases[i].file)));
  }
  EXPECT_EQ(restarted.AccountsList().size(), std::size(cases));
}

TEST_F(AccountsCore, AnUnreadableWaitingFileHoldsUpNeitherTheCandidateNorTheOthers) {
  SwitchNetwork();
  const TBytes waiting = NewRSAKey(), broken = NewRSAKey();
  // Named so that the folder lists them in either order.
  for (const char* name : {"a-broken@x.com", "z-broken@x.com"}) {
    // The content cannot be read as a key, while the chain does know the e-mail, so the file is
    // due for completion and the core meets the failure.
    WriteText(Path(name), "no key");
    RegisterOnChain(name, "p", broken);
  }
  PutKeyFile("waiting@x.com", waiting);
  const int32_t waitingID = RegisterOnChain("waiting@x.com", "p", waiting);
  Core.GeneratePoolPrivateKeySync();
  Core.SetCandidate("new@x.com");
  const TBytes candidateKey = Core.GetPrivateKey();
  const int32_t candidateID = RegisterOnChain("new@x.com", "p", candidateKey);
  bool done = false;
  // The result is caught in `done` because MessageOf returns only the error text, and both matter
  // here: no exception, and a completed candidate.
  EXPECT_EQ(MessageOf([&] { done = Core.DoRegistration(); }), "no exception");
  EXPECT_TRUE(done);
  EXPECT_EQ(KeyIn(std::to_string(candidateID)), candidateKey);
  EXPECT_EQ(KeyIn(std::to_string(waitingID)), waiting);
  EXPECT_EQ(Core.AccountsList(), (std::vector<std::string>{"new@x.com", "waiting@x.com"}));
  // The broken files keep waiting and are completed once they hold their key.
  PutKeyFile("a-broken@x.com", broken);
  // The candidate was finished by the earlier call, so the result is false even though this call
  // completes a-broken. The file of z-broken still holds no key and stays.
  EXPECT_FALSE(Core.DoRegistration());
  EXPECT_FALSE(fs::exists(Path("a-broken@x.com")));
  EXPECT_TRUE(fs::exists(Path("z-broken@x.com")));
}

// Every refused sign-in must leave the core signed out and the folder untouched, and a wrong
// password is reported ahead of a missing key.
TEST_F(AccountsCore, SignInChecksThePasswordBeforeAnyFile) {
  SwitchNetwork();
  const TBytes key = NewRSAKey(), candidateKey = NewRSAKey();
  const int32_t id = RegisterOnChain("user@x.com", "right", key);
  Ledger.ChangeAddress(id, "UserAddress000000000000000000000");
  const int32_t keyless = RegisterOnChain("keyless@x.com", "right", NewRSAKey());
  PutKeyFile(std::to_string(id), key);
  // This account has no file under its ID, only this one under its e-mail; the sign-in must
  // neither use nor rename it.
  PutKeyFile("keyless@x.com", candidateKey);  // another key than the chain's
  const auto before = FolderBytes(Network);
  const struct {
    const char* email;
    const char* password;
    int32_t accountID;  // for the web sign-in
    std::string error;
  } failures[] = {
      {"nobody@x.com", "right", 0, "unknown account"},
      {"user@x.com", "wrong", 0, GetUIText(TUIText::WrongPassword)},
      {"keyless@x.com", "wrong", 0, GetUIText(TUIText::WrongPassword)},
      {"keyless@x.com", "right", 0,
       GetUIText(TUIText::PrivateKeyNotFound) + "\n\n" + Path(std::to_string(keyless))},
      {"", "wrong", id, GetUIText(TUIText::WrongPassword)},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.email);
    // Signs in first so that each failure has a key and an address to clear; on a fresh core the
    // checks below would pass without any clearing.
    Core.AuthLocal("user@x.com", "right");
    ASSERT_EQ(Core.AccountID(), id);
    const std::string error = f.accountID != 0
                                  ? MessageOf([&] { Core.AuthLocalWeb(f.email, f.password, f.accountID); })
                                  : MessageOf([&] { Core.AuthLocal(f.email, f.password); });
    EXPECT_EQ(error, f.error);
    if (f.accountID == 0) {
      EXPECT_EQ(MessageOf([&] { Core.AuthLocalWeb(f.email, f.password, 0); }), f.error);
    }
    // Signed out: the earlier account's key is gone.
    EXPECT_EQ(Core.AccountID(), 0);
    EXPECT_TRUE(Core.GetPrivateKey().empty());
    EXPECT_EQ(Core.GetAddressText(), "");
    EXPECT_EQ(FolderBytes(Network), before);
  }
  // The e-mail is matched without regard to case.
  Core.AuthLocal("USER@x.com", "right");
  EXPECT_EQ(Core.AccountID(), id);
  EXPECT_EQ(Core.GetPrivateKey(), key);
  EXPECT_EQ(Core.GetAddressText(), "UserAddress000000000000000000000");
  EXPECT_EQ(Core.GetAccountText(), std::to_string(id));
  const TBytes data{1, 2, 3};
  // Opening the signature with the public key gives the block hash of the data, so it is the hash
  // that is signed and not the data itself.
  EXPECT_EQ(RSADecodeSign(RSAPublicKeyOf(key), Core.SignedData(data)), TBlockHash::Create(data).ToBytes());
  EXPECT_EQ(FolderBytes(Network), before);
}

TEST_F(AccountsCore, WebSignInAdoptsTheRegistrationFileAfterThePassword) {
  SwitchNetwork();
  const TBytes key = NewRSAKey();
  PutKeyFile("web@x.com", key);
  const int32_t id = RegisterOnChain("web@x.com", "right", key);
  // The password is checked before the file is adopted, so after a wrong one the file still has
  // its e-mail name.
  EXPECT_EQ(MessageOf([&] { Core.AuthLocalWeb("web@x.com", "wrong", id); }),
            GetUIText(TUIText::WrongPassword));
  EXPECT_TRUE(fs::exists(Path("web@x.com")));
  // With ID 0 the account is found by its e-mail, and the file then moves from the e-mail name to
  // the ID.
  Core.AuthLocalWeb("web@x.com", "right", 0);
  EXPECT_EQ(Core.AccountID(), id);
  EXPECT_EQ(KeyIn(std::to_string(id)), key);
  EXPECT_FALSE(fs::exists(Path("web@x.com")));
  // A later registration file with another key never replaces the account's key.
  PutKeyFile("web@x.com", NewRSAKey());
  Core.AuthLocalWeb("web@x.com", "right", id);
  EXPECT_EQ(Core.GetPrivateKey(), key);
  EXPECT_TRUE(fs::exists(Path("web@x.com")));
}

TEST_F(AccountsCore, ImportAcceptsOnlyTheCurrentKeyOfAnAccountNotHeldHere) {
  SwitchNetwork();
  const TBytes oldKey = NewRSAKey(), currentKey = NewRSAKey(), heldKey = NewRSAKey();
  const int32_t id = RegisterOnChain("imp@x.com", "p", oldKey);
  const TBytes current = RSAPublicKeyOf(currentKey);
  // The account's key is replaced on the chain, so `oldKey` still leads to the account but no
  // longer signs for it, and gets an error of its own rather than "not found".
  Ledger.ChangeKey(id, std::string(current.begin(), current.end()));
  const int32_t held = RegisterOnChain("held@x.com", "p", heldKey);
  PutKeyFile(std::to_string(held), heldKey);
  const std::string notAKey = MessageOf([&] { Core.ImportPrivateKey(TBytes(20, 7)); });
  // Only the start of the message is compared, since what follows the blank line is detail that
  // the case does not fix.
  EXPECT_EQ(notAKey.rfind(GetUIText(TUIText::KeyDecryptionError) + "\n\n", 0), 0u) << notAKey;
  const struct {
    TBytes key;
    std::string error;
  } cases[] = {
      {NewRSAKey(), GetUIText(TUIText::AccountWithKeyNotFound)},
      {oldKey, GetUIText(TUIText::PrivateKeyInactive) + " (imp@x.com)"},
      {heldKey, GetUIText(TUIText::KeyAlreadyOnDevice) + " (held@x.com)"},
      {currentKey, "no exception"},
  };
  // Taken before the accepted import too: ImportPrivateKey checks the key and returns its account
  // but writes no file, so it can be called again with the same key.
  const auto before = FolderBytes(Network);
  for (const auto& c : cases) EXPECT_EQ(MessageOf([&] { Core.ImportPrivateKey(c.key); }), c.error);
  EXPECT_EQ(Core.ImportPrivateKey(currentKey).AccountID, id);
  EXPECT_EQ(FolderBytes(Network), before);
}
