#pragma once
// The bench of the native-coin import screens: the wallet bench's core
// (amounts, rates), the real UI core with its own navigation (Back and Cancel
// noted and carried out), every built screen (the wallets and wallet screens
// start the wizard here), and a refusal of a call noted as the application's
// exception handler gets it.

#include <QCheckBox>
#include <exception>

#include "Form.ImportQVX.h"
#include "Form.ImportQVX2.h"
#include "Form.ImportQVX2fa.h"
#include "Form.ImportQVX3.h"
#include "Form.ImportQVX4.h"
#include "Form.ImportQVX5.h"
#include "UI.Application.h"
#include "UI.BuiltScreens.h"
#include "WalletTestSupport.h"

class TImportQVXUICore : public TWalletUICore {
 public:
  void Backward() override {
    Calls.push_back("Backward");
    TUICore::Backward();
  }
  void Cancel() override {
    Calls.push_back("Cancel");
    TUICore::Cancel();
  }
  void ShowUnderConstruction() override { Calls.push_back("ShowUnderConstruction"); }
};

// Public, so that the cases' tables can reach the screens through it.
class ImportQVXTest : public FramesTest {
 public:
  void SetUp() override {
    FramesTest::SetUp();
    SetAppCore(Core);
    UI = std::make_unique<TImportQVXUICore>();
    SetUI(UI.get());
    RegisterBuiltScreens();
    Application().CreateStartForms();
    Application().OnException = [this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& x) {
        Refusals.push_back(x.what());
      }
    };
  }
  void TearDown() override {
    Application().OnException = nullptr;
    // Released screens are freed from the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UI.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetUI(nullptr);
    ClearScreenRegistry();
    SetAppCore(nullptr);
    FramesTest::TearDown();
  }
  template <class T>
  T* Screen() const {
    return dynamic_cast<T*>(UI->ScreenForm(T::Slot));
  }
  TForm* ActiveForm() const { return Application().ActiveForm(); }
  // The wizard started from the wallets screen, on its first screen.
  TImportQVXForm* StartWizard() {
    UI->TUICore::ShowListWallet();
    UI->TUICore::ShowImportQVX();
    return Screen<TImportQVXForm>();
  }
  // A left click at the middle of `control`, at its place in the shown window.
  static void Tap(QWidget* control) { ClickThroughWindow(control); }
  static void Tick(QCheckBox* box, bool ticked) {
    if (box->isChecked() != ticked) ClickThroughWindow(box, CheckBoxSquare(box));
  }

  std::shared_ptr<TWalletCore> Core = std::make_shared<TWalletCore>();
  std::unique_ptr<TImportQVXUICore> UI;
  std::vector<std::string> Refusals;
};
