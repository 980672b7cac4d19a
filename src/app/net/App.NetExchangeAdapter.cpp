/*
 * Connects the networking object to the rest of the application in both directions. Calls on
 * INetExchange pass straight through to the owned TNetExchange, while the events it raises are
 * routed by the handlers set in the constructor. Connection, block and update events go to the
 * core, and progress and faults go to the screens. The outcomes of single requests go to the
 * callbacks inherited from INetExchange, which the owner fills in after construction. The core and
 * the screens are looked up anew at each event, so none of these handlers keeps a reference to
 * them.
 */
#include "App.NetExchangeAdapter.h"

#include <chrono>
#include <string>

#include "App.Intf.h"
#include "Lib.ExceptionHook.h"
#include "Lib.MainLoop.h"
#include "Lib.UIText.h"
#include "Net.Exchange.h"
#include "UI.Intf.h"

namespace {

// Turns a time counted in days into milliseconds: 0.5 becomes 43200000.
constexpr double kMillisecondsPerDay = 86400000.0;

// Events that come after the core was released (at exit) are dropped.
template <typename TProc>
void WithCore(TProc proc) {
  // `proc` runs before this returns, so the callers' lambdas may capture their arguments by
  // reference.
  if (HasAppCore()) proc(AppCore());
}

template <typename TProc>
void WithUI(TProc proc) {
  if (HasUI()) proc(UI());
}

// What the user reads of a node that cannot execute requests; empty while it
// can. The failure's own text is in the node's log.
std::string ExecutionFaultText(TExecutionFault fault) {
  switch (fault) {
    case TExecutionFault::None: return {};
    case TExecutionFault::RecordUnusable: return GetUIText(TUIText::NodeRecordUnreadable);
    case TExecutionFault::RecordBehind: return GetUIText(TUIText::NodeRecordBehind);
    case TExecutionFault::ChainUnreadable: return GetUIText(TUIText::NodeChainUnreadable);
    case TExecutionFault::CommitFailing: return GetUIText(TUIText::NodeChainUnwritable);
  }
  // Reached only by a value outside the cases above; it reads as no fault.
  return {};
}

class TNetExchangeAdapter final : public INetExchange {
 public:
  // Handlers that capture `this` tie FNet to this object's address, so the adapter must stay where
  // it was built; the factory makes it on the heap.
  TNetExchangeAdapter(TBlockchain& blockchain, TContractCore& contractCore, TNetRating& netRating)
      : FNet(blockchain, contractCore, &netRating) {
    FNet.OnSetConnected = [](bool active, const std::string& connectionText) {
      WithCore([&](IAppCore& core) { core.SetConnected(active, connectionText); });
    };
    FNet.OnSetBindAddress = [](const std::string& localIP, const std::string& externalIP) {
      WithCore([&](IAppCore& core) { core.SetBindAddress(localIP, externalIP); });
    };
    FNet.OnBlocksReceived = [] { WithCore([](IAppCore& core) { core.BlocksReceived(); }); };
    // The exception pointer is captured by value, which keeps the exception alive until the queued
    // procedure has run.
    FNet.OnHandleException = [](std::exception_ptr e) {
      // The core handles failures on the main thread; a worker hands them over.
      Queue([e] {
        try {
          // Rethrowing restores the exception's real type, so that the catch clauses can tell a
          // std::exception, which the core handles, from anything else.
          std::rethrow_exception(e);
        } catch (const std::exception& x) {
          WithCore([&](IAppCore& core) { core.HandleException(x); });
        } catch (...) {
          // Called inside the catch block, while the exception is still the current one.
          HandleApplicationException();
        }
      });
    };
    FNet.OnStartUpdate = [](bool force, bool silent) {
      WithCore([&](IAppCore& core) { core.StartUpdate(force, silent); });
    };
    FNet.OnTerminate = [] { WithCore([](IAppCore& core) { core.Terminate(); }); };
    FNet.OnShowRequestBlockchain = [](int64_t masterIndex) {
      WithUI([&](IUI& ui) { ui.ShowRequestBlockchain(masterIndex); });
    };
    FNet.OnSetWaitingReceivedBlockchain = [](int64_t count, int64_t target, TDateTime remaining) {
      // The cast drops the fraction of a millisecond.
      const std::chrono::milliseconds left(static_cast<int64_t>(remaining * kMillisecondsPerDay));
      WithUI([&](IUI& ui) { ui.SetWaitingReceivedBlockchain(count, target, left); });
    };
    FNet.OnSetWaitingAvailableDownload = [](bool available) {
      WithUI([&](IUI& ui) { ui.SetWaitingAvailableDownload(available); });
    };
    // Requests sent to a server that lost the role before it delivered them
    // are not sent on to the new one: the user decides whether to send again.
    FNet.OnRequestRefused = [this](const std::string& digest, const std::string& refusal) {
      // Tested at each event, because the callback is empty until the core sets it; a refusal that
      // comes earlier is dropped.
      if (OnRequestRefused) OnRequestRefused(digest, refusal);
    };
    FNet.OnRequestsProcessed = [this](const std::vector<std::string>& digests) {
      if (OnRequestsProcessed) OnRequestsProcessed(digests);
    };
    // The second argument is left unused: the screens get only the text chosen by the kind of
    // fault, and an empty text for None.
    FNet.OnExecutionFault = [](TExecutionFault fault, const std::string&) {
      WithUI([&](IUI& ui) { ui.ShowExecutionFault(ExecutionFaultText(fault)); });
    };
    FNet.OnRequestsNotTaken = [](const std::string& reason) {
      WithUI([&](IUI& ui) { ui.ShowMessage(FormatUIText(TUIText::RequestsNotTaken, {reason})); });
    };
    FNet.OnTransactionsUnconfirmed = [this](const TData& transactions) {
      // The core gets the digests first, so its own record of these requests can be settled before
      // the user reads the message. The message gives only their number.
      if (OnRequestsUnconfirmed) OnRequestsUnconfirmed(TNetExchange::DigestsOf(transactions));
      WithUI([&](IUI& ui) {
        ui.ShowMessage(std::to_string(transactions.size()) +
                       " transactions were not confirmed: the network's server changed before they "
                       "were executed. Check the balance and send again what is missing.");
      });
    };
  }

