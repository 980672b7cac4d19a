#pragma once
// The application's side of the cloud exchange. Every command of the core
// becomes one step of a serial queue: a step connects when needed, logs in
// (registering the account first when the service does not know it), sends one
// request and waits for its answer before the next step starts. The core is the
// client's delegate: the answers finish their steps and go to the application,
// and the service's own requests to the node are checked and answered here.
//
// The credentials live only in the two closures of the log-in and registration.
// A step that gets no answer within the step time-out fails and the connection is
// closed, since answers carry no request number and a late one would be taken
// for the next step's. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Cloud.Core.AppReports.h"
#include "Cloud.Core.Reports.h"
#include "Exchange.CloudClient.h"
#include "Exchange.Intf.h"
#include "Lib.Timer.h"

class TBlockchain;
class TValuesStorage;

inline constexpr size_t kCloudMaxQueue = 11;
inline constexpr uint32_t kCloudStepTimeoutMs = 60000;
inline constexpr uint32_t kCloudKeepAliveRecoveryMs = 10000;
// Transfers reported in one line at most; the rest go with the next report.
inline constexpr size_t kCloudMaxReportedTransfers = 1000;

inline constexpr char kCloudNotConfigured[] = "the cloud exchange service is not configured";
inline constexpr char kCloudNoAnswer[] = "no answer from the cloud exchange";
inline constexpr char kCloudTooManyRequests[] = "too many requests";
inline constexpr char kCloudForbiddenCoin[] = "forbidden coin";

struct TCloudSettings {
  // The service's host on "mainnet" and on every other network; empty: not
  // configured. A network's "cloud" "host" overrides either.
  std::string MainnetHost;
  std::string TestnetHost;
  uint32_t StepTimeoutMs = kCloudStepTimeoutMs;
};

class TCloudCore : public ICloudCore, private TCloudDelegate {
 public:
  using TProc = std::function<void()>;
  using TErrorProc = std::function<void(const TCloudResponseError&)>;
  using TInfoProc = std::function<void(const TCloudResponseInfo&)>;
  using TOfferAccountProc = std::function<void(int32_t)>;
  using TActiveOffersProc = std::function<void(const TCloudResponseOffers&)>;

  // The core's reports and calls go to `appReports` and `appCalls`, the
  // screens' reports to what `reports` returns at the time.
  TCloudCore(TBlockchain& blockchain, TValuesStorage& valuesStorage, TCloudAppReports appReports,
             TCloudAppCalls appCalls, TCloudCoreReportsTarget reports, TCloudSettings settings = {});
  ~TCloudCore() override;
  TCloudCore(const TCloudCore&) = delete;
  TCloudCore& operator=(const TCloudCore&) = delete;

  void SetNetwork(const std::string& networkName, const nlohmann::json& jsConfig) override;
  void SetAuth(const std::string& email, const std::string& password, int64_t accountID) override;
  void SetKeepAlive(bool keepAlive, int32_t recoveryIntervalMs) override;
  void BlocksReceived() override;
  // Queues a report of the chain's new transfers when connected and none waits.
  void SendNotifyTransactions();

