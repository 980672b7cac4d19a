#pragma once
// A walk through the program's own screens on the one-machine network: the
// real core in this process, every screen the program registers, driven as a
// user drives them: a press and a release (a hold for the logo) at each
// control's place in the shown window, the keys typed into the edits. From the
// first start: the welcome pages, the network "local", registration and
// log-in. Pictures are kept in the build folder, named after the walk and the
// platform.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Accounts.Core.h"
#include "Form.AccountAuthorization.h"
#include "Form.AccountCongratulation.h"
#include "Form.AccountRegistration.h"
#include "Form.Accounts.h"
#include "Form.BlockchainStatus.h"
#include "Form.NetworkInit.h"
#include "Form.NewMainMenu.h"
#include "Form.Products.h"
#include "Form.StakingCreate.h"
#include "Form.StakingList.h"
#include "Form.Start.h"
#include "Form.Wallet.h"
#include "Form.WelcomeNew.h"
#include "Form.ZToken.TokenCreate.h"
#include "Form.ZToken.TokenCreateCongrat.h"
#include "Form.ZToken.TokensList.h"
#include "Loopback.h"
#include "Main.Screens.h"
#include "MainTestSupport.h"
#include "ScreensOnNetwork.h"
#include "UI.MessageForms.h"
#include "WindowClick.h"
#include "WindowWait.h"

using namespace std::chrono_literals;

inline constexpr char kPassword[] = "secret";

class TScreensWalkTest : public TScreensOnNetworkTest {
 protected:
  // The walk's network listens on 127.0.29.`host`; its pictures are named
  // after `walk`.
  TScreensWalkTest(int host, std::string walk)
      : TScreensOnNetworkTest(nullptr), FHost(host), FWalk(std::move(walk)) {}
  void SetUp() override {
    // Chosen by its own test entries: the Xvfb fixture's display, or offscreen.
    const std::string platform =
        std::getenv("QT_QPA_PLATFORM") != nullptr ? std::getenv("QT_QPA_PLATFORM") : "";
    if (!(platform == "xcb" && std::getenv("DISPLAY") != nullptr) && platform != "offscreen")
      GTEST_SKIP() << "needs an X display (the Xvfb fixture) or the offscreen platform";
    ASSERT_NO_FATAL_FAILURE(ExpectLockedHost(FHost));
    // The network "local" made before the first start, as scripts/run does.
    const std::string networks = NetworksFolder();
    FCode = PrintedCode(CreateLocalNetwork(networks));
    MoveLocalNetwork(networks, Loopback(29, FHost));
    TScreensOnNetworkTest::SetUp();
  }
  void RegisterScreens() override { RegisterProgramScreens(); }
  // Two walks side by side never share a host: each binds only what its
  // CTest entry locks.
  static void ExpectLockedHost(int host) {
    ASSERT_TRUE(WalkHostIsLocked(host)) << "127.0.29." << host << " is not among the hosts "
                                        << std::getenv("ZT_WALK_HOSTS") << " of the walk's row";
  }
  // Sets `key` of the local network's configuration, which the core reads
  // when the network opens: where a remote service's stand-in listens.
  static void SetLocalService(const std::string& key, const nlohmann::json& value) {
    const std::string config = NetworksFolder() + "/local/config";
    nlohmann::json json = nlohmann::json::parse(std::ifstream(config));
    json[key] = value;
    std::ofstream(config, std::ios::trunc) << json.dump();
  }

