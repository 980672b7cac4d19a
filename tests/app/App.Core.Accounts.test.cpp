/*
 * Tests registration, sign-in, log-out, the lock screen and address setting of the application
 * core, with test doubles for its services. The doubles record calls in one log and outgoing
 * requests in a list, and the tests check both. A registration goes through stages: it is held
 * until BlocksReceived, sent, executed with ExecuteSent, and noticed as done only at a further
 * BlocksReceived. The wait flags show what is being waited for in the meantime.
 */
#include "Accounts.Core.h"
#include "AppChainFixture.h"
#include "Crypto.Address.h"
#include "Lib.Networks.h"
#include "Lib.UIText.h"
#include "Transaction.Request.h"

namespace {

class TAppCoreAccounts : public TAppChainFixture {
 protected:
  TAppCoreAccounts() { Start(); }

  // A registration of `email` with a ready key pair, after the first blocks.
  void Register(const std::string& email) {
    FCore->AccountsCore()->SetPrivateKey(NewRSAKey());
    FCore->DoRegistration(email, "secret", "secret", "");
  }
};

TEST_F(TAppCoreAccounts, RegistrationChecksItsFieldsBeforeAnythingIsSent) {
  // With the blocks in, nothing but the field checks can hold the request back.
  FCore->BlocksReceived();
  const struct {
    const char *email, *password, *confirmation;
    std::string error;
  } cases[] = {
      {"new @example.com", "secret", "secret", GetUIText(TUIText::AccountNameMustBeEmail)},
      {"not-an-address", "secret", "secret", GetUIText(TUIText::AccountNameMustBeEmail)},
      {"new@example.com", "", "", GetUIText(TUIText::EmptyPassword)},
      {"new@example.com", "sec ret", "other", GetUIText(TUIText::WrongPassword)},  // before the confirmation
      {"new@example.com", "secret", "Secret", GetUIText(TUIText::DifferentPasswords)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.email + std::string(" ") + c.password);
    EXPECT_EQ(MessageOf([&] { FCore->DoRegistration(c.email, c.password, c.confirmation, ""); }), c.error);
  }
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
  EXPECT_EQ(FCore->FRegistrationWait.Flags, 0);
}

TEST_F(TAppCoreAccounts, ARegistrationWaitsForTheChainAndEndsInCongratulations) {
  // Asked before any blocks, so it is held back; once they come, the action runs from the message
  // loop and needs ProcessMessages. After the first blocks Register takes effect within the call,
  // as the next test relies on.
  Register("new@example.com");
  EXPECT_TRUE(FDoubles.Net->Sent.empty()) << "deferred until the first blocks";
  EXPECT_TRUE(FLog.Has("UI.ShowWaitingBlockchain"));

  FCore->BlocksReceived();
  FLoop.ProcessMessages();
  ASSERT_EQ(FDoubles.Net->Sent.size(), 1u);
  EXPECT_EQ(FCore->FRegistrationWait.Flags, uint8_t(TWaitData::WaitRegistration));
  FCore->DoRegistration("late@example.com", "x", "y", "");  // ignored, even with its faults
  EXPECT_EQ(FDoubles.Net->Sent.size(), 1u);

  FCore->BlocksReceived();
  EXPECT_FALSE(FLog.Has("UI.ShowCongrats")) << "not in the chain yet";
  // Sending alone ends nothing: the registration has to be executed and then found by a further
  // BlocksReceived.
  EXPECT_EQ(ExecuteSent(), std::vector<std::string>{""});
  FCore->BlocksReceived();
  EXPECT_TRUE(FLog.Has("UI.ShowCongrats"));
  EXPECT_EQ(FCore->FRegistrationWait.Flags, 0);
  EXPECT_EQ(FCore->AccountsCore()->AccountName(), "new@example.com");
}

TEST_F(TAppCoreAccounts, ARegistrationNotSeenInTheChainIsGivenUp) {
  FCore->BlocksReceived();
  Register("new@example.com");
  ASSERT_EQ(FCore->FRegistrationWait.Flags, uint8_t(TWaitData::WaitRegistration));
  // Cleared so that giving up can be held to exactly one logged call.
  FLog.Clear();
  FCore->RegistrationTimedOut();
  EXPECT_EQ(FCore->FRegistrationWait.Flags, 0);
  EXPECT_EQ(FLog.Calls, std::vector<std::string>{"UI.WaitCancel"});
  Register("again@example.com");
  EXPECT_EQ(FDoubles.Net->Sent.size(), 2u) << "the user may register again";

  FCore->DoSwitchNetwork(kMainNet);
  EXPECT_EQ(FCore->FRegistrationWait.Flags, 0) << "a switch ends the wait too";
}

// The email is taken already, which is found only when the held action runs. DoRegistration has
// returned by then, so the error goes to the screen and not to the caller.
TEST_F(TAppCoreAccounts, ARegisteredEmailIsRefusedOnceTheActionRuns) {
  Register("user@example.com");
  FCore->BlocksReceived();
  FLoop.ProcessMessages();
  EXPECT_TRUE(FLog.Has("UI.ShowException duplicate user"));
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
  EXPECT_EQ(FCore->FRegistrationWait.Flags, 0);
}

TEST_F(TAppCoreAccounts, SignInMovesEveryServiceToTheAccountInOrder) {
  FCore->BlocksReceived();
  FLog.Clear();
  FCore->DoSignInto("user@example.com", "pw");

  EXPECT_EQ(FCore->GetAccountID(), User);
  const std::vector<std::string> order = {"UI.SetAccount user@example.com",
                                          "DEXClient.SetAuth user@example.com",
                                          "Stock.Authorization",
                                          "Cloud.SetAuth user@example.com",
                                          "Net.SetAccount " + std::to_string(User),
                                          "Royalty.SetAccount",
                                          "Cloud.SetKeepAlive",
                                          "Cloud.SendRequestRatio",
                                          "UI.ShowAccount",
                                          "ContractsResult.SetAccount",
                                          "Nft.SetAccount",
                                          "Staking.SetAccount",
                                          "UI.ShowAccountAddress"};
  // Keeps only the listed calls, matched by whole name with or without arguments: the added space
  // stops UI.ShowAccount from matching UI.ShowAccountAddress. Calls not listed may come in
  // between.
  std::vector<std::string> seen;
  for (const auto& call : FLog.Calls) {
    for (const auto& expected : order) {
      if (call == expected || call.rfind(expected + " ", 0) == 0) seen.push_back(expected);
    }
  }
  // The log-out of the account before resets some of them first; the sign-in's come last.
  ASSERT_GE(seen.size(), order.size());
  // The size check before this keeps the iterator from running past the front.
  EXPECT_EQ(std::vector<std::string>(seen.end() - order.size(), seen.end()), order);
  EXPECT_TRUE(FLog.Has("Storage.ChangeStorage")) << "the services are refreshed at once";
}

// A network without a cloud exchange: a log-in asks it for nothing, so that no
// log-in is greeted with its error.
class TAppCoreWithoutCloud : public TAppChainFixture {
 protected:
  TAppCoreWithoutCloud() {
    // Set before Start, so that the core starts without the cloud.
    FDoubles.CloudConfigured = false;
    Start();
  }
};

TEST_F(TAppCoreWithoutCloud, SignInAsksTheCloudForNothing) {
  FCore->BlocksReceived();
  FLog.Clear();
  FCore->DoSignInto("user@example.com", "pw");
  EXPECT_EQ(FCore->GetAccountID(), User);
  // The account is still passed on; the keep-alive and the ratio request are what is left out.
  EXPECT_TRUE(FLog.Has("Cloud.SetAuth user@example.com"));
  EXPECT_FALSE(FLog.Has("Cloud.SetKeepAlive"));
  EXPECT_FALSE(FLog.Has("Cloud.SendRequestRatio"));
}

TEST_F(TAppCoreAccounts, SignInFailuresAndTheLockScreen) {
  // The empty password is refused even before the first blocks; the wrong one is tried after them,
  // against a registered account.
  EXPECT_EQ(MessageOf([&] { FCore->DoSignInto("user@example.com", ""); }), GetUIText(TUIText::EmptyPassword));
  FCore->BlocksReceived();
  EXPECT_EQ(MessageOf([&] { FCore->DoSignInto("user@example.com", "wrong"); }),
            GetUIText(TUIText::WrongPassword));
  EXPECT_EQ(FCore->GetAccountID(), 0);

  FCore->LockScreen();
  EXPECT_FALSE(FCore->IsLocked()) << "nobody signed in";
  SignIn();
  FCore->LockScreen();
  EXPECT_TRUE(FCore->IsLocked());
  EXPECT_EQ(MessageOf([&] { FCore->UnlockScreen("wrong"); }), GetUIText(TUIText::WrongPassword));
  // A failed try must leave the screen locked.
  EXPECT_TRUE(FCore->IsLocked());
  FCore->UnlockScreen("pw");
  EXPECT_FALSE(FCore->IsLocked());
  EXPECT_TRUE(FLog.Has("UI.DoUnlockScreen"));
}

// Choosing an account on the accounts list while one is logged in is that
// account's log-out: the screens end its session once, as at a log-out.
TEST_F(TAppCoreAccounts, ChoosingAnAccountWhileLoggedInEndsTheScreensSession) {
  // Log-outs are counted and not just looked for, since a second call would end the session twice.
  const auto logouts = [&] { return std::count(FLog.Calls.begin(), FLog.Calls.end(), "UI.DoLogout"); };
  FCore->BlocksReceived();
  FLog.Clear();
  FCore->SetAccount("user@example.com");
  EXPECT_EQ(logouts(), 0) << "nobody was logged in";
  SignIn();
  FLog.Clear();
  FCore->SetAccount("user@example.com");
  EXPECT_EQ(FCore->GetAccountID(), 0);
  EXPECT_EQ(logouts(), 1);
  SignIn();
  FLog.Clear();
  FCore->Logout();
  EXPECT_EQ(logouts(), 1);
}

using TAppCoreNoNetwork = TAppCoreFixture;

TEST_F(TAppCoreNoNetwork, SignInAndTheAccountScreensNeedASwitchedNetwork) {
  // Started with no network switched to, so all three ways in must fail with the same message
  // before a screen opens.
  FCore->Start();
  for (const auto& open : std::vector<std::function<void()>>{[&] { FCore->DoSignInto("a@b.c", "pw"); },
                                                             [&] { FCore->ShowRegistration(); },
                                                             [&] { FCore->ShowSelectAccount(); }}) {
    EXPECT_EQ(MessageOf(open), "during network initialization error occurred");
  }
  // The prefix takes in UI.ShowSelectAccount.
  EXPECT_TRUE(FLog.Starting("UI.ShowSe").empty());
}

TEST_F(TAppCoreAccounts, TheAccountScreensOpen) {
  FCore->ShowSelectAccount();
  FCore->ShowImportPrivateKey();
  EXPECT_TRUE(FLog.Has("UI.ShowSelectAccount"));
  EXPECT_TRUE(FLog.Has("UI.ShowImportPrivateKey"));
}

TEST_F(TAppCoreAccounts, AnEmptyAddressBecomesARandomOneOfTheAccount) {
  SignIn();
  FCore->SetAccountAddress("");
  ASSERT_EQ(FDoubles.Net->Sent.size(), 1u);
  // Registration and address setting share one wait field, told apart by its flag.
  EXPECT_EQ(FCore->FRegistrationWait.Flags, uint8_t(TWaitData::WaitSetAddress));
  EXPECT_EQ(ExecuteSent(), std::vector<std::string>{""});
  FCore->BlocksReceived();
  // The address is random, so it cannot be compared with a fixed text; its length and the account
  // ID it decodes to are checked instead.
  const std::string address = FCore->AccountsCore()->GetAddressText();
  EXPECT_EQ(address.size(), 32u);
  EXPECT_EQ(DecodeAccountAddress(address), User);
  EXPECT_TRUE(FLog.Has("UI.DoSetAccountAddress " + address));
  EXPECT_EQ(FCore->FRegistrationWait.Flags, 0);
}

}  // namespace