  void SendRequestLogin();
  void SendRequestRatio() override;
  void SendRequestBalance(const std::string& symbol) override;
  void SendRequestBalances() override;
  void SendRequestCommission() override;
  void SendRequestTransfer(const std::string& symbol, const std::string& address, long double amount,
                           long double commission, int32_t confirms, TRequestEnded ended) override;
  void SendRequestForging(int64_t owner, const std::string& tokenSymbol, const std::string& symbol,
                          long double buyAmount, long double payAmount, long double ratio,
                          long double commission1, long double commission2) override;
  void SendRequestRefund(int64_t owner, const std::string& tokenSymbol, const std::string& symbol,
                         long double buyAmount, long double payAmount, long double ratio,
                         long double commission1, long double commission2) override;
  void SendRequestExchange(const std::string& symbol, long double amount, long double commission) override;
  void SendRequestExchangeBack(const std::string& symbol, long double amount,
                               long double commission) override;
  void SendRequestCreateOffer(int32_t direction, const std::string& symbol1, const std::string& symbol2,
                              long double amount, long double ratio, TDateTime endDate,
                              TRequestEnded ended) override;
  void SendRequestOffers(const std::string& symbol1, const std::string& symbol2) override;
  void SendRequestKillOffers(const std::vector<int64_t>& offers, TRequestEnded ended) override;
  void SendRequestActiveOffer() override;
  void SendRequestClosedOffer(TDateTime beginDate, TDateTime endDate) override;
  void SendRequestHistoryOffer(TDateTime beginDate, TDateTime endDate) override;
  void SendRequestPairsSummary() override;
  void SendRequestCandles(const std::string& symbol1, const std::string& symbol2, TDateTime beginDate,
                          int32_t intervalType) override;
  void SendRequestSetNotifications(bool enabled) override;
  void SendRequestTradingHistory(const std::string& symbol1, const std::string& symbol2,
                                 int32_t count) override;

  bool Workloaded() const { return FClient.Workload; }
  bool Ready() const { return FClient.Ready(); }
  void Cancel() override;
  // Cancels the queue and connects without a request.
  void Connect();
  void Disconnect();
  void Unauthorized();

  bool ShowEventMessages = false;

  // The state a caller may look at.
  const std::string& CloudHost() const { return FCloudHost; }
  bool Configured() const override { return !FCloudHost.empty(); }
  uint16_t CloudPort() const { return FCloudPort; }
  size_t QueueLength() const { return FQueue.size(); }
  int64_t OfferAccount() const { return FOfferAccount; }
  bool ClientKeepAlive() const { return FClient.KeepAlive; }
  bool WaitNotifyTransactions() const { return FWaitNotifyTransactions; }
  void SetStepTimeout(uint32_t milliseconds) { FStepTimer.SetInterval(milliseconds); }

 private:
  // Calls a procedure slot through a copy, since the call may replace the slot.
  template <typename F, typename... A>
  static void Run(const F& slot, A&&... args) {
    if (!slot) return;
    const F proc = slot;
    proc(std::forward<A>(args)...);
  }
  // One report to the screens; nothing while there are none.
  template <typename M, typename... A>
  void Report(M method, A&&... args) {
    if (ICloudCoreReports* reports = FReports ? FReports() : nullptr)
      (reports->*method)(std::forward<A>(args)...);
  }
  void AddToQueue(const std::string& label, TProc step);
  void NextRequest();
  void DropRequest();
  void FailRequest(const std::string& text);
  // Tells who waits for the step under way how it ended, once.
  void EndStep(const std::string& refusal);
  void RunRequest();
  void RunFront();
  // What a request step does: its log line, whether the screens wait, the text
  // it refuses with (empty: none), its send action and the continuation slots
  // it sets before the request runs.
  struct TStep {
    std::string Log;
    bool Wait = true;
    std::string Refusal;
    TProc Begin = {};
    TProc Slots = {};
  };
  void Execute(TStep step);
  // `proc`, with an exception ending the step in progress.
  void Guarded(const TProc& proc);
  void ReadCloudConfig(const nlohmann::json& jsConfig);
  void DisconnectClient();
  void DoStepTimeout();
  void DoNotifyTransactions();
  void ReportTransfers();
  void ReportError(const TCloudResponseError& error);
  // Finishes a step: the wait ends around the application's call.
  void Finish(const TProc& report);
  // The balance continuation: the coin's balance goes to the application.
  void FinishBalance(const TCloudResponseInfo& info, const std::string& symbol);

