// The way into a wallet from the screens: the real core on the one-machine
// network in this process (127.0.29.2), the real UI core and the account
// screens offscreen, driven by their own buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <chrono>

#include "Accounts.Core.h"
#include "Form.AccountAuthorization.h"
#include "Form.AccountCongratulation.h"
#include "Form.AccountRegistration.h"
#include "Form.Accounts.h"
#include "Form.LockScreen.h"
#include "Lib.UIText.h"
#include "Loopback.h"
#include "MainTestSupport.h"
#include "ScreensOnNetwork.h"
#include "UI.MessageForms.h"

using namespace std::chrono_literals;

namespace {

class AccountScreens : public TScreensOnNetworkTest {
 protected:
  AccountScreens() : TScreensOnNetworkTest("offscreen") {}
  void RegisterScreens() override {
    RegisterAccountsScreen();
    RegisterAccountRegistrationScreen();
    RegisterAccountCongratulationScreen();
    RegisterAccountAuthorizationScreen();
    RegisterLockScreen();
  }
};

TEST_F(AccountScreens, ANewAccountIsRegisteredLoggedInLockedAndUnlocked) {
  const std::string networks = NetworksFolder();
  CreateLocalNetwork(networks);
  MoveLocalNetwork(networks, Loopback(29, 2));
  Core().DoSwitchNetwork("local");

  // The accounts list, empty; its "Create a new account" opens the
  // registration before the node has received any block.
  Core().ShowSelectAccount();
  auto* accounts = Active<TAccountsForm>();
  ASSERT_NE(accounts, nullptr) << Asked();
  EXPECT_TRUE(accounts->NoAccLayout->isVisibleTo(accounts));
  accounts->CreateAccRectangle->Click();
  auto* registration = Active<TAccountRegistrationForm>();
  ASSERT_NE(registration, nullptr) << Asked();
  // The key made at once, so that the case does not wait for the background one.
  Core().AccountsCore()->GeneratePoolPrivateKeySync();
  registration->AccNameEdit->setText("alice@example.com");
  registration->PasswordEdit->setText("secret");
  registration->RepeatPasswordEdit->setText("secret");
  registration->IAgreeBox->setChecked(true);
  registration->CreateAccRectangle->Click();
  EXPECT_TRUE(FUI->WasAsked("ShowWaitingBlockchain")) << "sent before the first blocks: " << Asked();
  EXPECT_TRUE(registration->CreateAccRectangle->Waiting()) << Asked();

  // The first blocks send it; a later block holds the account.
  ASSERT_TRUE(RunUntil([&] { return Active<TAccountCongratulationForm>() != nullptr; }, 90s))
      << "the registration did not land: " << Asked();
  EXPECT_FALSE(registration->CreateAccRectangle->Waiting());

  // "Skip" goes to the list, which now holds the account.
  Active<TAccountCongratulationForm>()->rctnglBackGrayButton->Click();
  accounts = Active<TAccountsForm>();
  ASSERT_NE(accounts, nullptr) << Asked();
  ASSERT_TRUE(RunUntil([&] { return accounts->Rows().size() == 1; }, 10s)) << Asked();
  EXPECT_EQ(accounts->Rows()[0]->FEmail, "alice@example.com");
  accounts->Rows()[0]->Click();
  auto* logIn = Active<TAccountAuthorizationForm>();
  ASSERT_NE(logIn, nullptr) << Asked();
  EXPECT_EQ(logIn->AccountFrame->FEmail, "alice@example.com");

  // A wrong password is refused inside the call: no wait, the text stays.
  logIn->PasswordEdit->setText("wrong");
  logIn->EnterRectangle->Click();
  EXPECT_TRUE(FUI->WasAsked("ShowException " + GetUIText(TUIText::WrongPassword))) << Asked();
  EXPECT_FALSE(logIn->EnterRectangle->Waiting());
  EXPECT_EQ(logIn->PasswordEdit->text(), "wrong");

  logIn->PasswordEdit->setText("secret");
  logIn->EnterRectangle->Click();
  ASSERT_TRUE(RunUntil([&] { return FUI->WasAsked("ShowMenu"); }, 10s)) << Asked();
  EXPECT_EQ(Core().GetAccountID(), 1);

  // 301 s in the background on the UI clock: the lock timer locks. (The main
  // menu is not built here; the accounts list stands for the screen in use.)
  Core().ShowSelectAccount();
  TForm* locked = Active<TAccountsForm>();
  ASSERT_NE(locked, nullptr) << Asked();
  // A question left open: the lock answers it Cancel, and the core signs
  // nothing under the lock whatever asks.
  std::vector<std::string> answers;
  FUI->ShowMessageOKCancel(
      "Confirm the payment",
      [&](bool ok) {
        answers.push_back(ok ? "OK" : "Cancel");
        if (ok) Core().SetAccountAddress("");
      },
      false);
  FUI->AppDeactivated();
  FClock.Advance(301);
  FUI->AppActivated();
  ASSERT_TRUE(RunUntil([&] { return Active<TLockScreenForm>() != nullptr; }, 5s)) << Asked();
  auto* lock = Active<TLockScreenForm>();
  EXPECT_TRUE(Core().IsLocked());
  EXPECT_EQ(lock->Label2->text(), "alice@example.com");
  EXPECT_EQ(answers, (std::vector<std::string>{"Cancel"}));
  EXPECT_TRUE(OpenKitDialogs().empty()) << "a question stays open";
  try {
    Core().SetAccountAddress("");
    ADD_FAILURE() << "signed while locked";
  } catch (const ERequireException& e) {
    EXPECT_STREQ(e.what(), kTextScreenLocked);
  }

  lock->PasswordEdit->setText("wrong");
  lock->StartWorkRectangle->Click();
  EXPECT_EQ(
      std::count(FUI->Asked.begin(), FUI->Asked.end(), "ShowException " + GetUIText(TUIText::WrongPassword)),
      2)
      << Asked();
  EXPECT_TRUE(Core().IsLocked());
  EXPECT_EQ(lock->PasswordEdit->text(), "wrong");

  lock->PasswordEdit->setText("secret");
  lock->StartWorkRectangle->Click();
  EXPECT_FALSE(Core().IsLocked());
  EXPECT_EQ(Application().ActiveForm(), locked) << "back to the screen that was locked";
}

}  // namespace
