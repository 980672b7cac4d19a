#pragma once
// The screens on the real core: the core made by the program's factories on a
// temporary data folder, the real UI core noting what the core asks of it,
// the screens a case registers, a manual UI clock, and the window manager's
// part: the screen active again the moment a dialog closes. The one-machine
// network is the case's to create and choose. Benchmarks use it too.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "App.Core.h"
#include "Lib.Folders.h"
#include "Lib.Log.h"
#include "Main.Factories.h"
#include "MainTestSupport.h"
#include "UI.Application.h"
#include "UI.Clock.h"
#include "UI.Core.h"

// The UI core with what the core asks of it noted; screens that are not built
// here are only noted.
class TNotingUICore : public TUICore {
 public:
  std::vector<std::string> Asked;
  bool WasAsked(const std::string& call) const {
    return std::find(Asked.begin(), Asked.end(), call) != Asked.end();
  }

  void ShowMenu() override {
    Asked.push_back("ShowMenu");
    TUICore::ShowMenu();
  }
  void ShowCongrats() override {
    Asked.push_back("ShowCongrats");
    TUICore::ShowCongrats();
  }
  void ShowWaitingBlockchain() override {
    Asked.push_back("ShowWaitingBlockchain");
    TUICore::ShowWaitingBlockchain();
  }
  void HideWaitingBlockchain() override {
    Asked.push_back("HideWaitingBlockchain");
    TUICore::HideWaitingBlockchain();
  }
  void WaitUnlock() override { Asked.push_back("WaitUnlock"); }
  void ShowException(const std::string& message) override {
    Asked.push_back("ShowException " + message);
    WaitCancel();
  }
  void ShowUnderConstruction() override { Asked.push_back("ShowUnderConstruction"); }
  // The account's last transfers as the core reported them last.
  Balances::TTransactions LastTransactions;
  void DoUpdateLastTransactions(const Balances::TTransactions& transactions) override {
    LastTransactions = transactions;
    TUICore::DoUpdateLastTransactions(transactions);
  }
  // The desktop's viewer is not started from a test.
  void ShowPreviewFile(const std::string& fileName) override {
    Asked.push_back("ShowPreviewFile " + fileName);
  }
  using TUICore::AppActivated;
  using TUICore::AppDeactivated;
};

class TScreensOnNetworkTest : public testing::Test {
 protected:
  // `platform` is Qt's platform for the case; nullptr keeps the environment's.
  explicit TScreensOnNetworkTest(const char* platform)
      : FPlatform("QT_QPA_PLATFORM", platform != nullptr ? platform : std::getenv("QT_QPA_PLATFORM")) {}

  virtual void RegisterScreens() = 0;
  // The core's services: the program's own unless a user of the fixture wraps one.
  virtual TAppServiceFactories Factories() { return ProgramFactories(TProgramSettings{}, {}); }

  void SetUp() override { StartScreens(); }
  // The program ended as closing its window ends it (the core shut down, the
  // screens and the application gone), then started again on the same data
  // folder: a new core, UI core and screens, as the next start makes them.
  void Restart() {
    Core().Shutdown();
    SetUI(nullptr);
    FUI.reset();
    ClearScreenRegistry();
    FApplication.reset();
    StartScreens();
  }
  void TearDown() override {
    // The core goes first: it closes the chain database and stops networking.
    SetAppCore(nullptr);
    SetUI(nullptr);
    FUI.reset();
    ClearScreenRegistry();
    SetUIClock(nullptr);
    FApplication.reset();
    SetLogFolder("");
  }
  TAppCore& Core() { return static_cast<TAppCore&>(AppCore()); }
  // The program's start: the application, the core and its screens.
  void StartScreens() {
    FApplication = std::make_unique<TApplication>();
    SetUIClock(&FClock);
    SetAppCore(std::make_shared<TAppCore>(Factories()));
    FUI = std::make_unique<TNotingUICore>();
    SetUI(FUI.get());
    RegisterScreens();
    // The forms-created message starts the core.
    Application().CreateStartForms();
  }
  // The networks folder of the data folder.
  static std::string NetworksFolder() { return TFolder::Combine(TFolder::GetDataPath(""), "networks"); }
  // Runs the loop until `done` holds, at most `timeout`.
  static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      QEventLoop loop;
      QTimer::singleShot(20, &loop, &QEventLoop::quit);
      loop.exec();
    }
    return true;
  }
  template <class T>
  T* Active() const {
    return dynamic_cast<T*>(Application().ActiveForm());
  }
  std::string Asked() const { return testing::PrintToString(FUI->Asked); }

  TTempDataHome FDataHome{"zt_main_screens"};
  TScopedEnv FPlatform;
  TManualUIClock FClock;
  std::unique_ptr<TApplication> FApplication;
  std::unique_ptr<TNotingUICore> FUI;
};