  void OnEvent(TCloudEvent event, const std::string& text) override;
  void OnInit(const TCloudResponseInit& init) override;
  void OnError(const TCloudResponseError& error) override;
  void OnRegistration(const TCloudResponseRegistration& registration) override;
  void OnLogin(const TCloudResponseLogin& login) override;
  void OnAddresses(const TCloudResponseGetAddresses& addresses) override;
  void OnCreateAddress(const TCloudResponseCreateAddress& address) override;
  void OnTransactions(const TCloudResponseTransactions& transactions) override;
  void OnAddress(const TCloudResponseCurrentAddresses& address) override;
  void OnInfo(const TCloudResponseInfo& info) override;
  void OnInfos(const TCloudResponseInfos& infos) override;
  void OnSendTo(const TCloudResponseSendTo& sendTo) override;
  void OnRatio(const TCloudResponseRatio& ratio) override;
  void OnCommission(const TCloudResponseCommission& commission) override;
  void OnRequestForging(const TCloudRequestForging& forging) override;
  void OnForging(const TCloudResponseForging& forging) override;
  void OnRefund(const TCloudResponseForging& refund) override;
  void OnRequestAccountBalance(const TCloudRequestAccountBalance& accountBalance) override;
  void OnCreateOffer(const TCloudResponseCreateOffer& offer) override;
  void OnOffers(const TCloudResponseOffers& offers) override;
  void OnOfferAccount(const TCloudResponseOfferAccount& account) override;
  void OnRequestTransfer(const TCloudRequestTransfer& transfer) override;
  void OnRequestExchange(const TCloudRequestExchange& exchange) override;
  void OnRequestExchangeBack(const TCloudRequestExchangeBack& exchange) override;
  void OnKillOffers(const TCloudResponseKillOffers& offers) override;
  void OnActiveOffers(const TCloudResponseOffers& offers) override;
  void OnClosedOffers(const TCloudResponseOffers& offers) override;
  void OnHistoryOffers(const TCloudResponseOffers& offers) override;
  void OnPairsSummary(const TCloudResponsePairs& pairs) override;
  void OnSetNotifications(const TCloudResponseNotifications& notifications) override;
  void OnNotifyEvent(const TCloudResponseNotifyEvent& notifyEvent) override;
  void OnCandles(const TCloudResponseCandles& candles) override;
  void OnTradingHistory(const TCloudResponseTrades& trades) override;
  void OnChangeBalance(const TCloudResponseInfo& info) override;

  TCloudSettings FSettings;
  TCloudAppReports FAppReports;
  TCloudAppCalls FAppCalls;
  TCloudCoreReportsTarget FReports;
  std::string FCloudHost;
  uint16_t FCloudPort = kCloudDefaultPort;
  bool FKeepAlive = false;
  bool FExternalKeepAlive = false;
  std::vector<TProc> FQueue;
  TBlockchain& FBlockchain;
  TValuesStorage& FValuesStorage;
  TCloudClient FClient;
  int64_t FOfferAccount = 0;
  bool FNotifyTransactions = false;
  int64_t FTransferChainIndex = 0;
  bool FWaitNotifyTransactions = false;
  // The connection the last "connected" event announced is still ours to lose:
  // cleared when we close it ourselves, so its late close drops no step.
  bool FConnectionOpen = false;
  TProc DoRegistrationProc;
  TProc DoLoginProc;
  TProc DoConnectProc;
  TProc DoBeginProc;
  TErrorProc DoErrorProcDefault;
  TErrorProc DoErrorProc;
  TInfoProc DoInfoProc;
  TProc DoCreateAddressProc;
  TProc DoSendToProc;
  // Who waits for the end of the step under way (a withdrawal's screen).
  TRequestEnded FStepEnded;
  TProc DoRefundToProc;
  TOfferAccountProc DoOfferAccountProc;
  TProc DoCreateOfferProc;
  TActiveOffersProc DoActiveOffersProc;
  TTimer FStepTimer;
};

// The application core's factory of the real service, reporting to `reports`.
std::function<std::unique_ptr<ICloudCore>(TBlockchain&, TValuesStorage&, TCloudAppReports, TCloudAppCalls)>
CloudCoreFactory(TCloudSettings settings, TCloudCoreReportsTarget reports);
