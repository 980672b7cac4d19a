// One coin transfer through the program's own screens: the real core on the
// one-machine network in this process (127.0.29.3), every screen the program
// registers, driven by their buttons and handlers. Two accounts are made,
// the first opens the administration entry with the network's code, creates
// the platform tokens and sends 1.5 QVX to the second, which then sees them
// on its main menu. The pictures of the last two screens are kept in the
// build folder, named after the platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "Accounts.Core.h"
#include "Form.AccountAuthorization.h"
#include "Form.AccountCongratulation.h"
#include "Form.AccountRegistration.h"
#include "Form.Accounts.h"
#include "Form.NetworkInit.h"
#include "Form.NewMainMenu.h"
#include "Form.Start.h"
#include "Form.Wallet.h"
#include "Loopback.h"
#include "Main.Screens.h"
#include "MainTestSupport.h"
#include "ScreensOnNetwork.h"

using namespace std::chrono_literals;

namespace {

constexpr char kPassword[] = "secret";

class CoinTransfer : public TScreensOnNetworkTest {
 protected:
  CoinTransfer() : TScreensOnNetworkTest(nullptr) {}
  void SetUp() override {
    // Chosen by its own test entries: the Xvfb fixture's display, or offscreen.
    const std::string platform =
        std::getenv("QT_QPA_PLATFORM") != nullptr ? std::getenv("QT_QPA_PLATFORM") : "";
    if (!(platform == "xcb" && std::getenv("DISPLAY") != nullptr) && platform != "offscreen")
      GTEST_SKIP() << "needs an X display (the Xvfb fixture) or the offscreen platform";
    TScreensOnNetworkTest::SetUp();
  }
  void RegisterScreens() override { RegisterProgramScreens(); }

  // Makes an account from the accounts list and goes back to the list.
  void RegisterAccount(const std::string& email) {
    Core().ShowSelectAccount();
    auto* accounts = Active<TAccountsForm>();
    ASSERT_NE(accounts, nullptr) << Asked();
    accounts->CreateAccRectangle->Click();
    auto* registration = Active<TAccountRegistrationForm>();
    ASSERT_NE(registration, nullptr) << Asked();
    // The key made at once, so that the case does not wait for the background one.
    Core().AccountsCore()->GeneratePoolPrivateKeySync();
    registration->AccNameEdit->setText(QString::fromStdString(email));
    registration->PasswordEdit->setText(kPassword);
    registration->RepeatPasswordEdit->setText(kPassword);
    registration->IAgreeBox->setChecked(true);
    registration->CreateAccRectangle->Click();
    ASSERT_TRUE(RunUntil([&] { return Active<TAccountCongratulationForm>() != nullptr; }, 90s))
        << email << " was not registered: " << Asked();
    Active<TAccountCongratulationForm>()->rctnglBackGrayButton->Click();
  }
  // Logs in from the accounts list; the main menu.
  TNewMainMenuForm* LogIn(const std::string& email) {
    auto* accounts = Active<TAccountsForm>();
    EXPECT_NE(accounts, nullptr) << Asked();
    if (accounts == nullptr) return nullptr;
    TAccItemFrame* row = nullptr;
    RunUntil(
        [&] {
          for (TAccItemFrame* r : accounts->Rows())
            if (r->FEmail == email) row = r;
          return row != nullptr;
        },
        10s);
    EXPECT_NE(row, nullptr) << email << " is not listed";
    if (row == nullptr) return nullptr;
    row->Click();
    auto* logIn = Active<TAccountAuthorizationForm>();
    EXPECT_NE(logIn, nullptr) << Asked();
    if (logIn == nullptr) return nullptr;
    logIn->PasswordEdit->setText(kPassword);
    logIn->EnterRectangle->Click();
    EXPECT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, 10s)) << Asked();
    return Active<TNewMainMenuForm>();
  }
  // A user's click on `control` in its shown window: a press and a release at
  // its centre through the window, so that whatever lies on top takes it.
  static void ClickThroughWindow(QWidget* control) {
    QWidget* window = control->window();
    ASSERT_TRUE(window->isVisible());
    const QPoint point = window->mapFromGlobal(control->mapToGlobal(control->rect().center()));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, point);
  }
  // The open password question (the administration entry's).
  static QInputDialog* OpenQuestion() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QInputDialog*>(widget); dialog != nullptr && dialog->isVisible())
        return dialog;
    return nullptr;
  }
  // Lets the screen's animations end on the UI clock.
  void SettleAnimations() {
    for (int i = 0; i < 20; ++i) {
      FClock.Advance(0.1);
      RunUntil([] { return false; }, 20ms);
    }
  }
  // Lets the screen's animations end and keeps its picture in the build folder.
  void KeepPicture(QWidget* form, const std::string& screen) {
    SettleAnimations();
    std::filesystem::create_directories(ZT_ARTIFACTS);
    const std::string path = std::string(ZT_ARTIFACTS) + "/coin-transfer-" + std::getenv("QT_QPA_PLATFORM") +
                             "-" + screen + ".png";
    EXPECT_TRUE(form->grab().save(QString::fromStdString(path))) << path;
    std::cout << "picture: " << path << std::endl;
  }
};

