#pragma once
// Moves the QVX balance of the user's web account onto the node account: log-in
// to the web account (with a second factor when it has one), its balances, and
// the import request, which proves ownership of the node account with the
// account's signature of its own ID (the service's protocol). Log-in and
// balances block the calling thread for at most the time-out; the import runs
// on a worker and reports on the main thread. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Accounts.EmailCheck.h"
#include "ImportToken.Types.h"
#include "Lib.OperationQueue.h"
#include "Services.Intf.h"

class IAppCore;

// The web site and API key of the e-mail check, and the authorities to trust
// instead of the system's (empty: the system's).
struct TImportTokenSettings {
  TWebAccountSettings WebAccount;
  std::string CAFile;
};

// The wizard's steps on the screens; each may be empty.
struct TImportTokenReports {
  std::function<void()> ShowImportQVX2fa;
  std::function<void()> ShowImportQVX3;
  std::function<void()> ShowImportQVX5;
};

constexpr long kImportTimeoutSeconds = 30;

class TImportTokenCore : public IImportTokenCore {
 public:
  // `core` must outlive the service.
  TImportTokenCore(TImportTokenSettings settings, IAppCore& core, TImportTokenReports reports);
  // Stops a running import and waits for its thread; its result is dropped.
  ~TImportTokenCore() override;

  // The endpoints of `networkName` on the web site, each replaced by the
  // configuration's "import" member of the same name when present.
  void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig) override;
  // Logs in; success shows the balances step, "is_2fa" the second-factor step.
  // Other answers raise the service's message (or error).
  void Auth(const std::string& identity, const std::string& password, const std::string& code) override;
  // Logs in again with the identity and password of the log-in that asked for
  // a code; an empty code raises "empty code" and sends nothing.
  void Auth2fa(const std::string& code) override;
  TImportTokenBalance GetBalance() override;
  // Signs the account's ID and posts the import on a worker; returns at once.
  // Raises while an import runs.
  void StartImport() override;

  const std::string& AuthPath() const { return FAuthPath; }
  const std::string& BalancePath() const { return FBalancePath; }
  const std::string& ImportPath() const { return FImportPath; }
  bool ImportRunning() const { return FImport->RunningCount() > 0; }

 private:
  TCurlHttpClient Client() const;

  TImportTokenSettings FSettings;
  IAppCore& FCore;
  TImportTokenReports FReports;
  std::string FAuthPath, FBalancePath, FImportPath;
  std::string FTokenKey, FAuthEmail, FAuthPassword;
  // Last: destroyed first, so that the import never outlives what it reads.
  std::unique_ptr<TOperationQueue> FImport;
};

// The readers of the service's replies, for the fuzz target: a log-in reply
// gives its token ("" when the service asks for a second factor) or raises the
// service's refusal; a balance reply its three balances; an import reply
// raises unless it tells success.
std::string ReadLoginReply(const std::string& body);
TImportTokenBalance ReadBalanceReply(const std::string& body);
void ReadImportReply(const std::string& body);
