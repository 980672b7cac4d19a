/*
 * Sends signed account requests through the contract dispatcher and checks the error text and the
 * blocks left on the chains; an empty text means the request was accepted. Registration is
 * followed furthest: it creates the account, its key and its token holdings, and may grant NUBX.
 * The other tests cover sign-in, key replacement and the account's address. Refused requests are
 * checked by comparing the data files before and after. Tokens are not defined by the fixture
 * itself, so a test about grants calls DefineRegistrationTokens before it registers anyone.
 */
#include "Smartcontract.Account.h"

#include <gtest/gtest.h>

#include "ContractFixture.h"
#include "Crypto.Address.h"

namespace {

class AccountsContract : public TContractFixture {
 protected:
  static constexpr TAmount kGrant = 100000;  // 1000 NUBX with 2 decimals

  AccountsContract() { BuildHistory(); }

  // QVX, a coin, and NUBX, a token whose issuer Alice holds `issuerHolds`; NUBX
  // is a coin too when `nubxIsCoin`.
  void DefineRegistrationTokens(TAmount issuerHolds, bool nubxIsCoin = false, bool withQvx = true) {
    if (withQvx) Qvx = CreateToken(History.Alice, "QVX", "Qvx", 0, 8, 0);
    // The fourth argument decides the kind: 0 makes NUBX a coin, an amount makes it a token with
    // that supply.
    Nubx = CreateToken(History.Alice, "NUBX", "Nubx", nubxIsCoin ? 0 : 10 * kGrant, 2, 0);
    // A coin's grant does not come out of an issuer's holding, so none is set up and `issuerHolds`
    // has no effect.
    if (nubxIsCoin) return;
    IssuerNubx = NewHolding(History.Alice, Nubx, "", kStatusSupplyHolding);
    Transfer(0, IssuerNubx, issuerHolds);
  }
  // The new account's holding of `icoID`: its block, and its balance in `balance`.
  bool HoldingOf(int64_t accountID, int64_t icoID, TOwnedTokenChain::TBlock& holding, TAmount& balance) {
    // When no holding is found, `balance` keeps the caller's value.
    if (!Db.OwnedTokenChain()->GetTokenByAccount(int32_t(accountID), int32_t(icoID), holding)) return false;
    balance = Db.StateTokenChain()->Get(holding.ID).Data.Amount;
    return true;
  }
  // A missing holding fails the test here, even though 0 is returned. A caller that expects 0 thus
  // also proves that the holding exists.
  TAmount BalanceOf(int64_t accountID, int64_t icoID) {
    TOwnedTokenChain::TBlock holding;
    TAmount balance = 0;
    EXPECT_TRUE(HoldingOf(accountID, icoID, holding, balance));
    return balance;
  }

