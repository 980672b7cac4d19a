#pragma once
// The UI core with the navigation calls the kit makes recorded instead of
// performed, for the bars and the welcome pages.

#include <memory>
#include <string>
#include <vector>

#include "AppCoreDouble.h"
#include "UI.Application.h"
#include "UI.Core.h"

class TRecordingUICore : public TUICore {
 public:
  std::vector<std::string> Calls;
  void ShowMessage(const std::string& message) override { Calls.push_back("ShowMessage " + message); }
  void Backward() override { Calls.push_back("Backward"); }
  void Cancel() override { Calls.push_back("Cancel"); }
  void ShowMenu() override { Calls.push_back("ShowMenu"); }
  void ShowListWallet() override { Calls.push_back("ShowListWallet"); }
  void ShowForging() override { Calls.push_back("ShowForging"); }
  void ShowProducts() override { Calls.push_back("ShowProducts"); }
  void ShowNode() override { Calls.push_back("ShowNode"); }
  void ShowQuickAccess() override { Calls.push_back("ShowQuickAccess"); }
  void ShowStart() override { Calls.push_back("ShowStart"); }
  void ShowFileExplorer() override { Calls.push_back("ShowFileExplorer"); }
};

// Installs the recording core (and an application core double) for a case.
struct TRecordingUIScope {
  TRecordingUIScope() {
    SetAppCore(Core);
    UI = std::make_unique<TRecordingUICore>();
    SetUI(UI.get());
  }
  ~TRecordingUIScope() {
    SetUI(nullptr);
    UI.reset();
    SetAppCore(nullptr);
  }
  std::shared_ptr<TAppCoreDouble> Core = std::make_shared<TAppCoreDouble>();
  std::unique_ptr<TRecordingUICore> UI;
};

// Takes the exceptions that reach the application's handler (the core's
// exception handling) for a case.
struct TCaughtExceptions {
  TCaughtExceptions() {
    Application().OnException = [this](std::exception_ptr e) { Caught.push_back(e); };
  }
  ~TCaughtExceptions() { Application().OnException = nullptr; }
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    for (const std::exception_ptr& e : Caught) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& x) {
        messages.push_back(x.what());
      }
    }
    return messages;
  }
  std::vector<std::exception_ptr> Caught;
};
