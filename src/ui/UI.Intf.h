#pragma once
// IUI: the one way from the node core to the screens. The core calls it on the
// main thread only; the screens implement it (a recording double in tests).
// The process-wide reference is set by the program entry before the core
// starts and cleared when the message loop has ended.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Balances.Types.h"
#include "Lib.Assert.h"

// Called when a message dialog is closed.
using TMessageOKProc = std::function<void()>;
// Called with true for OK, false for Cancel.
using TMessageOKCancelProc = std::function<void(bool ok)>;

class IUI {
 public:
  virtual ~IUI() = default;

  // Runs the message loop; afterwards clears the process-wide reference and
  // calls the core's Shutdown.
  virtual void Run() = 0;
  // Closes the main form, which ends the message loop.
  virtual void Terminate() = 0;

  // Screens: each is created once and shown.
  virtual void ShowInstall() = 0;
  virtual void ShowWelcome() = 0;
  virtual void ShowBlockchainStatus() = 0;
  virtual void ShowNetworkSelect() = 0;
  virtual void ShowRegistration() = 0;
  virtual void ShowSelectAccount() = 0;
  virtual void ShowImportPrivateKey() = 0;
  virtual void ShowMenu() = 0;
  virtual void ShowAccountAddress() = 0;
  virtual void ShowCongrats() = 0;
  virtual void ShowImportKeySuccess() = 0;
  virtual void ShowUpdate() = 0;

  // Asks the core for news and available updates.
  virtual void DoStartWork() = 0;
  // Shows the network's name and colours; `jsConfig` may be null.
  virtual void SetNetwork(const std::string& networkName, const nlohmann::json& jsConfig) = 0;

  // Waiting states. WaitLock and WaitUnlock do nothing; WaitCancel ends the
  // waiting state of the screens that show one.
  virtual void WaitLock() = 0;
  virtual void WaitUnlock() = 0;
  virtual void WaitCancel() = 0;

  // The chain status screen.
  virtual void ShowWaitingBlockchain() = 0;
  virtual void HideWaitingBlockchain() = 0;
  virtual void ShowRequestBlockchain(int64_t localMasterChainCount) = 0;
  virtual void SetWaitingAvailableDownload(bool visible) = 0;
  // `leftTime` is the estimated time still needed.
  virtual void SetWaitingReceivedBlockchain(int64_t receivedCount, int64_t totalCount,
                                            std::chrono::milliseconds leftTime) = 0;
  virtual void SetWaitingReceivedFile(int64_t receivedCount, int64_t totalCount,
                                      std::chrono::milliseconds leftTime) = 0;
  virtual void SetWaitingProcess(int64_t receivedCount, int64_t totalCount, const std::string& action) = 0;

  // Connection state.
  virtual void SetUptime(std::chrono::milliseconds uptime, bool connected) = 0;
  virtual void ShowConnected(bool active, const std::string& serverAddress) = 0;
  virtual void SetBindAddress(const std::string& localIP, const std::string& externalIP) = 0;

  // Accounts.
  virtual void SetAccount(const std::string& accountName) = 0;
  // Does nothing.
  virtual void ShowAutoLogin(const std::string& accountName) = 0;
  virtual void ShowAccount(const std::string& accountText, bool accountActive) = 0;
  virtual void DoLogout() = 0;
  virtual void DoLockScreen() = 0;
  virtual void DoUnlockScreen() = 0;
  // Does nothing.
  virtual void DoCreatedAccountAddress(const std::string& accountAddress) = 0;
  virtual void DoSetAccountAddress(const std::string& accountAddress) = 0;

  // Chain contents.
  // Does nothing.
  virtual void DoTokensChange() = 0;
  virtual void DoContractsChange() = 0;
  virtual void SetWalletBalance(const std::string& symbol, const std::string& address,
                                const std::string& amountS, long double amount) = 0;
  virtual void DoUpdateLastTransactions(const Balances::TTransactions& lastTransactions) = 0;
  // `symbols` is the stored text of the hidden wallet symbols.
  virtual void DoChangeHiddenWallets(const std::string& symbols) = 0;

  // Messages.
  virtual void ShowMessage(const std::string& message) = 0;
  // `proc` is called when the dialog is closed.
  virtual void ShowMessagePanic(const std::string& message, TMessageOKProc proc) = 0;
  // With `immediatelyOK` no dialog is shown and `proc` is called at once with true.
  virtual void ShowMessageOKCancel(const std::string& message, TMessageOKCancelProc proc,
                                   bool immediatelyOK) = 0;
  // Ends the waiting states and shows the error.
  virtual void ShowException(const std::string& message) = 0;
  virtual void ShowToastMessage(const std::string& text) = 0;
};

namespace UIDetail {
inline IUI* GUI = nullptr;
}

// Sets (or, with nullptr, clears) the process-wide reference; the screens stay
// owned by the caller.
inline void SetUI(IUI* ui) { UIDetail::GUI = ui; }
inline bool HasUI() { return UIDetail::GUI != nullptr; }
// The screens; raises EAssertionFailed when none are set.
inline IUI& UI() {
  Assert(UIDetail::GUI != nullptr, "no user interface");
  return *UIDetail::GUI;
}
