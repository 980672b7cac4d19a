#pragma once
// Moves the QVX balance of the user's web account onto the node account: log-in
// to the web account (with a second factor when it has one), its balances, and
// the import request, which proves ownership of the node account with the
// account's signature of its own ID (the service's protocol). Every request
// runs on a worker, one at a time, and reports on the main thread, so that the
// web account is never waited for there. Main thread only.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Accounts.EmailCheck.h"
#include "ImportToken.Reports.h"
#include "ImportToken.Types.h"
#include "Services.Intf.h"
#include "Services.OperationQueue.h"

class IAppCore;

// The web site and API key of the e-mail check, and the authorities to trust
// instead of the system's (empty: the system's).
struct TImportTokenSettings {
  TWebAccountSettings WebAccount;
  std::string CAFile;
};

constexpr long kImportTimeoutSeconds = 30;

class TImportTokenCore : public IImportTokenCore {
 public:
  // `core` must outlive the service.
  TImportTokenCore(TImportTokenSettings settings, IAppCore& core, TImportTokenReports reports);
  // Stops a running request and waits for its thread; its result is dropped.
  ~TImportTokenCore() override;

  // The endpoints of `networkName` on the web site, each replaced by the
  // configuration's "import" member of the same name when present.
  void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig) override;
  // Posts the log-in on a worker and returns at once; raises while another
  // request runs. On the main thread later: success reads the balances (still
  // on the worker) and then shows the balances step, "is_2fa" shows the
  // second-factor step, and any other answer goes to the core's exception
  // handler with the service's message (or error).
  void Auth(const std::string& identity, const std::string& password, const std::string& code) override;
  // Logs in again with the identity and password of the log-in that asked for
  // a code; an empty code raises "empty code" and sends nothing, and so does
  // a call with no log-in of this session before it.
  void Auth2fa(const std::string& code) override;
  // The balances read after the last successful log-in; raises what made that
  // read fail. Sends nothing.
  TImportTokenBalance GetBalance() override;
  // Signs the account's ID and posts the import on a worker; returns at once.
  // Raises while a request runs.
  void StartImport() override;
  // Cancels the request under way (its answer is dropped) and forgets the
  // token, identity, password and balances.
  void EndSession() override;

  const std::string& AuthPath() const { return FAuthPath; }
  const std::string& BalancePath() const { return FBalancePath; }
  const std::string& ImportPath() const { return FImportPath; }
  bool RequestRunning() const { return FRequests->RunningCount() > 0; }

 private:
  TCurlHttpClient Client() const;
  // Runs `report` on the main thread with its failure handed to the core.
  void Report(const std::function<void()>& report);
  void HandleFailure(const std::exception_ptr& failure);

  TImportTokenSettings FSettings;
  IAppCore& FCore;
  TImportTokenReports FReports;
  std::string FAuthPath, FBalancePath, FImportPath;
  std::string FTokenKey, FAuthEmail, FAuthPassword;
  TImportTokenBalance FBalance{};
  std::exception_ptr FBalanceFailure;
  // Counts the sessions ended: an answer is taken only in the session that asked.
  uint64_t FSession = 0;
  // Last: destroyed first, so that no request outlives what it reads.
  std::unique_ptr<TOperationQueue> FRequests;
};

// The readers of the service's replies, for the fuzz target: a log-in reply
// gives its token ("" when the service asks for a second factor) or raises the
// service's refusal; a balance reply its three balances; an import reply
// raises unless it tells success.
std::string ReadLoginReply(const std::string& body);
TImportTokenBalance ReadBalanceReply(const std::string& body);
void ReadImportReply(const std::string& body);
