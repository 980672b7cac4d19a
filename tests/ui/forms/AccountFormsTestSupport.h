#pragma once
// What the account screen tests share: the UI core with the account
// navigation recorded, an application core that refuses as the real one
// does, and the screens made through the UI core's own registrations.

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

#include "FramesRecordingUI.h"
#include "FramesTestSupport.h"
#include "Lib.Types.h"
#include "Lib.UIText.h"
#include "Lib.Utils.h"
#include "UI.Application.h"
#include "UI.Screens.h"
#include "WindowClick.h"

class TAccountsUICore : public TRecordingUICore {
 public:
  void ShowEnterPassword() override { Calls.push_back("ShowEnterPassword"); }
  void ShowSelectAccount() override { Calls.push_back("ShowSelectAccount"); }
  void ShowExportPrivateKey() override { Calls.push_back("ShowExportPrivateKey"); }
  void ShowUnderConstruction() override { Calls.push_back("ShowUnderConstruction"); }
  void ShowFaceID() override { Calls.push_back("ShowFaceID"); }
};

// Refuses registrations, log-ins and unlocks with the real core's checks and
// texts (the real e-mail check); the password of every account is "secret".
class TAccountsCore : public TAppCoreDouble {
 public:
  std::vector<std::vector<Queries::TAccountItem>> HiddenAccountsSent;

  void DoRegistration(const std::string& email, const std::string& password, const std::string& confirmation,
                      const std::string& passPhrase) override {
    TAppCoreDouble::DoRegistration(email, password, confirmation, passPhrase);
    Require(email.find(' ') == std::string::npos, GetUIText(TUIText::AccountNameMustBeEmail));
    Require(IsValidEmail(email), GetUIText(TUIText::AccountNameMustBeEmail));
    Require(!password.empty(), GetUIText(TUIText::EmptyPassword));
    Require(password.find(' ') == std::string::npos, GetUIText(TUIText::WrongPassword));
    Require(password == confirmation, GetUIText(TUIText::DifferentPasswords));
  }
  void DoSignInto(const std::string& name, const std::string& password) override {
    TAppCoreDouble::DoSignInto(name, password);
    Require(!password.empty(), GetUIText(TUIText::EmptyPassword));
  }
  void UnlockScreen(const std::string& password) override {
    TAppCoreDouble::UnlockScreen(password);
    Require(password == "secret", GetUIText(TUIText::WrongPassword));
  }
  // The UI core's lock timer may ask once a window is first activated (its
  // background time starts at 0); no screen here locks, so it is not noted.
  void LockScreen() override {}
  void SetHiddenAccounts(const std::vector<Queries::TAccountItem>& accounts) override {
    TAppCoreDouble::SetHiddenAccounts(accounts);
    HiddenAccountsSent.push_back(accounts);
  }
};

class AccountFormsTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    // Forms are made at once only after the start forms.
    Application().CreateStartForms();
    FFormsBefore = Application().Forms();
    SetAppCore(Core);
    UI = MakeUI();
    SetUI(UI.get());
    Application().OnException = [this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& x) {
        Refusals.push_back(x.what());
      }
    };
  }
  void TearDown() override {
    // The screens of the case go with it, before the cores.
    const std::vector<TForm*> forms = Application().Forms();
    for (TForm* form : forms) {
      if (std::find(FFormsBefore.begin(), FFormsBefore.end(), form) == FFormsBefore.end()) delete form;
    }
    Application().OnException = nullptr;
    SetUI(nullptr);
    UI.reset();
    ClearScreenRegistry();
    SetAppCore(nullptr);
    FramesTest::TearDown();
  }
  // The UI core of the cases; a fixture may record more of it.
  virtual std::unique_ptr<TAccountsUICore> MakeUI() { return std::make_unique<TAccountsUICore>(); }
  // The screen the UI core made and showed last.
  template <class T>
  T* Active() {
    auto* form = dynamic_cast<T*>(Application().ActiveForm());
    EXPECT_NE(form, nullptr);
    return form;
  }
  // A click as the user makes it: at the control's place in the shown
  // window, through the application, whose exception handler notes a refusal.
  static void Tap(QWidget* control, std::optional<QPoint> at = std::nullopt) {
    ClickThroughWindow(control, at);
  }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    edit->insert(text);
  }

  std::shared_ptr<TAccountsCore> Core = std::make_shared<TAccountsCore>();
  std::unique_ptr<TAccountsUICore> UI;
  std::vector<std::string> Refusals;

 private:
  std::vector<TForm*> FFormsBefore;
};
