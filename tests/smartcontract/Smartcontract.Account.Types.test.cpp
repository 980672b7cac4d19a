/*
 * Exercises the account record directly, without sending requests through a contract. A record
 * loads or creates an account and then appends keys, addresses and sign-ins, while the account's
 * state block points to the newest of each. The tests follow those pointers through the chains to
 * check what was stored. Each test starts from a prepared history whose last account number is
 * kept in the fixture.
 */
#include "Smartcontract.Account.Types.h"

#include <gtest/gtest.h>

#include "ContractFixture.h"

namespace {

using Smartcontract::TAccount;

class AccountRecord : public TContractFixture {
 protected:
  AccountRecord() {
    BuildHistory();
    // Numbers start at 0, so the newest account is the count less one. Account 0 is a block of the
    // chain but not a loadable account.
    Last = Db.AccountChain()->Count() - 1;
  }
  TAccount NewRecord() { return TAccount(Db, TUnixTime{kStartTime + 1000}); }
  TDataRegistrationLight Registration(const std::string& email, const std::string& password) {
    TDataRegistrationLight data;
    data.Email = email;
    data.Password = password;
    data.PassPhrase = "never stored";
    return data;
  }
  int64_t Last = 0;
};

// A failed Get leaves the record's account number at 0. A successful one also loads the state, the
// details and the last sign-in that the state names.
TEST_F(AccountRecord, GetLoadsOnlyAccountsOfTheChain) {
  TAccount account = NewRecord();
  EXPECT_FALSE(account.Get(0));
  EXPECT_FALSE(account.Get(Last + 1));
  EXPECT_EQ(account.Account.ID, 0);
  ASSERT_TRUE(account.Get(History.Alice));
  EXPECT_EQ(account.Account.ID, History.Alice);
  EXPECT_EQ(account.StateAccount.ID, History.Alice);
  EXPECT_EQ(account.DetailAccount.Data.AccountID, History.Alice);
  EXPECT_EQ(account.SignInto.ID, Db.StateAccountChain()->Get(History.Alice).Data.LastSignInto);
  EXPECT_TRUE(account.Get(Last));
}

// The address has 36 + 12 = 48 characters and is kept cut at 40. The clear password and the pass
// phrase are stored as empty texts; the password survives as its hash.
TEST_F(AccountRecord, CreateStoresTheEmailCutAndOnlyThePasswordHash) {
  const std::string longEmail = std::string(36, 'l') + "@example.com";
  TAccount account = NewRecord();
  const int64_t masterBefore = Db.MasterChain()->Count();
  account.Create(Registration(longEmail, "pw"));
  EXPECT_EQ(account.Account.ID, Last + 1);
  // Creating an account adds two entries to the master chain.
  EXPECT_EQ(Db.MasterChain()->Count(), masterBefore + 2);

  const auto detail = Db.DetailAccountChain()->Get(account.StateAccount.Data.LastAccount);
  EXPECT_EQ(detail.Data.Email.ToString(), longEmail.substr(0, 40));
  EXPECT_EQ(detail.Data.PasswordText.ToString(), "");
  EXPECT_EQ(detail.Data.PassPhrase.ToString(), "");
  EXPECT_EQ(detail.Data.PasswordHash, TAccount::PasswordToHash("pw"));
  EXPECT_EQ(detail.TimeEvent.Data, kStartTime + 1000);

  TAccount found = NewRecord();
  // The lookup does not cut the address it is given, so the full 48 characters miss the stored 40.
  // Letter case, in contrast, is ignored, as the search for Alice below shows.
  EXPECT_FALSE(found.GetByEmail(longEmail));
  EXPECT_EQ(found.StateAccount.ID, 0);
  ASSERT_TRUE(found.GetByEmail(longEmail.substr(0, 40)));
  EXPECT_EQ(found.Account.ID, Last + 1);
  ASSERT_TRUE(found.GetByEmail("ALICE@example.COM"));
  EXPECT_EQ(found.Account.ID, History.Alice);
}

// Each new key or address block names the one it replaces in FromBlock, and the state names the
// newest. Three keys therefore read back as newest, newest - 1, first, and 0 ends the list.
TEST_F(AccountRecord, KeysAndAddressesLinkToTheirPredecessors) {
  TAccount account = NewRecord();
  account.Create(Registration("new@example.com", "pw"));
  account.SetPublicKey(PublicKey(0));
  // The state held in the record is already up to date here, so the first key's block can be read
  // from it without loading the account again.
  const int64_t first = account.StateAccount.Data.LastKey;
  account.SetKey(PublicKey(1));
  account.SetKey(PublicKey(2));
  const int64_t newest = Db.KeysAccountChain()->Count() - 1;
  EXPECT_EQ(Db.StateAccountChain()->Get(account.Account.ID).Data.LastKey, newest);
  EXPECT_EQ(Db.KeysAccountChain()->Get(newest).Data.FromBlock, newest - 1);
  EXPECT_EQ(Db.KeysAccountChain()->Get(newest - 1).Data.FromBlock, first);
  EXPECT_EQ(Db.KeysAccountChain()->Get(first).Data.FromBlock, 0);
  EXPECT_EQ(Db.KeysAccountChain()->Get(newest).Data.PublicKey, TPublicKey::Create(PublicKey(2)));

  account.SetAddress(TAddress::Create("first"));
  account.SetAddress(TAddress::Create("second"));
  const auto address =
      Db.AddressAccountChain()->Get(Db.StateAccountChain()->Get(account.Account.ID).Data.LastAddress);
  EXPECT_EQ(address.Data.Address.ToString(), "second");
  EXPECT_EQ(Db.AddressAccountChain()->Get(address.Data.FromBlock).Data.Address.ToString(), "first");
}

// A sign-in to an unknown account is still recorded, under account 0. Comparing the state chain's
// files before and after shows that no account's state was moved to point at it.
TEST_F(AccountRecord, SignInOfNoAccountNamesAccountZeroAndChangesNoState) {
  TAccount account = NewRecord();
  ASSERT_FALSE(account.Get(Last + 5));
  const auto states = FolderFiles(Db.DataPath())["accounts-state"];
  account.SetSignInto("client key", kSignIntoUnknownAccount);
  const auto block = Db.SignIntoChain()->Get(Db.SignIntoChain()->Count() - 1);
  EXPECT_EQ(block.Data.AccountID, 0);
  EXPECT_EQ(block.Data.StatusCode, kSignIntoUnknownAccount);
  EXPECT_EQ(block.Data.UserRandomKey.ToString(), TUserRandomKey::Create("client key").ToString());
  EXPECT_EQ(FolderFiles(Db.DataPath())["accounts-state"], states);

  ASSERT_TRUE(account.Get(History.Bob));
  account.SetSignInto("bob key", kSignIntoSucceeded);
  EXPECT_EQ(Db.StateAccountChain()->Get(History.Bob).Data.LastSignInto, Db.SignIntoChain()->Count() - 1);
}

// The details are filled in memory, so no account has to exist. Clear text is compared without
// regard to letter case, hashes with regard to it: "lEGACY" matches a stored "Legacy", but
// "SECRET" fails against the hash of "secret". A 20-character password also passes when the hash
// was made from its first 16 characters. An empty stored text counts as no password, so an empty
// input does not match it.
TEST_F(AccountRecord, SamePasswordAcceptsClearTextThenHashThenTheHashOfItsFirst16Characters) {
  const std::string twenty = "abcdefghijklmnopqrst";
  const struct {
    std::string Name, StoredText, HashedPassword, Password;
    bool Same;
  } cases[] = {
      {"stored clear text, other letter case", "Legacy", "other", "lEGACY", true},
      {"stored clear text differs, hash matches", "Legacy", "secret", "secret", true},
      {"hash", "", "secret", "secret", true},
      {"hash of the first 16 characters", "", twenty.substr(0, 16), twenty, true},
      {"empty stored text matches no empty password", "", "secret", "", false},
      {"hash in other letter case", "", "secret", "SECRET", false},
      {"wrong password", "", "secret", "secreT!", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAccount account = NewRecord();
    account.DetailAccount.Data.PasswordText = TString<16>::Create(c.StoredText);
    account.DetailAccount.Data.PasswordHash = TAccount::PasswordToHash(c.HashedPassword);
    EXPECT_EQ(account.SamePassword(c.Password), c.Same);
  }
}

}  // namespace
