#pragma once
// A walk through the program's own screens: the real core on the one-machine
// network "local" in this process, made before the first start as scripts/run
// makes it and moved to the walk's loopback address, every screen the program
// registers, driven as a user drives them: a press and a release at each
// control's place in the shown window, the keys typed into the edits. It runs
// on the Xvfb fixture's display or offscreen, and keeps its pictures in the
// build folder, named after the walk and the platform.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>

#include "Accounts.Core.h"
#include "Form.AccountAuthorization.h"
#include "Form.AccountCongratulation.h"
#include "Form.AccountRegistration.h"
#include "Form.Accounts.h"
#include "Form.BlockchainStatus.h"
#include "Form.NewMainMenu.h"
#include "Form.Start.h"
#include "Form.WelcomeNew.h"
#include "Main.Screens.h"
#include "MainTestSupport.h"
#include "ScreensOnNetwork.h"
#include "WindowClick.h"

class TScreenWalkTest : public TScreensOnNetworkTest {
 protected:
  static constexpr char kPassword[] = "secret";

  // `walk` names the pictures; `address` is the network's loopback address.
  TScreenWalkTest(std::string walk, std::string address)
      : TScreensOnNetworkTest(nullptr), FWalk(std::move(walk)), FAddress(std::move(address)) {}
  void SetUp() override {
    // Chosen by its own test entries: the Xvfb fixture's display, or offscreen.
    const std::string platform =
        std::getenv("QT_QPA_PLATFORM") != nullptr ? std::getenv("QT_QPA_PLATFORM") : "";
    if (!(platform == "xcb" && std::getenv("DISPLAY") != nullptr) && platform != "offscreen")
      GTEST_SKIP() << "needs an X display (the Xvfb fixture) or the offscreen platform";
    const std::string networks = NetworksFolder();
    FCode = PrintedCode(CreateLocalNetwork(networks));
    MoveLocalNetwork(networks, FAddress);
    TScreensOnNetworkTest::SetUp();
  }
  void RegisterScreens() override { RegisterProgramScreens(); }

  // Waits until the window of `control` is shown and drawn on the display.
  static void WaitShown(QWidget* control) {
    using namespace std::chrono_literals;
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(RunUntil([&] { return control->window()->isVisible(); }, 10s)) << "the window is not shown";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(control->window()));
  }
  // A click through the window, and the events it causes handled.
  static void Click(QWidget* control, std::optional<QPoint> at = std::nullopt) {
    using namespace std::chrono_literals;
    ASSERT_NO_FATAL_FAILURE(WaitShown(control));
    ASSERT_NO_FATAL_FAILURE(ClickThroughWindow(control, at));
    RunUntil([] { return false; }, 20ms);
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
    using namespace std::chrono_literals;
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
      if (auto* item = qobject_cast<QLabel*>(status->NetworkPicker->ItemAt(i)); item->text() == "local") local = item;
    ASSERT_NE(local, nullptr) << "\"local\" is not in the network list";
    ASSERT_NO_FATAL_FAILURE(Click(local));
    // The status screen hands over to the start screen once the chain is ready.
    ASSERT_TRUE(RunUntil([&] { return Active<TStartForm>() != nullptr; }, 90s)) << Asked();
    SettleAnimations();
  }
  // Fills and sends the registration form shown; back to the accounts list.
  void Register(const std::string& email) {
    using namespace std::chrono_literals;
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
  // Logs in from the accounts list; the main menu.
  TNewMainMenuForm* LogIn(const std::string& email) {
    using namespace std::chrono_literals;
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
    EXPECT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, 10s)) << Asked();
    SettleAnimations();
    return Active<TNewMainMenuForm>();
  }
  // Lets the screen's animations end on the UI clock.
  void SettleAnimations() {
    using namespace std::chrono_literals;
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

  std::string FCode;

 private:
  std::string FWalk;
  std::string FAddress;
};
