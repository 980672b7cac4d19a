#pragma once
// IAppCore: the one way from the screens, the web API and the services to the
// application core. Every method runs on the main thread unless it says
// otherwise. The process-wide reference holds the core; clearing it (Shutdown)
// releases the core.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "Lib.Assert.h"
#include "Lib.Stream.h"

class IAppCore {
 public:
  virtual ~IAppCore() = default;

  // Creates the services and starts the node; called once when the screens exist.
  virtual void Start() = 0;
  // Called after the message loop has ended: releases the waiting procedures
  // without running them and clears the process-wide reference, which may
  // destroy the core; the caller must not use the object afterwards.
  virtual void Shutdown() = 0;
  // The reaction to a corrupted chain database: networking stops, and the user
  // may delete the chain before the application ends.
  virtual void DoCorrupted(const std::string& text) = 0;
  // Logs `e` and shows it, or ends the application for a fatal panic.
  virtual void HandleException(const std::exception& e) = 0;
  // Shows an error text. Callable from any thread; waits until it is shown,
  // except on a thread that holds the chain database's monitor.
  virtual void DoException(const std::string& text) = 0;
  // Switches every service to the network `name`.
  virtual void DoSwitchNetwork(const std::string& name) = 0;
  // Restores the saved network or asks for one.
  virtual void StartWork() = 0;
  // A confirmation dialog closed with the user's answer to the question `code`.
  virtual void ConfirmResult(bool confirmed, int32_t code) = 0;
  virtual void Logout() = 0;
  // Makes `name` the current account (empty: none) and moves every service to it.
  virtual void SetAccount(const std::string& name) = 0;
  virtual void UpdateWallets() = 0;
  virtual void OpenTokenSite(const std::string& symbol, long double amount) = 0;
  // Logs the account `name` (an e-mail) in once the chain is ready.
  virtual void DoSignInto(const std::string& name, const std::string& password) = 0;
  virtual void UpdateBalances() = 0;
  virtual void UpdatePayments() = 0;
  virtual void StartUpdate(bool force, bool silent) = 0;

  // Networking's reports and the snapshot download.
  virtual void DropConnections() = 0;
  // A batch of received blocks was appended to the chains.
  virtual void BlocksReceived() = 0;
  virtual void Unzip(const std::string& dataPath) = 0;
  virtual void DoDownload() = 0;
  virtual void SetConnected(bool connected, const std::string& serverAddress) = 0;
  // Switches the node's networking on or off.
  virtual void DoSetConnected(bool connected) = 0;
  virtual void SetBindAddress(const std::string& localIP, const std::string& externalIP) = 0;

  virtual void SelectOtherNetwork() = 0;
  // Ends the application through the screens.
  virtual void Terminate() = 0;
  virtual void Noop() = 0;
  // The block-explorer address of the current network followed by `path`;
  // empty on a network without an explorer.
  virtual std::string GetExplorerURL(const std::string& path) = 0;
  // The network names offered to the user.
  virtual std::vector<std::string> GetNetworks() = 0;
  virtual bool IsConnected() = 0;

  // Hands one signed request to networking for the current server.
  virtual void SendRequest(const TBytes& request) = 0;
};

namespace AppCoreDetail {
inline std::shared_ptr<IAppCore> GAppCore;
}

// Sets (or, with nullptr, clears) the process-wide reference.
inline void SetAppCore(std::shared_ptr<IAppCore> appCore) {
  AppCoreDetail::GAppCore = std::move(appCore);
}
inline bool HasAppCore() { return AppCoreDetail::GAppCore != nullptr; }
// The core; raises EAssertionFailed when none is set.
inline IAppCore& AppCore() {
  Assert(AppCoreDetail::GAppCore != nullptr, "no application core");
  return *AppCoreDetail::GAppCore;
}
