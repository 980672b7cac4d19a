/*
 * Builds, starts and takes down the core, and follows signed requests from the action that sent
 * them to their outcome. Start creates the update service, then the others in order of dependence,
 * and goes on to the saved network or the welcome screen. While an action runs, FReport holds its
 * report; SendOwnRequest files the request's digest with it, and networking's later callbacks use
 * that digest to find and end it. These callbacks reach the core on a later turn of the main loop.
 * Shutdown stops networking and gives up the core, whose destructor releases the services in a
 * fixed order.
 */
#include "App.Core.h"

#include <utility>

#include "Accounts.Core.h"
#include "Accounts.CredentialStore.h"
#include "Balances.Core.h"
#include "Blockchain.Core.h"
#include "Lib.Assert.h"
#include "Lib.Config.h"
#include "Lib.ExceptionHook.h"
#include "Lib.Folders.h"
#include "Lib.HttpClient.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "Net.Rating.h"
#include "Queries.Core.h"
#include "Smartcontract.Core.h"
#include "Smartcontract.Executed.h"
#include "Transaction.Core.h"
#include "UI.Intf.h"

namespace {

constexpr char kNetworksFolder[] = "networks";
constexpr uint32_t kUptimeIntervalMs = 1000;

void CheckFactories(const TAppServiceFactories& f) {
  // Checked at construction, since most factories are first called in the middle of StartServices,
  // where a missing one would leave half the services built.
  Assert(f.UpdateCore && f.NetExchange && f.DEXNode && f.DEXClient && f.StockCore && f.CloudCore &&
             f.WebAccessCore && f.WebApiCore && f.StorageCore && f.ChatCore && f.ImportTokenCore &&
             f.NewsCore && f.RoyaltyTask && f.ContractsResultCore && f.NftCore && f.StakingCore &&
             f.DataWebhook && f.WalletClient,
         "every service factory must be set");
}

}  // namespace

TAppCore::TAppCore(TAppServiceFactories factories) : FFactories(std::move(factories)) {
  // The member is checked, not the parameter, which has just been moved from.
  CheckFactories(FFactories);
  // Exceptions that escape timers, queued calls and worker threads end here.
  // Those of other threads are handed to the main thread, so that a worker
  // never waits for it (it may hold the chain database's monitor). A worker
  // reads nothing of the core: it may be being released meanwhile.
  SetExceptionHook([alive = std::weak_ptr<int>(FAliveToken), this](std::exception_ptr e) {
    // The weak pointer is tested when the handler runs, not when it is queued, as the core may be
    // released in between.
    TThreadProcedure handle = [alive, this, e] {
      // Shown by the default display when the core is gone.
      if (alive.expired()) return DefaultExceptionHook(e);
      try {
        // Rethrown to get its type back: a standard exception goes to the core's own handling,
        // anything else to the default display.
        std::rethrow_exception(e);
      } catch (const std::exception& x) {
        HandleException(x);
      } catch (...) {
        DefaultExceptionHook(std::current_exception());
      }
    };
    Queue(std::move(handle));
  });
  FUptimeTimer.SetEnabled(false);
  FUptimeTimer.SetInterval(kUptimeIntervalMs);
  FUptimeTimer.OnTimer = [this] { UptimeTick(); };
  FFullCheckTimer.SetInterval(kFullCheckIntervalMs);
  FFullCheckTimer.OnTimer = [this] { FullCheckTick(); };
  // One-shot timers fire once each time they are enabled. The token run relies on this and enables
  // its timer again for each further batch.
  FRegistrationWait.Timer.SetOneShot(true);
  FRegistrationWait.Timer.SetInterval(kRegistrationTimeoutMs);
  FRegistrationWait.Timer.OnTimer = [this] { RegistrationTimedOut(); };
  FAddTokenRun.Timer.SetOneShot(true);
  FAddTokenRun.Timer.SetInterval(kAddTokenPauseMs);
  FAddTokenRun.Timer.OnTimer = [this] { SendAddTokenBatch(); };
  FNftCreation.Timer.SetOneShot(true);
  FNftCreation.Timer.SetInterval(kNftForgeTimeoutMs);
  FNftCreation.Timer.OnTimer = [this] { NftForgeTimedOut(); };
  FDataPath = TFolder::Combine(TFolder::GetDataPath(""), kNetworksFolder);
  ExplorerHost = GetSiteAddress();
  SetUILanguage(DetectLanguage());
}