TEST_F(CoinTransfer, OneAndAHalfQVXGoFromTheFirstAccountToTheSecond) {
  const std::string networks = NetworksFolder();
  const std::string code = PrintedCode(CreateLocalNetwork(networks));
  ASSERT_FALSE(code.empty());
  MoveLocalNetwork(networks, Loopback(29, 3));
  Core().DoSwitchNetwork("local");
  ASSERT_NO_FATAL_FAILURE(RegisterAccount("alice@example.com"));
  ASSERT_NO_FATAL_FAILURE(RegisterAccount("bob@example.com"));

  TNewMainMenuForm* menu = LogIn("alice@example.com");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(Core().GetAccountID(), 1);

  // The header logo held past 5 s asks for the administration code.
  menu->HeadLogoImageMouseDown();
  FClock.Advance(5.001);
  menu->HeadLogoImageClick();
  QInputDialog* question = OpenQuestion();
  ASSERT_NE(question, nullptr) << Asked();
  question->setTextValue(QString::fromStdString(code));
  question->accept();
  auto* admin = Active<TNetworkInitForm>();
  ASSERT_NE(admin, nullptr) << Asked();
  auto* createTokens = admin->findChild<QPushButton*>("Button1");
  ASSERT_NE(createTokens, nullptr);
  EXPECT_EQ(createTokens->text(), "Create tokens JXT && QVX") << "shown as JXT & QVX";
  createTokens->click();
  ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("QVX", false) > 0; }, 90s)) << Asked();
  const long double before = Core().GetBalance("QVX", false);

  // Back to the main menu, clicked on the bar; its QVX page opens the wallet.
  ASSERT_NO_FATAL_FAILURE(ClickThroughWindow(admin->NavigationBar->BackButton));
  ASSERT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, 10s)) << Asked();
  menu = Active<TNewMainMenuForm>();
  ASSERT_NE(menu, nullptr) << Asked();
  TWalletPage* qvxPage = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (TWalletPage* page : menu->WalletPages())
          if (page->Frame->FSymbol == "QVX" && page->Frame->FAmount == before) qvxPage = page;
        return qvxPage != nullptr;
      },
      10s))
      << "no QVX page with the balance";
  qvxPage->Click();
  auto* wallet = Active<TWalletForm>();
  ASSERT_NE(wallet, nullptr) << Asked();
  ASSERT_TRUE(RunUntil([&] { return wallet->FAmount == before; }, 10s)) << "the wallet's balance";

  // The send panel, its question, and the transfer.
  ASSERT_NO_FATAL_FAILURE(ClickThroughWindow(wallet->TransferLayout));
  ASSERT_TRUE(wallet->DrawerShown());
  SettleAnimations();
  wallet->Transfer->EnterAddressEdit->setText("2");
  wallet->Transfer->AmountEdit->setText("1.5");
  EXPECT_EQ(wallet->Transfer->FAmountValue, 1.5L);
  // Scrolled to, as a user does on a short window.
  wallet->Transfer->VertScrollBox->ensureWidgetVisible(wallet->Transfer->TransferRectangle, 0, 0);
  ASSERT_NO_FATAL_FAILURE(ClickThroughWindow(wallet->Transfer->TransferRectangle));
  SettleAnimations();
  ASSERT_NE(wallet->FConfirmTransferFrame, nullptr);
  ASSERT_TRUE(wallet->FConfirmTransferFrame->ConfirmRectangle->isEnabled());
  ASSERT_NO_FATAL_FAILURE(ClickThroughWindow(wallet->FConfirmTransferFrame->ConfirmRectangle));
  EXPECT_FALSE(wallet->DrawerShown());

  // The transfer in a block: the balance on chain and an "Out" row of 1.5.
  const QString sent = QString::fromStdString(Core().FormatAmount("QVX", 1.5L, true));
  const auto outRow = [&] {
    // The rows have no meta-object of their own: findChildren would take any widget.
    for (QWidget* child : wallet->LastTransaction->findChildren<QWidget*>())
      if (auto* row = dynamic_cast<TLastTransactionItem*>(child);
          row != nullptr && row->FiKind == "Out" && row->AmountLabel->text() == sent)
        return true;
    return false;
  };
  ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("QVX", false) == before - 1.5L && outRow(); }, 90s))
      << "balance " << static_cast<double>(Core().GetBalance("QVX", false)) << "; " << Asked();
  EXPECT_EQ(wallet->FAmount, before - 1.5L);
  KeepPicture(wallet, "sender-wallet");

  // The second account sees the coins on its main menu.
  ASSERT_NO_FATAL_FAILURE(ClickThroughWindow(wallet->NavigationBar->BackButton));
  ASSERT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, 10s)) << Asked();
  menu = Active<TNewMainMenuForm>();
  ASSERT_NE(menu, nullptr) << Asked();
  uint16_t key = TNewMainMenuForm::kBackspaceKey;
  menu->FormKeyUp(key);
  ASSERT_TRUE(RunUntil([&] { return Active<TStartForm>() != nullptr; }, 10s)) << Asked();
  Active<TStartForm>()->StartWorkRectangle->Click();
  menu = LogIn("bob@example.com");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Core().GetAccountID(), 2);
  TMainMenuWalletFrame* received = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        received = menu->GetWallet("QVX");
        return received != nullptr && received->FAmount == 1.5L;
      },
      30s))
      << "no 1.5 QVX on the main menu";
  EXPECT_EQ(received->CurrencyValueBalanceLabel->text(), sent);
  EXPECT_EQ(Core().GetBalance("QVX", false), 1.5L);
  KeepPicture(menu, "receiver-main-menu");
}

}  // namespace