  int64_t Qvx = 0, Nubx = 0, IssuerNubx = 0;
};

// Account 0 is the sender, since the new account has no number yet; the request is signed with the
// key being registered. The issuer starts with ten grants and must end with nine.
TEST_F(AccountsContract, RegistrationOnTestnetGrantsNubxFromTheIssuer) {
  DefineRegistrationTokens(10 * kGrant);
  const TBytes request =
      As(0, Key(0)).GetRequestRegistrationLight(0, "urk", "new@example.com", "pw", "phrase", 3);
  // The token addresses travel inside the request, so they are parsed from it to be compared with
  // the holdings made later.
  const TDataRegistrationLight sent = TDataRegistrationLight::Parse(RequestOf(request).Params);
  ASSERT_EQ(ErrorOf(request), "");
  const int64_t account = Db.AccountChain()->Count() - 1;

  const auto state = Db.StateAccountChain()->Get(account);
  EXPECT_EQ(Db.DetailAccountChain()->Get(state.Data.LastAccount).Data.Email.ToString(), "new@example.com");
  EXPECT_EQ(Db.KeysAccountChain()->Get(state.Data.LastKey).Data.PublicKey, TPublicKey::Create(PublicKey(0)));

  TOwnedTokenChain::TBlock holding;
  // Starting at 1 makes the expected 0 below a value that was really read.
  TAmount balance = 1;
  ASSERT_TRUE(HoldingOf(account, Qvx, holding, balance));
  EXPECT_EQ(balance, 0u);
  EXPECT_EQ(holding.Data.Address, sent.TokenAddress1);
  ASSERT_TRUE(HoldingOf(account, Nubx, holding, balance));
  EXPECT_EQ(balance, kGrant);
  EXPECT_EQ(holding.Data.Address, sent.TokenAddress2);
  EXPECT_EQ(BalanceOf(History.Alice, Nubx), 9 * kGrant);

  // The account signs with the key it registered.
  EXPECT_EQ(ErrorOf(As(account, Key(0)).GetRequestSignInto(int32_t(account), "k", "", "pw")), "");
}

// The issuer holds exactly one grant. Registering on mainnet must leave it untouched while still
// creating both holdings with a zero balance. On testnet the first account then takes all of it,
// which shows that a balance equal to the grant is enough.
TEST_F(AccountsContract, GrantOnlyOffMainnetAndOnlyWhileTheIssuerCoversIt) {
  DefineRegistrationTokens(kGrant);
  // The same data folder is opened under another network name, so the accounts and tokens made so
  // far remain.
  Db.Open("mainnet", Folder.File("data"), nullptr);
  const int64_t onMainnet = RegisterWithKey("main@example.com", 0);
  EXPECT_EQ(BalanceOf(onMainnet, Qvx), 0u);
  EXPECT_EQ(BalanceOf(onMainnet, Nubx), 0u);
  EXPECT_EQ(BalanceOf(History.Alice, Nubx), kGrant);

  Db.Open("testnet", Folder.File("data"), nullptr);
  const int64_t granted = RegisterWithKey("first@example.com", 1);
  EXPECT_EQ(BalanceOf(granted, Nubx), kGrant);
  EXPECT_EQ(BalanceOf(History.Alice, Nubx), 0u);
  // The issuer has nothing left: the account is made without its grant.
  const int64_t notGranted = RegisterWithKey("second@example.com", 2);
  EXPECT_EQ(BalanceOf(notGranted, Nubx), 0u);
}

// QVX is left undefined here, and registration goes on without it. The NUBX coin is granted by a
// single transfer whose first token entry names no source holding (0).
TEST_F(AccountsContract, CoinGrantIsMintedAndAMissingTokenIsSkipped) {
  DefineRegistrationTokens(0, true, false);
  const int64_t transfers = Db.TransferChain()->Count();
  const int64_t account = RegisterWithKey("new@example.com", 0);
  EXPECT_EQ(BalanceOf(account, Nubx), kGrant);
  // The count taken before registration is the index of the first transfer added after it.
  const auto mint = Db.TransferChain()->Get(transfers);
  EXPECT_EQ(mint.Data.Tkn[0].TokenID, 0);
  EXPECT_EQ(Db.TransferChain()->Count(), transfers + 1);
  EXPECT_EQ(Db.OwnedTokenChain()->Get(Db.OwnedTokenChain()->Count() - 1).Data.IcoID, Nubx);
  TOwnedTokenChain::TBlock holding;
  EXPECT_FALSE(Db.OwnedTokenChain()->GetTokenByAccount(int32_t(account), int32_t(History.Abc), holding));
}

// The first request repeats Alice's address in another letter case. The second is signed with one
// key but carries another public key. Neither may leave a trace in the data files.
TEST_F(AccountsContract, RegistrationRefusesAKnownEmailAndAForeignKey) {
  const auto files = DataFiles();
  EXPECT_EQ(ErrorOf(As(0, Key(0)).GetRequestRegistrationLight(0, "urk", "ALICE@example.com", "pw", "", 0)),
            "duplicate email");
  const TRequest request =
      RequestOf(As(0, Key(0)).GetRequestRegistrationLight(0, "urk", "x@example.com", "pw", "", 0));
  EXPECT_EQ(ErrorOf(Sign(request, 0, Key(0), PublicKey(1))), "invalid signature");
  EXPECT_EQ(DataFiles(), files);
}

// Both requests use the same address with different keys. The first is committed to the caches but
// not yet written, and the second must find it there and be rolled back by itself.
TEST_F(AccountsContract, ARegistrationSeesTheOnesBeforeItInTheSameBatch) {
  // The producing server keeps one batch of requests in the caches until it
  // writes them all.
  Db.SetChainsCachedUpdates(true);
  for (const int key : {0, 1}) {
    Db.StartTransaction();
    try {
      Contracts.DoTransaction(TRequestSign::FromBytes(
          As(0, Key(key)).GetRequestRegistrationLight(0, "urk", "same@example.com", "pw", "", 0)));
      Db.CommitTransaction();
    } catch (const Exception& e) {
      Db.RollbackTransaction();
      EXPECT_EQ(key, 1);
      EXPECT_STREQ(e.what(), "duplicate email");
    }
  }
  // The cached blocks are written before caching is switched off, so the lookup that follows finds
  // the account that was committed.
  Db.ApplyUpdates();
  Db.SetChainsCachedUpdates(false);
  Smartcontract::TAccount account(Db, TUnixTime::Now());
  ASSERT_TRUE(account.GetByEmail("same@example.com"));
  EXPECT_EQ(account.Account.ID, Db.AccountChain()->Count() - 1);
}

// A failed sign-in is not an error of the request: all three cases are accepted, and the outcome
// stands in the recorded status code. The signer is the same existing account throughout; the
// account named in the parameters is what varies.
TEST_F(AccountsContract, SignInRecordsEveryOutcome) {
  const int64_t account = RegisterWithKey("me@example.com", 0, "right");
  const struct {
    std::string Name;
    int32_t AccountID;
    std::string Password;
    int32_t Status, RecordedAccount;
  } cases[] = {
      {"right password", int32_t(account), "right", kSignIntoSucceeded, int32_t(account)},
      {"wrong password", int32_t(account), "wrong", kSignIntoWrongPassword, int32_t(account)},
      {"unknown account", 9999, "right", kSignIntoUnknownAccount, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TDataSignInto data;
    data.AccountID = c.AccountID;
    data.Password = c.Password;
    TRequest request = NewRequest(int32_t(account), "Accounts", "SignInto", data.Format());
    request.UserRandomKey = c.Name;
    ASSERT_EQ(ErrorOf(Sign(request, account, Key(0))), "");
    const auto block = Db.SignIntoChain()->Get(Db.SignIntoChain()->Count() - 1);
    EXPECT_EQ(block.Data.StatusCode, c.Status);
    EXPECT_EQ(block.Data.AccountID, c.RecordedAccount);
    EXPECT_EQ(block.Data.UserRandomKey.ToString(), TUserRandomKey::Create(c.Name).ToString());
    // A wrong password also moves the account's last sign-in to the new block. The unknown account
    // is recorded as 0 and has no state to check.
    if (c.RecordedAccount != 0) {
      EXPECT_EQ(Db.StateAccountChain()->Get(account).Data.LastSignInto, block.ID);
    }
  }
}

TEST_F(AccountsContract, OnlyTheAccountItselfReplacesItsKey) {
  const int64_t owner = RegisterWithKey("owner@example.com", 0);
  const int64_t other = RegisterWithKey("other@example.com", 1);
  TDataSetKey data;
  data.AccountID = int32_t(owner);
  const auto files = DataFiles();
  // The request is properly signed by its sender, but its parameters name another account's key to
  // replace.
  EXPECT_EQ(ErrorOf(Sign(NewRequest(int32_t(other), "Accounts", "SetKey", data.Format()), other, Key(1),
                         PublicKey(2))),
            "invalid signature");
  EXPECT_EQ(DataFiles(), files);

  const int64_t firstKey = Db.StateAccountChain()->Get(owner).Data.LastKey;
  ASSERT_EQ(ErrorOf(As(owner, Key(0)).GetRequestSetAccountKey(int32_t(owner), Key(2))), "");
  const auto key = Db.KeysAccountChain()->Get(Db.StateAccountChain()->Get(owner).Data.LastKey);
  EXPECT_EQ(key.Data.PublicKey, TPublicKey::Create(PublicKey(2)));
  // The replaced key stays on the chain, linked from the new one.
  EXPECT_EQ(key.Data.FromBlock, firstKey);
  // The old key no longer signs for the account.
  EXPECT_EQ(ErrorOf(Sign(NewRequest(int32_t(owner), "Accounts", "SignInto", "1\x01pw"), owner, Key(0))),
            "invalid signature");
  // A wrong password would not raise an error, so the empty text here says that the new key's
  // signature was accepted, not that the sign-in succeeded.
  EXPECT_EQ(ErrorOf(Sign(NewRequest(int32_t(owner), "Accounts", "SignInto", "1\x01pw"), owner, Key(2))), "");
}

// The address block carries the account's number, and the account's state must point to that
// block.
TEST_F(AccountsContract, SetAddressRecordsTheAccountsOwnAddress) {
  const int64_t account = RegisterWithKey("me@example.com", 0);
  const std::string address = EncodeAccountAddress(account, 32);
  ASSERT_EQ(ErrorOf(As(account, Key(0)).GetRequestSetAccountAddress(int32_t(account), address)), "");
  const auto block = Db.AddressAccountChain()->Get(Db.StateAccountChain()->Get(account).Data.LastAddress);
  EXPECT_EQ(block.Data.Address.ToString(), address);
  EXPECT_EQ(block.Data.AccountID, account);
}

}  // namespace