TAppCore::~TAppCore() {
  // Comes first because the hook holds a pointer to this object.
  SetExceptionHook({});
  FUptimeTimer.SetEnabled(false);
  FFullCheckTimer.SetEnabled(false);
  // Ends the timed flows while the services they use still exist.
  ResetFlows();
  // The fixed order of release; empty fields are skipped by reset().
  UpdateCore.reset();
  FNetExchange.reset();
  NetRating.reset();
  StorageCore.reset();
  WebApiCore.reset();
  // The builders were given references to the chain and the queries, so they are released before
  // both.
  FSigningKey.Owners.clear();
  FSigningKey.Builder.reset();
  QueriesCore.reset();
  ContractCore.reset();
  FBlockchain.reset();
  ChatCore.reset();
  StockCore.reset();
  FAccountsCore.reset();
  BalancesCore.reset();
  ValuesStorage.reset();
  CloudCore.reset();
  ImportTokenCore.reset();
  NewsCore.reset();
  RoyaltyTask.reset();
  ContractsResultCore.reset();
  NftCore.reset();
  WebAccessCore.reset();
  FDEXNode.reset();
  DEXClient.reset();
  StakingCore.reset();
  DataWebhook.reset();
  WalletClient.reset();
  // Released last, so another program cannot open the folder while a service here may still be
  // writing to it.
  UnlockDataDirectory(FDataLock);
}

void TAppCore::Start() {
  UpdateCore = FFactories.UpdateCore();
  // Started from the downloads folder, the program only offers to install itself: no folder is
  // created, no lock is taken and no other service exists.
  if (UpdateCore->RunFromDownloads()) {
    UI().ShowInstall();
    return;
  }
  std::string savedNetwork;
  try {
    // Only the building of services is covered by this handler; StartWork is outside it, as
    // screens can show its failures.
    savedNetwork = StartServices();
  } catch (const std::exception& e) {
    if (!OnStartFailed) throw;
    return OnStartFailed(e.what());
  }
  // The name is empty when no network was saved, and then the user chooses one from the welcome
  // screen.
  if (!savedNetwork.empty()) {
    StartWork();
  } else {
    UI().ShowWelcome();
  }
}

void TAppCore::LockNetworksFolder() {
  // Before anything of a network is opened or written: a second program on
  // the same folder opens nothing.
  Require(LockDataDirectory(FDataPath, FDataLock),
          "the program already runs on this data folder\n\n" + FDataPath);
}

