/*
 * Checks the account chains through a ledger fixture: what a registration writes, how histories
 * link back, how sign-ins are logged and hashed, and how discarding leaves the numbering alone. An
 * account's state record holds the numbers of its newest records, and the tests follow these into
 * the other chains, where a FromBlock of 0 ends a history. The AccountChains tests read the
 * history from BuildHistory; the last two build their own data.
 */
#include "Blockchain.Account.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LedgerFixture.h"

namespace {

// Each test gets a new fixture object and so its own ledger, which lets the tests expect fixed
// record numbers such as 1 for Alice.
class AccountChains : public ::testing::Test {
 protected:
  void SetUp() override { L.BuildHistory(); }
  TLedgerFixture L;
};

TEST_F(AccountChains, RegistrationMakesTheAccountItsStateAndItsFirstKey) {
  const auto& h = L.History;
  EXPECT_EQ(h.Alice, 1);
  EXPECT_EQ(h.Bob, 2);
  const auto account = L.Db.AccountChain()->Get(h.Alice);
  EXPECT_EQ(account.Status, 1);
  EXPECT_EQ(account.Data.RegDate, account.TimeEvent);

  const auto state = L.Db.StateAccountChain()->Get(h.Alice);
  EXPECT_EQ(state.ID, h.Alice);
  EXPECT_EQ(state.Data.LastAccount, 1);
  const auto detail = L.Db.DetailAccountChain()->Get(state.Data.LastAccount);
  EXPECT_EQ(detail.Data.AccountID, h.Alice);
  EXPECT_EQ(detail.Data.FromBlock, 0);
  EXPECT_EQ(detail.Data.Email.ToString(), "alice@example.com");
  EXPECT_EQ(detail.Data.Phone.ToString(), "");
  EXPECT_EQ(detail.Data.PassPhrase.ToString(), "alice phrase");
  const std::string password = "alice-password";
  // The hash covers just the password's characters, with no terminating zero.
  EXPECT_EQ(detail.Data.PasswordHash, TBlockHash::Create(TBytes(password.begin(), password.end())));

  const auto firstKey = L.Db.KeysAccountChain()->Get(h.AliceFirstKey);
  EXPECT_EQ(h.AliceFirstKey, 1);
  EXPECT_EQ(firstKey.Data.FromBlock, 0);
  EXPECT_EQ(firstKey.TimeEvent, account.TimeEvent);
  // Keys are numbered across all accounts: Alice's first key took 1, so Bob's is 2.
  EXPECT_EQ(L.Db.StateAccountChain()->Get(h.Bob).Data.LastKey, 2);
}

TEST_F(AccountChains, KeyAndAddressHistoriesRunNewestFirst) {
  const auto& h = L.History;
  const auto state = L.Db.StateAccountChain()->Get(h.Alice);
  EXPECT_EQ(state.Data.LastKey, h.AliceSecondKey);
  std::vector<std::string> keys;
  for (int64_t index = state.Data.LastKey; index != 0;) {
    const auto key = L.Db.KeysAccountChain()->Get(index);
    EXPECT_EQ(key.Data.AccountID, h.Alice);
    // Reads the key as a C string, so the fixture's keys must be shorter than the field and
    // followed by a zero byte.
    keys.push_back(reinterpret_cast<const char*>(key.Data.PublicKey.Data));
    index = key.Data.FromBlock;
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"alice key 2", "alice key 1"}));

  EXPECT_EQ(state.Data.LastAddress, h.AliceAddress);
  const auto address = L.Db.AddressAccountChain()->Get(h.AliceAddress);
  EXPECT_EQ(address.Data.Address.ToString(), "AliceAddress0000000000000000000A");
  EXPECT_EQ(address.Data.FromBlock, 0);
  EXPECT_EQ(L.Db.StateAccountChain()->Get(h.Bob).Data.LastAddress, 0);
}

TEST_F(AccountChains, SignInsAreLoggedWhateverTheirOutcome) {
  const auto& h = L.History;
  const auto wrong = L.Db.SignIntoChain()->Get(h.WrongPassword);
  EXPECT_EQ(wrong.Data.StatusCode, kSignIntoWrongPassword);
  EXPECT_EQ(wrong.Data.AccountID, h.Alice);
  // A failed sign-in still moves the account's link, as long as the account was recognised.
  EXPECT_EQ(L.Db.StateAccountChain()->Get(h.Alice).Data.LastSignInto, h.WrongPassword);

  const auto unknown = L.Db.SignIntoChain()->Get(h.UnknownAccount);
  EXPECT_EQ(unknown.Data.AccountID, 0);
  EXPECT_EQ(unknown.Data.UserRandomKey.ToString().substr(0, 6), "nobody");
  // No state block points at a sign-in that named no account.
  for (const auto& state : *L.Db.StateAccountChain()) EXPECT_NE(state.Data.LastSignInto, h.UnknownAccount);
}

TEST_F(AccountChains, SignIntoPaddingIsZeroAndHashed) {
  auto block = L.Db.SignIntoChain()->Get(L.History.SignedIn);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&block);
  // These bytes of the raw record must be zero because the hash covers them: setting byte 85 alone
  // changes it, so stray values would give equal records different hashes.
  for (size_t offset : {41, 42, 43, 84, 85, 86, 87}) EXPECT_EQ(bytes[offset], 0) << offset;
  const TBlockHash hash = block.GetHash();
  reinterpret_cast<uint8_t*>(&block)[85] = 1;
  EXPECT_NE(block.GetHash(), hash);
}

TEST(AccountRecords, EmailIsCutToFortyUnits) {
  const std::string forty(40, 'e');
  TBlockDetailAccount detail{};
  // The input has 47 units, of which the last 7 are dropped.
  detail.Email = TString<40>::Create(forty + "@longer");
  EXPECT_EQ(detail.Email.ToString(), forty);
  // Exactly 40 units fill the field with no terminating zero and read back whole.
  detail.Email = TString<40>::Create(forty);
  EXPECT_EQ(detail.Email.ToString(), forty);
  // Shows that a completely filled Email did not spill into PasswordText.
  EXPECT_EQ(detail.PasswordText.Data[0], u'\0');
}

TEST(AccountChainsDiscard, SignIntoKeepsItsNumbering) {
  TLedgerFixture l;
  l.Register("a@example.com", "p", "phrase", "key");
  for (int i = 0; i < 9; ++i) l.SignIn(1, "key " + std::to_string(i), kSignIntoSucceeded);
  // Nine sign-ins and record 0 make ten. Later numbers rest on this, so the test stops here if it
  // fails.
  ASSERT_EQ(l.Db.SignIntoChain()->Count(), 10);
  l.Db.SignIntoChain()->Discard();
  // Discarding keeps the count and the records at both ends, 0 and 9, while 5 in between is gone.
  EXPECT_EQ(l.Db.SignIntoChain()->Count(), 10);
  EXPECT_EQ(l.Db.SignIntoChain()->Get(9).ID, 9);
  EXPECT_EQ(l.Db.SignIntoChain()->Get(0).ID, 0);
  try {
    l.Db.SignIntoChain()->Get(5);
    FAIL() << "a discarded sign-in was read";
  } catch (const ESparseIndexException& e) {
    EXPECT_EQ(e.Message(), "Sparse index (5) not found in chain \"accounts-signinto\"");
  }
  // The next sign-in continues at 10 and reuses no discarded number.
  EXPECT_EQ(l.SignIn(1, "after", kSignIntoSucceeded), 10);
}

}  // namespace
