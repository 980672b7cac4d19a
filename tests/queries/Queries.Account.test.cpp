/*
 * Checks account lookups against a ledger that the fixture fills with a short history before each
 * test. Every lookup goes through one query object over the fixture's database, so records a test
 * adds halfway are seen by its next query. An account's current data hangs on its state record,
 * whose LastAccount names the newest detail block. A test that changes details by hand therefore
 * adds the detail first and then updates the state with the ID it got. A lookup that finds nothing
 * is expected to give account 0 or an empty value, not an exception.
 */
#include "Queries.Account.h"

#include <gtest/gtest.h>

#include <string>

#include "Crypto.Address.h"
#include "LedgerFixture.h"

namespace {

// Pads a key with zeros to 200 bytes, the length at which stored keys read back. The copy does not
// check for room, so the key must have at most 200 characters.
TBytes KeyBytes(const std::string& key) {
  TBytes bytes(200, 0);
  std::copy(key.begin(), key.end(), bytes.begin());
  return bytes;
}

// F must stay declared before Q, because members are built in order of declaration and Q is built
// from F.Db. Q exists before SetUp writes the history, so it has to read the chains at query time.
class QueriesAccount : public ::testing::Test {
 protected:
  void SetUp() override { F.BuildHistory(); }

  TLedgerFixture F;
  TQueriesAccount Q{F.Db};
};

TEST_F(QueriesAccount, GetReadsTheNewestRecords) {
  const Queries::TAccount alice = Q.Get(F.History.Alice);
  EXPECT_EQ(alice.AccountID, F.History.Alice);
  EXPECT_EQ(alice.Email, "alice@example.com");
  EXPECT_EQ(alice.Address, "AliceAddress0000000000000000000A");
  EXPECT_EQ(alice.PublicKey.ToBytes(), KeyBytes("alice key 2"));
  const Queries::TAccount bob = Q.Get(F.History.Bob);
  EXPECT_EQ(bob.Address, "");
}

TEST_F(QueriesAccount, GetByEmailIgnoresTheCaseOfAsciiLettersOnly) {
  // Two accounts whose e-mails differ only in case: both match the same search, and the one
  // registered first is expected.
  const int64_t upper = F.Register("Dave@Example.com", "p", "", "dave key 1");
  F.Register("dave@example.com", "p", "", "dave key 2");
  F.Register("\xC3\xA9lan@example.com", "p", "", "elan key");  // "élan"
  const struct {
    const char* email;
    int64_t accountID;
  } cases[] = {
      {"alice@example.com", F.History.Alice},
      {"ALICE@example.COM", F.History.Alice},
      {"carol@example.com", F.History.Carol},
      {"dave@example.com", upper},     // the lower of two that differ in case
      {"\xC3\x89lan@example.com", 0},  // "Élan": not an ASCII letter
      {"alice@example.co", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    const Queries::TAccount found = Q.GetByEmail(c.email);
    EXPECT_EQ(found.AccountID, c.accountID) << c.email;
    if (c.accountID == F.History.Alice) {
      EXPECT_EQ(found.Email, "alice@example.com");
      EXPECT_EQ(found.Address, "AliceAddress0000000000000000000A");
      EXPECT_EQ(found.PublicKey.ToBytes(), KeyBytes("alice key 2"));
    }
  }
}

TEST_F(QueriesAccount, GetByEmailTakesOnlyTheCurrentDetails) {
  // Bob's details change to a new e-mail: the old one no longer finds him.
  auto detail = F.Db.DetailAccountChain()->NewBlock();
  detail.Data.AccountID = F.History.Bob;
  detail.Data.Email = TString<40>::Create("robert@example.com");
  auto state = F.Db.StateAccountChain()->Get(F.History.Bob);
  // Add returns the ID of the new detail, and only the state update on the next line makes it
  // current. Without that update the old e-mail would still find Bob.
  state.Data.LastAccount = F.Db.DetailAccountChain()->Add(detail);
  F.Db.StateAccountChain()->Update(F.History.Bob, state);
  EXPECT_EQ(Q.GetByEmail("bob@example.com").AccountID, 0);
  EXPECT_EQ(Q.GetByEmail("robert@example.com").AccountID, F.History.Bob);
}

TEST_F(QueriesAccount, GetByPublicKeyFindsReplacedKeysAndReturnsTheCurrentOne) {
  // The search covers replaced keys too, but the record returned holds the account's present key,
  // so the key found can differ from the key asked for.
  const Queries::TAccount byOld = Q.GetByPublicKey(KeyBytes("alice key 1"));
  EXPECT_EQ(byOld.AccountID, F.History.Alice);
  EXPECT_EQ(byOld.PublicKey.ToBytes(), KeyBytes("alice key 2"));
  // Seven bytes without zero padding still find Bob, so a short key matches its padded stored
  // form.
  EXPECT_EQ(Q.GetByPublicKey(TBytes{'b', 'o', 'b', ' ', 'k', 'e', 'y'}).AccountID, F.History.Bob);
  const Queries::TAccount none = Q.GetByPublicKey(KeyBytes("nobody's key"));
  EXPECT_EQ(none.AccountID, 0);
  EXPECT_EQ(none.Email, "");
}

TEST_F(QueriesAccount, GetSignIntoReadsTheNewestSignInOfEachAccount) {
  const std::string first(32, 'a'), newest(32, 'b'), carols(32, 'c');
  // Bob signs in twice and Carol once. The second sign-in replaces Bob's first, so only the newest
  // and Carol's key can be found. A failed sign-in counts as the newest as well and returns its
  // own status.
  F.SignIn(F.History.Bob, first, kSignIntoSucceeded);
  F.SignIn(F.History.Bob, newest, kSignIntoWrongPassword);
  F.SignIn(F.History.Carol, carols, kSignIntoSucceeded);
  const struct {
    std::string key;
    int32_t accountID, statusCode;
  } cases[] = {
      {newest, int32_t(F.History.Bob), kSignIntoWrongPassword},
      {carols, int32_t(F.History.Carol), kSignIntoSucceeded},
      {first, 0, kSignIntoUnknownAccount},  // replaced by a newer sign-in
      {std::string(32, 'C'), 0, kSignIntoUnknownAccount},
      {"alice random key 2", 0, kSignIntoUnknownAccount},  // a short key keeps its NULs
      {"nobody", 0, kSignIntoUnknownAccount},              // names no account
  };
  for (const auto& c : cases) {
    const Queries::TSignInto found = Q.GetSignInto(c.key);
    EXPECT_EQ(found.AccountID, c.accountID) << c.key;
    EXPECT_EQ(found.StatusCode, c.statusCode) << c.key;
  }
}

TEST_F(QueriesAccount, IsValidPasswordByDigestPrefixOrClearText) {
  const int64_t sixteen = F.Register("s@example.com", "0123456789abcdef", "", "s key");
  const int64_t clear = F.Register("c@example.com", "hashed", "", "c key");
  auto detail = F.Db.DetailAccountChain()->Get(F.Db.StateAccountChain()->Get(clear).Data.LastAccount);
  // The detail is a copy of a stored block and still has that block's ID. It is set to 0 so that
  // Add takes it as a new block.
  detail.ID = 0;
  // The copied detail keeps its digest, so this account accepts both "hashed" and the clear text.
  detail.Data.PasswordText = TString<16>::Create("Clear-Text");
  auto state = F.Db.StateAccountChain()->Get(clear);
  state.Data.LastAccount = F.Db.DetailAccountChain()->Add(detail);
  F.Db.StateAccountChain()->Update(clear, state);
  // Digests depend on case, as "Alice-password" shows, while the clear text matches in any case.
  // Both need the full text: "0123456789abcde" and "clear-tex" each lack one character and fail.
  const struct {
    int64_t accountID;
    const char* password;
    bool valid;
  } cases[] = {
      {F.History.Alice, "alice-password", true},
      {F.History.Alice, "Alice-password", false},
      {F.History.Alice, "", false},
      {sixteen, "0123456789abcdef", true},
      {sixteen, "0123456789abcdefXYZ", true},  // hashed as its first 16 characters
      {sixteen, "0123456789abcde", false},
      {clear, "hashed", true},
      {clear, "CLEAR-TEXT", true},
      {clear, "clear-tex", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Q.IsValidPassword(c.accountID, c.password), c.valid) << c.accountID << " " << c.password;
}

TEST_F(QueriesAccount, GetPublicKeyAndGetAddressOfKnownAndUnknownAccounts) {
  EXPECT_EQ(Q.GetPublicKey(int32_t(F.History.Alice)), KeyBytes("alice key 2"));
  EXPECT_TRUE(Q.GetPublicKey(0).empty());
  const int32_t count = int32_t(F.Db.AccountChain()->Count());
  EXPECT_EQ(Q.GetAddress(int32_t(F.History.Alice)).ToString(), "AliceAddress0000000000000000000A");
  // No account 0, a negative ID, the ID one past the last, and Bob, who has no address: each gives
  // the default address.
  for (const int32_t id : {0, -1, count, int32_t(F.History.Bob)})
    EXPECT_EQ(Q.GetAddress(id), TAddress{}) << id;
}

TEST_F(QueriesAccount, GetByAddressDecodesThenScans) {
  const std::string first = EncodeAccountAddress(F.History.Bob, 32);
  const std::string second = EncodeAccountAddress(F.History.Bob, 32);
  F.ChangeAddress(F.History.Bob, first);
  EXPECT_EQ(Q.GetByAddress(first), F.History.Bob);
  F.ChangeAddress(F.History.Bob, second);
  // The decoded account is only a candidate and must really have had the address, or Carol's
  // unused one would be accepted. An address that does not decode, or is no longer current, is
  // searched for in the stored records.
  const struct {
    std::string address;
    int32_t accountID;
  } cases[] = {
      {second, int32_t(F.History.Bob)},
      {first, int32_t(F.History.Bob)},                                 // replaced, found by the scan
      {"AliceAddress0000000000000000000A", int32_t(F.History.Alice)},  // does not decode
      {EncodeAccountAddress(F.History.Carol, 32), 0},                  // decodes to Carol, who never had it
      {"not an address", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Q.GetByAddress(c.address), c.accountID) << c.address;
}

}  // namespace