std::string TAppCore::StartServices() {
  // The folder has to exist before its lock can be taken.
  ForcePrivateDirectories(FDataPath);
  LockNetworksFolder();

  const std::string dataFolder = TFolder::GetDataPath("");
  // Kept beside the networks folder, not in it, so the credentials do not belong to any one
  // network.
  FCredentials = std::make_unique<TFileCredentialStore>(TFolder::Combine(dataFolder, kCredentialFileName));
  FHttpClient = std::make_unique<TCurlHttpClient>();

  // From here each service receives references to ones created above it, so moving a line up could
  // dereference an empty pointer.
  ValuesStorage = std::make_unique<TValuesStorage>();
  FBlockchain = std::make_unique<TBlockchain>();
  QueriesCore = std::make_unique<TQueriesCore>(*FBlockchain);
  FAccountsCore = std::make_unique<TAccountsCore>(*QueriesCore, *FCredentials, *FHttpClient);
  FAccountsCore->OnUpdateAccounts = [this] { UpdateAccounts(); };
  BalancesCore = std::make_unique<TBalancesCore>(*FBlockchain);
  FSigningKey.Builder = std::make_unique<TTransactionCore>(*FBlockchain, *QueriesCore);
  FSigningKey.Owners.clear();
  ContractCore = std::make_unique<TContractCore>(*FBlockchain);
  NetRating = std::make_unique<TNetRating>(*QueriesCore, *ValuesStorage);
  FNetExchange = FFactories.NetExchange(*FBlockchain, *ContractCore, *NetRating);
  // Reported while the server's batch holds the chains: handled on a later turn.
  FNetExchange->OnRequestRefused = [this](const std::string& digest, const std::string& refusal) {
    ForceQueue(WhileAlive([this, digest, refusal] { RequestRefused(digest, refusal); }));
  };
  FNetExchange->OnRequestsProcessed = [this](const std::vector<std::string>& digests) {
    // An empty ending means the requests were processed; the callback below passes a text instead,
    // since their outcome will not be known.
    ForceQueue(WhileAlive([this, digests] { RequestsEnded(digests, ""); }));
  };
  FNetExchange->OnRequestsUnconfirmed = [this](const std::vector<std::string>& digests) {
    ForceQueue(
        WhileAlive([this, digests] { RequestsEnded(digests, GetUIText(TUIText::RequestEndUnknown)); }));
  };
  FDEXNode = FFactories.DEXNode(*FBlockchain, *QueriesCore, DEXNodeAppReports());
  DEXClient = FFactories.DEXClient(DEXClientAppReports());
  StockCore = FFactories.StockCore(*ValuesStorage, *QueriesCore, StockAppReports(), StockAppQuestions());
  CloudCore = FFactories.CloudCore(*FBlockchain, *ValuesStorage, CloudAppReports(), CloudAppCalls());
  WebAccessCore = FFactories.WebAccessCore(*FBlockchain, *QueriesCore, *this);
  WebApiCore = FFactories.WebApiCore(*FBlockchain, *QueriesCore, *WebAccessCore, *this);
  StorageCore = FFactories.StorageCore(*QueriesCore, *this);
  StorageCore->OnStorageScope = [](const Queries::TStorage& storage) { UI().SetStorageScope(storage); };
  ChatCore = FFactories.ChatCore();
  ImportTokenCore = FFactories.ImportTokenCore();
  NewsCore = FFactories.NewsCore();
  RoyaltyTask = FFactories.RoyaltyTask(*FBlockchain, *QueriesCore);
  ContractsResultCore = FFactories.ContractsResultCore(*FBlockchain, *QueriesCore, *ValuesStorage);
  NftCore = FFactories.NftCore(*FBlockchain, *QueriesCore, *ValuesStorage);
  StakingCore = FFactories.StakingCore(*FBlockchain, *QueriesCore);
  DataWebhook = FFactories.DataWebhook(*FBlockchain, *ValuesStorage);
  WalletClient = FFactories.WalletClient();

  // Launched only when every other service exists, though the update service itself was created
  // first, in Start.
  UpdateCore->DoLaunch();
  return ReadSavedNetwork();
}

void TAppCore::Shutdown() {
  // Dropped first, so that nothing done while networking stops can start a step still waiting for
  // the chain.
  FAfterBlocksReceivedProc = nullptr;
  // The held batch runs here, never in a destructor; a request of it that
  // cannot run is refused to the screen or web call still waiting for it.
  if (FNetExchange != nullptr) AnswerRefused(FNetExchange->Stop());
  // Follows the refusals: ending the flows also ends the record of sent requests, through which
  // those refusals find their screens.
  ResetFlows();
  // May destroy this object: nothing may follow.
  SetAppCore(nullptr);
}

void TAppCore::Terminate() { UI().Terminate(); }

void TAppCore::UptimeTick() {
  // Switches itself off on the first tick after the connection is lost, so the
  // stopped state is reported once.
  FUptimeTimer.SetEnabled(FConnected);
  UI().SetUptime(FUptime.Elapsed(), FConnected);
}

void TAppCore::RequireLoggedIn() { Require(GetAccountID() != 0, "must logged in"); }

// Services are absent on the install screen and before they are built; that counts as logged out,
// with ID 0.
int64_t TAppCore::GetAccountID() { return FAccountsCore != nullptr ? FAccountsCore->AccountID() : 0; }

bool TAppCore::IsLocked() { return FScreenLocked; }

void TAppCore::ShowMenu() { UI().ShowMenu(); }

void TAppCore::ShowChat() { ChatCore->Show(); }

