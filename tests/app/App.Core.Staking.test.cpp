/*
 * Checks staking through the core, from the refusals on this side to the answer of the contract. A
 * refused call throws its message and leaves FDoubles.Net->Sent empty; an accepted one adds a
 * request there. ExecuteSent then runs the sent requests on the test chain and gives one text for
 * each, empty on success. The tests of sending therefore begin with StartAndSignIn, which empties
 * both the sent requests and the log.
 */
#include "AppChainFixture.h"
#include "Blockchain.Core.h"
#include "Blockchain.Token.h"
#include "Lib.UIText.h"

namespace {

// The user holds 100 "QVX" (4 decimals) and 5 "NUBX" (2 decimals).
class TAppCoreStaking : public TAppChainFixture {
 protected:
  TAppCoreStaking() {
    const int64_t qvx = Ledger.CreateToken(User, "QVX", "Qovax", 1000000, 4, 0);
    Ledger.Transfer(0, Ledger.NewHolding(User, qvx, ""), 1000000);
    const int64_t nubx = Ledger.CreateToken(User, "NUBX", "Nubx", 100000, 2, 0);
    // 500 units with 2 decimals are 5 NUBX, out of a supply of 1000.
    Ledger.Transfer(0, Ledger.NewHolding(User, nubx, ""), 500);
  }
  void StartAndSignIn() {
    Start();
    SignIn();
    // Anything sent while signing in is dropped, so the tests can count from zero.
    FDoubles.Net->Sent.clear();
    FLog.Clear();
  }
};

TEST_F(TAppCoreStaking, ChecksComeInTheirOrderBeforeAnythingIsSent) {
  StartAndSignIn();
  const std::string minimum = "A minimum balance of 10 QVX is required to stake";
  // A row may break several rules, and its message shows which check comes first. The amount -1 is
  // not above the balance and so gets as far as "invalid amount"; ZED, which the user does not
  // hold, already fails on the balance.
  const struct {
    const char* symbol;
    long double amount;
    int64_t delegate;
    int32_t days;
    std::string message;
  } cases[] = {
      // The balance is checked first, then the minimum, then the period.
      {"QVX", 100.01L, 0, 0, GetUIText(TUIText::InsufficientFunds)},
      {"QVX", -1, 0, 0, "invalid amount"},
      {"QVX", 9.99L, 0, 0, minimum},
      {"QVX", 9.99L, 0, 30, minimum},
      {"QVX", 10, 0, 0, "Staking period error"},
      // An ID beyond 32 bits would wrap round to account 2.
      {"QVX", 10, (int64_t(1) << 32) + 2, 30, "invalid delegate account"},
      {"QVX", 10, -1, 30, "invalid delegate account"},
      {"QVX", 10, 0, -1, "wrong StakeDays"},
      {"ZED", 1, 0, 30, GetUIText(TUIText::InsufficientFunds)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf([&] { FCore->StakeToken(c.symbol, c.amount, c.delegate, c.days); }), c.message)
        << c.symbol << " " << double(c.amount) << " for " << c.days << " days";
  }
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
}

TEST_F(TAppCoreStaking, ExactlyTheMinimumIsStakedOnChain) {
  StartAndSignIn();
  FCore->StakeToken("QVX", 10, Other, 30);
  ASSERT_EQ(FDoubles.Net->Sent.size(), 1u);
  EXPECT_EQ(ExecuteSent(), std::vector<std::string>{""});
  // Stakes are numbered from 0, so the newest one is at the count less one.
  const auto stake =
      FCore->Blockchain()->StakingChain()->Get(FCore->Blockchain()->StakingChain()->GetCount() - 1);
  // 10 QVX with 4 decimals are 100000 units.
  EXPECT_EQ(stake.Data.Amount, TAmount(100000));
  EXPECT_EQ(stake.Data.StakeDays, 30u);
  EXPECT_EQ(stake.Data.DelegateAccountID, Other);
}

TEST_F(TAppCoreStaking, OnlyTheNativeCoinHasAMinimumHere) {
  StartAndSignIn();
  // One NUBX is far below 10 and still gets past the core; the refusal comes only when the
  // contract runs.
  FCore->StakeToken("NUBX", 1, 0, 30);
  ASSERT_EQ(FDoubles.Net->Sent.size(), 1u);
  EXPECT_EQ(ExecuteSent(), std::vector<std::string>{"invalid token"})
      << "the contract stakes the native coin only";
}

TEST_F(TAppCoreStaking, UnstakingAnUnknownStakeSendsNothing) {
  StartAndSignIn();
  EXPECT_EQ(MessageOf([&] { FCore->UnstakeToken(99); }), "unknown staking");
  // Cut to 32 bits these would be stake 1 and stake 2^32 - 1.
  for (const int64_t id : {(int64_t{1} << 32) + 1, (int64_t{1} << 31) + 1, int64_t{-1}})
    EXPECT_EQ(MessageOf([&] { FCore->UnstakeToken(id); }), "invalid stake id") << id;
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
}

TEST_F(TAppCoreStaking, RatesAndExternalWalletsReachTheScreens) {
  Start();
  EXPECT_EQ(MessageOf([&] { FCore->SetUSDRate("QVX", 0.25L); }), "must logged in");
  // The refused rate must not have reached the screen either.
  EXPECT_TRUE(FLog.Starting("UI.SetUSDRate").empty());
  SignIn();
  FLog.Clear();
  FCore->SetUSDRate("QVX", 0.25L);
  FCore->GetWalletTransactions("bc1qexample", "BTC");
  FCore->UpdateStaking();
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{"UI.SetUSDRate QVX 0.250000",
                                                  "WalletClient.GetTransactions bc1qexample BTC",
                                                  "Staking.DoUpdateStaking"}));
  EXPECT_EQ(FCore->GetStakingSymbol(), "QVX");
}

}  // namespace