  void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig,
                       const std::string& downloadPath) override {
    FNet.DoSwitchNetwork(networkName, jsConfig, downloadPath);
  }
  void EndImport() override { FNet.EndImport(); }
  void DoSetConnected(bool active) override { FNet.DoSetConnected(active); }
  void SetAccount(int64_t accountID) override { FNet.SetAccount(accountID); }
  void DropConnections() override { FNet.DropConnections(); }
  void SendUnconfirmedTransactions(const std::vector<TBytes>& transactions) override {
    FNet.SendUnconfirmedTransactions(transactions);
  }
  std::string GetExternalAddress() override { return FNet.GetExternalAddress(); }
  std::string GetServerAddress() override { return FNet.GetServerAddress(); }
  std::string GetNetServers() override { return FNet.GetNetServers(); }
  bool IsOnlyServer() override { return FNet.IsOnlyServer(); }
  std::string GetNetServices() override { return FNet.GetNetServices(); }
  std::string GetNetClients() override { return FNet.GetNetClients(); }
  void DoDownload() override { FNet.DoDownload(); }
  void Unzip(const std::string& dataPath) override { FNet.Unzip(dataPath); }
  std::vector<std::pair<std::string, std::string>> Stop() override { return FNet.Stop(); }
  std::vector<std::pair<std::string, std::string>> RefuseHeld(const std::string& reason) override {
    return FNet.RefuseHeld(reason);
  }

 private:
  // Destroyed before the base class's callbacks, so a handler that runs while FNet is being
  // destroyed can still test them.
  TNetExchange FNet;
};

}  // namespace

// The lambda captures nothing, so the factory may be copied and called at any time; each call
// makes a separate adapter that the caller owns.
TNetExchangeFactory NetExchangeFactory() {
  return [](TBlockchain& blockchain, TContractCore& contractCore, TNetRating& netRating) {
    return std::make_unique<TNetExchangeAdapter>(blockchain, contractCore, netRating);
  };
}