void TAppCore::GetEmpty() {}

INetExchange& TAppCore::Net() {
  // Networking is gone only after a fatal error, when the application ends.
  Require(FNetExchange != nullptr, "no connection");
  return *FNetExchange;
}

// These calls go through Net(), so each raises "no connection" once networking has been released.
void TAppCore::DropConnections() { Net().DropConnections(); }
void TAppCore::Unzip(const std::string& dataPath) { Net().Unzip(dataPath); }
void TAppCore::DoDownload() { Net().DoDownload(); }
std::string TAppCore::GetExternalAddress() { return Net().GetExternalAddress(); }
std::string TAppCore::GetServerAddress() { return Net().GetServerAddress(); }
std::string TAppCore::GetNetServers() { return Net().GetNetServers(); }
std::string TAppCore::GetNetServices() { return Net().GetNetServices(); }
std::string TAppCore::GetNetClients() { return Net().GetNetClients(); }

void TAppCore::SendRequest(const TBytes& request) {
  // Sent for a screen's action: the user's own.
  if (FReport) {
    SendOwnRequest(request);
    return;
  }
  // Without a report no digest is kept, so a later refusal of this request is not recognised as
  // the user's and is ignored.
  HandToNetworking(request);
}

void TAppCore::HandToNetworking(const TBytes& request) {
  // Handed over also while offline: networking keeps it for the server.
  Net().SendUnconfirmedTransactions({request});
  if (!FConnected && FShowDisconnected) UI().ShowToastMessage("no connection");
}

std::string TAppCore::SendOwnRequest(const TBytes& request) {
  // Taken over the request inside the signed envelope, not over the whole bytes: networking
  // reports outcomes under this digest.
  std::string digest = TExecutedRequests::DigestOf(TRequestSign::FromBytes(request).Request);
  HandToNetworking(request);
  // Recorded after the hand-over, so a send that raises leaves no entry behind. The outcome cannot
  // overtake it, as networking's callbacks are queued for a later turn.
  FSentRequests.Add(digest, FReport, GetUIText(TUIText::RequestEndUnknown));
  return digest;
}

void TAppCore::SendReported(const std::function<void()>& send,
                            std::function<void(const std::string& refusal)> ended) {
  auto report = std::make_shared<TRequestReport>(std::move(ended));
  // The action itself is the first step the report waits for.
  report->Open();
  RunReported(report, send);
}

void TAppCore::RunReported(const TRequestReportPtr& report, const std::function<void()>& step) {
  // The former report is kept and put back, so one reported step may run inside another without
  // losing the outer one.
  const TRequestReportPtr outer = std::exchange(FReport, report);
  const TDefer restore([this, &outer] { FReport = outer; });
  try {
    step();
  } catch (const std::exception& e) {
    // Closed and raised again: the waiting screen gets the reason, and the caller's own error
    // handling still runs.
    if (report) report->Close(e.what());
    throw;
  } catch (...) {
    if (report) report->Close(GetUIText(TUIText::RequestEndUnknown));
    throw;
  }
  if (report) report->Close("");
}

TRequestReportPtr TAppCore::HoldReport() {
  // Each hold needs one Close later. AfterFeeAccepted makes it on either answer, and DoPayment
  // after the answer or when no question was asked.
  FSentRequests.Hold(FReport);
  return FReport;
}

TRequestReport::TEnded TAppCore::AnswerEnd(TRequestReportPtr report) const {
  return InSession([report = std::move(report)](const std::string& refusal) {
    if (report) report->Close(refusal);
  });
}

void TAppCore::RequestRefused(const std::string& digest, const std::string& refusal) {
  // Take runs first, so the waiting report is closed even when the refusal then ends an NFT
  // creation. A digest this session did not send stops here and shows nothing.
  if (!FSentRequests.Take(digest, refusal) || NftCreationRefused(digest, refusal)) return;
  DoException(refusal);
}

void TAppCore::RequestsEnded(const std::vector<std::string>& digests, const std::string& ending) {
  // The result of Take is not needed: the reports learn the ending, and no message is shown for
  // digests that are not found.
  for (const std::string& digest : digests) FSentRequests.Take(digest, ending);
}