  // Waits until the window of `control` is shown and drawn on the display.
  static void WaitShown(QWidget* control) {
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(RunUntil([&] { return control->window()->isVisible(); }, kWindowWait))
        << "the window is not shown";
    ASSERT_TRUE(WaitForWindowShown(control));
  }
  // A click through the window, and the events it causes handled.
  static void Click(QWidget* control, std::optional<QPoint> at = std::nullopt) {
    ASSERT_NO_FATAL_FAILURE(WaitShown(control));
    ASSERT_NO_FATAL_FAILURE(ClickThroughWindow(control, at));
    RunUntil([] { return false; }, 20ms);
  }
  // The toast that says how a request ended stands over the bottom bar for a
  // few seconds; a user taps it away before pressing what lies under it.
  void TapToastAway() {
    TToastForm* toast = ToastForm();
    if (toast == nullptr || !toast->isVisible()) return;
    ASSERT_NO_FATAL_FAILURE(ClickThroughWindow(toast));
    ASSERT_TRUE(RunUntil(
        [&] {
          FClock.Advance(0.1);
          return !toast->isVisible();
        },
        kWindowWait))
        << "the toast stays";
  }
  // A press on `control` held `seconds` on the UI clock, then released.
  void HoldThroughWindow(QWidget* control, double seconds) {
    ASSERT_NO_FATAL_FAILURE(WaitShown(control));
    QPoint point;
    ASSERT_NO_FATAL_FAILURE(PlaceInWindow(control, control->rect().center(), point));
    QWindow* window = control->window()->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, point);
    FClock.Advance(seconds);
    QTest::mouseRelease(window, Qt::LeftButton, {}, point);
    RunUntil([] { return false; }, 20ms);
  }
  // A slow drag through the window from the middle of `control` by `dx`.
  void DragThroughWindow(QWidget* control, int dx) {
    ASSERT_NO_FATAL_FAILURE(WaitShown(control));
    QPoint from;
    ASSERT_NO_FATAL_FAILURE(PlaceInWindow(control, control->rect().center(), from));
    QWindow* window = control->window()->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
      FClock.Advance(0.05);
      QTest::mouseMove(window, from + QPoint(dx * i / kSteps, 0));
      RunUntil([] { return false; }, 10ms);
    }
    FClock.Advance(0.3);
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(dx, 0));
    SettleAnimations();
  }
  // A tick in a check box: a click on its square.
  void Tick(QCheckBox* box) {
    ASSERT_NO_FATAL_FAILURE(Click(box, CheckBoxSquare(box)));
    ASSERT_TRUE(box->isChecked()) << box->text().toStdString();
  }
  // Text typed into an edit that was clicked first.
  void Type(QLineEdit* edit, const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(Click(edit));
    QTest::keyClicks(edit, QString::fromStdString(text));
    ASSERT_EQ(edit->text().toStdString(), text);
  }

  // The welcome pages, page after page, the three agreements and "Start work";
  // the network list then shows, and "local" is picked in it.
  void WelcomeAndNetwork() {
    auto* welcome = Active<TWelcomeNew>();
    ASSERT_NE(welcome, nullptr) << "the first start shows the welcome pages: " << Asked();
    while (welcome->ActiveTab() < TWelcomeNew::kLastPage) {
      const int page = welcome->ActiveTab();
      ASSERT_NO_FATAL_FAILURE(Click(welcome->NextButtons[static_cast<size_t>(page)]));
      SettleAnimations();
      ASSERT_EQ(welcome->ActiveTab(), page + 1) << "Next on page " << page;
    }
    for (QCheckBox* box : welcome->TermsAndRulesCheckBoxes) ASSERT_NO_FATAL_FAILURE(Tick(box));
    ASSERT_NO_FATAL_FAILURE(Click(welcome->NextButtons[TWelcomeNew::kLastPage]));
    auto* status = Active<TBlockchainStatus>();
    ASSERT_NE(status, nullptr) << Asked();
    SettleAnimations();
    QLabel* local = nullptr;
    for (int i = 0; i < status->NetworkPicker->Count(); ++i)
      if (auto* item = qobject_cast<QLabel*>(status->NetworkPicker->ItemAt(i)); item->text() == "local")
        local = item;
    ASSERT_NE(local, nullptr) << "\"local\" is not in the network list";
    ASSERT_NO_FATAL_FAILURE(Click(local));
    // The status screen hands over to the start screen once the chain is ready.
    ASSERT_TRUE(RunUntil([&] { return Active<TStartForm>() != nullptr; }, 90s))
        << "picker " << (status->Picker->isVisible() ? "shown" : "hidden") << ", item "
        << status->NetworkPicker->GetItemIndex() << ", active " << ActiveFormName() << "; " << Asked();
    SettleAnimations();
  }
  // Fills and sends the registration form shown; back to the accounts list.
  void Register(const std::string& email) {
    auto* registration = Active<TAccountRegistrationForm>();
    ASSERT_NE(registration, nullptr) << Asked();
    // The key made at once, so that the case does not wait for the background one.
    Core().AccountsCore()->GeneratePoolPrivateKeySync();
    ASSERT_NO_FATAL_FAILURE(Type(registration->AccNameEdit, email));
    ASSERT_NO_FATAL_FAILURE(Type(registration->PasswordEdit, kPassword));
    ASSERT_NO_FATAL_FAILURE(Type(registration->RepeatPasswordEdit, kPassword));
    ASSERT_NO_FATAL_FAILURE(Tick(registration->IAgreeBox));
    ASSERT_NO_FATAL_FAILURE(Click(registration->CreateAccRectangle));
    ASSERT_TRUE(RunUntil([&] { return Active<TAccountCongratulationForm>() != nullptr; }, 90s))
        << email << " was not registered: " << Asked();
    SettleAnimations();
    ASSERT_NO_FATAL_FAILURE(Click(Active<TAccountCongratulationForm>()->rctnglBackGrayButton));
    ASSERT_NE(Active<TAccountsForm>(), nullptr) << Asked();
  }
  // From the first start to the main menu: the welcome pages and the network
  // "local", the accounts of `emails` registered in turn ("Create a new
  // account" on the start screen for the first, on the accounts list for the
  // next ones), and the first one's log-in.
  TNewMainMenuForm* FirstStart(const std::vector<std::string>& emails) {
    WelcomeAndNetwork();
    if (HasFatalFailure()) return nullptr;
    Click(Active<TStartForm>()->Rectangle2);
    for (size_t i = 0; i < emails.size() && !HasFatalFailure(); ++i) {
      if (i > 0) {
        SettleAnimations();
        Click(Active<TAccountsForm>()->CreateAccRectangle);
        if (HasFatalFailure()) return nullptr;
      }
      Register(emails[i]);
    }
    if (HasFatalFailure() || emails.empty()) return nullptr;
    return LogIn(emails.front());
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
    SettleAnimations();
    Click(row);
    auto* logIn = Active<TAccountAuthorizationForm>();
    EXPECT_NE(logIn, nullptr) << Asked();
    if (logIn == nullptr || HasFatalFailure()) return nullptr;
    SettleAnimations();
    Type(logIn->PasswordEdit, kPassword);
    Click(logIn->EnterRectangle);
    if (HasFatalFailure()) return nullptr;
    EXPECT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, kWindowWait)) << Asked();
    SettleAnimations();
    return Active<TNewMainMenuForm>();
  }
  // The header logo of `menu` held past 5 s asks for the administration code;
  // typed in, the administration screen opens and "Create tokens" puts the
  // platform tokens on the chain (the account becomes their issuer). Once they
  // are in a block, on from their congratulation page: the main menu.
  TNewMainMenuForm* CreatePlatformTokens(TNewMainMenuForm* menu) {
    auto* admin = OpenAdministration(menu);
    if (admin == nullptr || HasFatalFailure()) return nullptr;
    TClickRectangle* createTokens = admin->Button(1);
    EXPECT_EQ(KitCaption(createTokens), "Create tokens JXT & QVX");
    Click(createTokens);
    EXPECT_TRUE(RunUntil([&] { return Core().GetBalance("QVX", false) > 0; }, 90s)) << Asked();
    if (HasFailure()) return nullptr;
    LeaveTokenCongratulation();
    return HasFailure() ? nullptr : Active<TNewMainMenuForm>();
  }
  // A token's congratulation page follows its creation request: Continue
  // opens the token list, whose Back key leads to the main menu (a first one
  // may close the overlay of a DEX that is not there).
  void LeaveTokenCongratulation() {
    ASSERT_TRUE(RunUntil([&] { return Active<TZTokensTokenCreateCongratForm>() != nullptr; }, 30s))
        << Asked();
    auto* congratulation = Active<TZTokensTokenCreateCongratForm>();
    SettleAnimations();
    ASSERT_NO_FATAL_FAILURE(Click(congratulation->ContinueRectangle));
    auto* list = Active<TZTokensListForm>();
    ASSERT_NE(list, nullptr) << Asked();
    SettleAnimations();
    for (int press = 0; press < 3 && Active<TNewMainMenuForm>() == nullptr; ++press) {
      QTest::keyClick(Application().ActiveForm(), Qt::Key_Back);
      SettleAnimations();
    }
    ASSERT_NE(Active<TNewMainMenuForm>(), nullptr) << Asked();
  }
  // The operator's part once the platform tokens exist: `mined` NUBX for the
  // logged-in issuer, then `gifts` of it by account (account 3 takes the
  // platform's fees and needs a NUBX holding to take them).
  void MineNubx(long double mined, const std::vector<std::pair<std::string, long double>>& gifts) {
    Core().MineCoin("NUBX", mined);
    ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("NUBX", false) >= mined; }, 90s)) << Asked();
    long double given = 0;
    for (const auto& [account, amount] : gifts) {
      Core().Transfer("NUBX", account, amount);
      given += amount;
    }
    ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("NUBX", false) <= mined - given; }, 90s)) << Asked();
  }
  // Back to the start screen by Backspace on the main menu, then the log-in of `email`.
  TNewMainMenuForm* SwitchTo(const std::string& email) {
    auto* menu = Active<TNewMainMenuForm>();
    EXPECT_NE(menu, nullptr) << Asked();
    if (menu == nullptr) return nullptr;
    QTest::keyClick(menu, Qt::Key_Backspace);
    EXPECT_TRUE(RunUntil([&] { return Active<TStartForm>() != nullptr; }, kWindowWait)) << Asked();
    SettleAnimations();
    Click(Active<TStartForm>()->StartWorkRectangle);
    return LogIn(email);
  }
  // The products tab of `menu`'s bottom bar, then its row `row` (shown by
  // "See all" when it is not) clicked: the screen of `TScreen` it opens.
  template <class TScreen>
  TScreen* OpenProduct(TNewMainMenuForm* menu, TProductItemFrame* TProducts::*row) {
    Click(menu->NavigationFrame->TabLayouts[3]);
    auto* products = Active<TProducts>();
    EXPECT_NE(products, nullptr) << Asked();
    if (products == nullptr || HasFatalFailure()) return nullptr;
    SettleAnimations();
    if (!(products->*row)->isVisible()) Click(products->lblNewSeeAll);
    SettleAnimations();
    Click(products->*row);
    auto* screen = Active<TScreen>();
    EXPECT_NE(screen, nullptr) << Asked();
    return HasFatalFailure() ? nullptr : screen;
  }
  // "Token" among the products: the token list.
  TZTokensListForm* OpenTokenList(TNewMainMenuForm* menu) {
    return OpenProduct<TZTokensListForm>(menu, &TProducts::TokenItem);
  }
  // "Create new token" on `list`, the form filled and saved, the fee question
  // answered OK; once the token is on chain, Continue on its congratulation.
  // Back on the list.
  void IssueToken(TZTokensListForm* list, const std::string& name, const std::string& symbol,
                  const std::string& supply, const std::string& price) {
    ASSERT_NO_FATAL_FAILURE(Click(list->CreateButtonRectangle));
    auto* token = Active<TZTokensTokenCreateForm>();
    ASSERT_NE(token, nullptr) << Asked();
    SettleAnimations();
    ASSERT_NO_FATAL_FAILURE(Type(token->CryptoNameEdit, name));
    ASSERT_NO_FATAL_FAILURE(Type(token->ShortNameEdit, symbol));
    ASSERT_NO_FATAL_FAILURE(Type(token->TotalSupplyEdit, supply));
    ASSERT_NO_FATAL_FAILURE(Type(token->TokenPriceEdit, price));
    ASSERT_NO_FATAL_FAILURE(Click(token->SaveRectangle));
    ASSERT_TRUE(RunUntil([&] { return OpenMessage() != nullptr; }, kWindowWait)) << Asked();
    ASSERT_NO_FATAL_FAILURE(Click(OpenMessage()->Frame()->OkButton()));
    ASSERT_TRUE(RunUntil([&] { return Active<TZTokensTokenCreateCongratForm>() != nullptr; }, 30s))
        << Asked();
    auto* congrat = Active<TZTokensTokenCreateCongratForm>();
    EXPECT_EQ(congrat->SymbolLabel->text().toStdString(), symbol);
    ASSERT_TRUE(RunUntil(
        [&] {
          for (const Queries::TIco& ico : Core().GetOwnedIcos())
            if (ico.Symbol == symbol) return true;
          return false;
        },
        90s))
        << Asked();
    SettleAnimations();
    ASSERT_NO_FATAL_FAILURE(Click(congrat->ContinueRectangle));
    ASSERT_TRUE(RunUntil([&] { return Active<TZTokensListForm>() == list; }, 30s)) << Asked();
  }
  // The main menu's staking block clicked: the staking list.
  TStakingListForm* OpenStakes(TNewMainMenuForm* menu) {
    Click(menu->StakingStateFrame->MainFrameRectangle);
    auto* stakes = Active<TStakingListForm>();
    EXPECT_NE(stakes, nullptr) << Asked();
    if (stakes == nullptr || HasFatalFailure()) return nullptr;
    SettleAnimations();
    return stakes;
  }
  // On the staking list, "Add new stake", `coins` QVX for a month, Add. Once
  // the stake is in a block and the list shows `coins` staked in all: true.
  bool StakeForAMonth(TStakingListForm* stakes, int coins) {
    Click(stakes->AddNewRectangle);
    auto* create = Active<TStakingCreateForm>();
    EXPECT_NE(create, nullptr) << Asked();
    if (create == nullptr || HasFatalFailure()) return false;
    EXPECT_TRUE(RunUntil([&] { return create->FRangeEnd > coins; }, kWindowWait))
        << "the balance to stake: " << create->FSymbol << " "
        << static_cast<double>(AccountState().Amount(create->FSymbol)) << " "
        << static_cast<double>(create->FStakingAmount);
    SettleAnimations();
    Type(create->AmountEdit, std::to_string(coins));
    Click(create->StakingTimeRectangle);
    SettleAnimations();
    Click(create->StakingTimeFrame->OneMonthRectangle);
    SettleAnimations();
    Click(create->AddButtonRectangle);
    if (HasFatalFailure()) return false;
    const bool back = RunUntil([&] { return Active<TStakingListForm>() == stakes; }, kWindowWait);
    EXPECT_TRUE(back) << Asked();
    const bool staked =
        back && RunUntil([&] { return !stakes->Rows().empty() && stakes->FStakingAmount == coins; }, 90s);
    EXPECT_TRUE(staked) << Asked();
    return staked;
  }
  // On `menu`, the page of `symbol` showing `amount`, swiped into view a page
  // at a time and clicked: its wallet screen, once it shows that balance.
  TWalletForm* OpenWallet(TNewMainMenuForm* menu, const std::string& symbol, long double amount) {
    TWalletPage* page = nullptr;
    EXPECT_TRUE(RunUntil(
        [&] {
          for (TWalletPage* shown : menu->WalletPages())
            if (shown->Frame->FSymbol == symbol && shown->Frame->FAmount == amount) page = shown;
          return page != nullptr;
        },
        kWindowWait))
        << "no " << symbol << " page with the balance";
    if (page == nullptr) return nullptr;
    SettleAnimations();
    TSliderFrame* slider = menu->WalletsSlider;
    for (int swipe = 0; swipe < std::ssize(slider->Pages()) && !HasFatalFailure(); ++swipe) {
      const QRect place(page->mapTo(slider, QPoint(0, 0)), page->size());
      if (slider->rect().contains(place)) break;
      const int toward = place.center().x() > slider->width() / 2 ? -1 : 1;
      DragThroughWindow(slider, toward * page->width());
    }
    Click(page);
    auto* wallet = Active<TWalletForm>();
    EXPECT_NE(wallet, nullptr) << Asked();
    if (wallet == nullptr || HasFatalFailure()) return nullptr;
    const bool shown = RunUntil([&] { return wallet->FAmount == amount; }, kWindowWait);
    EXPECT_TRUE(shown) << "the wallet's balance";
    return shown ? wallet : nullptr;
  }
  // The class of the active form, for failure messages.
  std::string ActiveFormName() const {
    return Application().ActiveForm() != nullptr ? typeid(*Application().ActiveForm()).name() : "none";
  }
  // The open question with an entry field (the administration entry's code,
  // a file's password), the newest if several.
  static TKitDialog* OpenQuestion() { return OpenKitDialog(true); }
  // The open file dialog, if any.
  static QFileDialog* OpenFileDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog != nullptr && dialog->isVisible())
        return dialog;
    return nullptr;
  }
  // `open` clicked, and the file dialog it opens answered as a user answers
  // it: `path` typed into its name field and its Save or Open button clicked.
  // The dialog runs its own loop inside the click, so the answer is given
  // from there.
  void ChooseFileThrough(QWidget* open, const std::string& path) {
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QFileDialog* dialog = OpenFileDialog();
      if (dialog == nullptr || answered) return;
      answered = true;
      poll.stop();
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
      EXPECT_NE(name, nullptr);
      EXPECT_NE(buttons, nullptr);
      if (name == nullptr || buttons == nullptr) return dialog->reject();
      name->clear();
      Type(name, path);
      QPushButton* accept = buttons->button(
          dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
      EXPECT_NE(accept, nullptr);
      if (accept == nullptr) return dialog->reject();
      // The field's suggestions come up as the folder is read, and a click
      // while they show only puts them away: the user clicks once more.
      QCompleter* completer = name->completer();
      for (int attempt = 0; attempt < 5 && dialog->isVisible(); ++attempt) {
        if (completer != nullptr && completer->popup()->isVisible())
          QTest::keyClick(completer->popup(), Qt::Key_Escape);
        Click(accept);
        RunUntil([&] { return !dialog->isVisible(); }, 1s);
      }
    });
    poll.start(50);
    ASSERT_NO_FATAL_FAILURE(Click(open));
    ASSERT_TRUE(RunUntil([&] { return answered && OpenFileDialog() == nullptr; }, kWindowWait))
        << "no file dialog";
  }
  // The main menu's header logo held past 5 s, the network's code typed into
  // the question and OK: the administration entry.
  TNetworkInitForm* OpenAdministration(TNewMainMenuForm* menu) {
    HoldThroughWindow(menu->NavigationBar->LogoPanel, 5.001);
    TKitDialog* question = OpenQuestion();
    EXPECT_NE(question, nullptr) << Asked();
    if (question == nullptr || HasFatalFailure()) return nullptr;
    SettleAnimations();
    const QPointer<TKitDialog> open = question;
    Type(question->Frame()->Field(), FCode);
    Click(question->Frame()->OkButton());
    if (HasFatalFailure()) return nullptr;
    EXPECT_TRUE(RunUntil([&] { return Active<TNetworkInitForm>() != nullptr; }, kWindowWait))
        << "the question " << (open ? "stays open" : "closed") << "; active " << ActiveFormName() << "; "
        << Asked();
    SettleAnimations();
    return Active<TNetworkInitForm>();
  }
  // The open message box or question without an entry field, the newest if several.
  static TKitDialog* OpenMessage() { return OpenKitDialog(false); }
  static TKitDialog* OpenKitDialog(bool withField) {
    const std::vector<TKitDialog*> open = OpenKitDialogs();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
      if ((*it)->isVisible() && ((*it)->Frame()->Field() != nullptr) == withField) return *it;
    return nullptr;
  }
  // A kit dialog's text.
  static std::string DialogText(const TKitDialog* dialog) {
    return dialog != nullptr ? dialog->Frame()->MessageLabel()->text().toStdString() : std::string();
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
    const std::string path = std::string(ZT_ARTIFACTS) + "/" + FWalk + "-" + std::getenv("QT_QPA_PLATFORM") +
                             "-" + screen + ".png";
    EXPECT_TRUE(form->grab().save(QString::fromStdString(path))) << path;
    std::cout << "picture: " << path << std::endl;
  }

  int FHost;
  std::string FWalk;
  std::string FCode;
};
