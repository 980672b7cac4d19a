/*
 * Runs the node's cloud requests one at a time from a queue, of which only the front step is in
 * flight. Execute fills the callback slots, and RunRequest connects, logs in or sends, whichever
 * the session still needs; the service's answers then run the slots. A step has to end exactly
 * once, by NextRequest or by Finish, DropRequest, FailRequest or ReportError, which call it,
 * because that erases the step and starts the next. A one-shot timer ends steps left unanswered.
 * Reports of new transfers use the same queue but wait for no answer.
 */
#include "Cloud.Core.h"

#include <exception>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"
#include "Exchange.CloudLog.h"
#include "Exchange.CloudUtils.h"
#include "Exchange.Records.h"
#include "Lib.Report.h"

namespace {

constexpr char kMainnet[] = "mainnet";
// Error codes are compared as text. This one makes the default error handler register the account
// and carry on with the step.
constexpr char kCodeUnknownAccount[] = "816";
// Handled by the balance step alone, which creates an address and asks again.
constexpr char kCodeNoAddress[] = "780";

// Text for the log lines; the client itself is given the unrounded number.
std::string Amount(long double value) { return CloudAmountToStr(value, 10); }
// An empty result marks a coin the service does not handle, and the steps turn it into the refusal
// kCloudForbiddenCoin.
std::string Port(const std::string& symbol) { return CloudSymbolToPort(symbol, ""); }
int32_t SymbolID(const std::string& symbol) { return CloudSymbolToID(symbol, 0); }

// A request's end, told once: by its step, or, when the queue drops the step
// before it ran, as unanswered.
class TRequestEnd {
 public:
  explicit TRequestEnd(ICloudCore::TRequestEnded ended) : FEnded(std::move(ended)) {}
  // A copy would tell the same end a second time. The steps share one object through a shared_ptr,
  // because the steps themselves get copied, as in Guarded.
  TRequestEnd(const TRequestEnd&) = delete;
  TRequestEnd& operator=(const TRequestEnd&) = delete;
  // Runs when the last copy of a step is gone, for instance when Cancel clears the queue. An
  // exception leaving a destructor would end the program, so it is logged here.
  ~TRequestEnd() {
    try {
      Tell(kCloudNoAnswer);
    } catch (const std::exception& e) {
      CloudLog(std::string("a dropped request's end failed: ") + e.what());
    }
  }
  void Tell(const std::string& refusal) {
    // The callback is taken out before it is called, so a second Tell, the destructor or a call
    // made from within the callback finds nothing and does nothing.
    if (ICloudCore::TRequestEnded ended = std::exchange(FEnded, nullptr)) ended(refusal);
  }

 private:
  ICloudCore::TRequestEnded FEnded;
};

// A configuration member with the current value as default: a missing key, JSON
// null or another type keeps it.
template <typename T>
void ReadMember(const nlohmann::json& section, const char* name, T& value) {
  const auto member = section.find(name);
  if (member == section.end()) return;
  // T is either bool or std::string. Nothing is converted: the text "true" for a boolean member
  // leaves the current value in place.
  if constexpr (std::is_same_v<T, bool>) {
    if (member->is_boolean()) value = member->get<bool>();
  } else {
    if (member->is_string()) value = member->get<std::string>();
  }
}

}  // namespace

TCloudCore::TCloudCore(TBlockchain& blockchain, TValuesStorage& valuesStorage, TCloudAppReports appReports,
                       TCloudAppCalls appCalls, TCloudCoreReportsTarget reports, TCloudSettings settings)
    : FSettings(std::move(settings)),
      FAppReports(std::move(appReports)),
      FAppCalls(std::move(appCalls)),
      FReports(std::move(reports)),
      FBlockchain(blockchain),
      FValuesStorage(valuesStorage) {
  FClient.SetDelegate(this);
  // Registration does not end the step: OnRegistration logs in, and OnLogin then sends the request
  // that was waiting. Other errors are reported and end it.
  DoErrorProcDefault = [this](const TCloudResponseError& error) {
    if (error.Code == kCodeUnknownAccount) return Run(DoRegistrationProc);
    ReportError(error);
  };
  FStepTimer.OnTimer = [this] { DoStepTimeout(); };
  // The timer fires once per start; RunFront and the request event start it anew.
  FStepTimer.SetOneShot(true);
  FStepTimer.SetInterval(FSettings.StepTimeoutMs);
  // Has to follow the assignment of DoErrorProcDefault, which SetAuth copies into DoErrorProc.
  SetAuth("", "", 0);
}

// The client is a member and is destroyed after this body, so it must lose its pointer to this
// object first and raise no more events on it.
TCloudCore::~TCloudCore() { FClient.SetDelegate(nullptr); }

// Configuration and session.

void TCloudCore::SetNetwork(const std::string& networkName, const nlohmann::json& jsConfig) {
  // Any name other than "mainnet" selects the test host. These are defaults, which ReadCloudConfig
  // may replace further down.
  FCloudHost = networkName == kMainnet ? FSettings.MainnetHost : FSettings.TestnetHost;
  FCloudPort = kCloudDefaultPort;
  FKeepAlive = false;
  FExternalKeepAlive = false;
  FNotifyTransactions = false;
  try {
    // Reporting starts at the present end of the chain. With 120 transfers stored, the first one
    // reported is index 120, and the older ones are left out.
    FTransferChainIndex = FBlockchain.TransferChain()->Count();
  } catch (const std::exception& e) {
    CloudLog(std::string("no transfer chain: ") + e.what());
    FTransferChainIndex = 0;
  }
  // Zero means not known yet: the next offer asks the service for the account again.
  FOfferAccount = 0;
  ReadCloudConfig(jsConfig);
  FClient.SetEndPoint(FCloudHost, FCloudPort);
  SetAuth("", "", 0);
  // The running step's caller is told first; the steps still waiting tell theirs when clearing the
  // queue destroys them.
  EndStep(kCloudNoAnswer);
  FQueue.clear();
  FWaitNotifyTransactions = false;
  DoBeginProc = nullptr;
  FStepTimer.SetEnabled(false);
}

void TCloudCore::ReadCloudConfig(const nlohmann::json& jsConfig) {
  // With no object to read, the defaults set by SetNetwork stay as they are.
  if (!jsConfig.is_object()) return;
  const auto cloud = jsConfig.find("cloud");
  if (cloud == jsConfig.end() || !cloud->is_object()) return;
  ReadMember(*cloud, "host", FCloudHost);
  const auto port = cloud->find("port");
  // A port written as text or with a fraction is ignored. An integer such as 70000 is logged and
  // refused below, and the default port stays.
  if (port != cloud->end() && port->is_number_integer()) {
    const int64_t value = port->get<int64_t>();
    // A port that does not fit is refused rather than cut to another one.
    if (value > 0 && value <= UINT16_MAX)
      FCloudPort = uint16_t(value);
    else
      CloudLog("cloud port out of range: " + std::to_string(value));
  }
  ReadMember(*cloud, "keepalive", FKeepAlive);
  ReadMember(*cloud, "notify_transactions", FNotifyTransactions);
}

void TCloudCore::SetAuth(const std::string& email, const std::string& password, int64_t accountID) {
  // The open session belongs to the former credentials. Dropping it makes the next step connect
  // and log in again.
  FClient.Unauthorized();
  DisconnectClient();
  DoConnectProc = DoLoginProc;
  DoErrorProc = DoErrorProcDefault;
  // The credentials are captured by value, as the lambdas outlive the parameters. They are kept
  // until the next SetAuth and serve each later login or registration.
  DoRegistrationProc = [this, email, password, accountID] {
    FClient.SendRequestRegistration(email, password, accountID);
  };
  DoLoginProc = [this, email, password] { FClient.SendRequestLogin(email, password); };
}

void TCloudCore::SetKeepAlive(bool keepAlive, int32_t recoveryIntervalMs) {
  FExternalKeepAlive = keepAlive;
  // Either source is enough: the configuration or the application. Switching the application's
  // wish off does not override a configured keep-alive.
  FClient.KeepAlive = FKeepAlive || FExternalKeepAlive;
  // Zero and negative intervals select the default, which also keeps the cast to unsigned from
  // making a huge interval of them.
  FClient.SetRecoveryInterval(recoveryIntervalMs > 0 ? uint32_t(recoveryIntervalMs)
                                                     : kCloudKeepAliveRecoveryMs);
  // A queued login opens the connection right away instead of at the first real request.
  if (FClient.KeepAlive) SendRequestLogin();
}

void TCloudCore::DisconnectClient() {
  // Cleared before the close, so that OnEvent sees a requested disconnect and leaves the queue
  // alone.
  FConnectionOpen = false;
  FClient.Disconnect();
}

void TCloudCore::Cancel() {
  // The step in flight has its callback in FStepEnded and is told here; the waiting ones are told
  // as the queue is cleared.
  EndStep(kCloudNoAnswer);
  FQueue.clear();
  // A report that waited in the queue is gone: the next blocks queue a new one.
  FWaitNotifyTransactions = false;
  // Without this, a login answer arriving late would still send the cancelled request.
  DoBeginProc = nullptr;
  FStepTimer.SetEnabled(false);
  FClient.Cancel();
}

void TCloudCore::Connect() {
  Cancel();
  // OnInit then does nothing, so the connection opens without a login. The next Execute puts the
  // login back.
  DoConnectProc = [] {};
  FClient.Connect();
}

void TCloudCore::Disconnect() {
  Report(&ICloudCoreReports::ShowMessage, "Disconnected");
  // Closes the connection but keeps the queued steps; Cancel is what empties the queue.
  DisconnectClient();
}

void TCloudCore::Unauthorized() {
  Report(&ICloudCoreReports::ShowMessage, "Unauthorized");
  FClient.Unauthorized();
}

// The queue.

void TCloudCore::AddToQueue(const std::string& label, TProc step) {
  // The connection is held while there is work. NextRequest goes back to the configured setting
  // when the queue runs empty.
  FClient.KeepAlive = true;
  // A full queue is dropped whole, the running step included, and the new step is not added.
  // Callers waiting for an end are told through TRequestEnd.
  if (FQueue.size() >= kCloudMaxQueue) {
    Cancel();
    Report(&ICloudCoreReports::ShowException, kCloudTooManyRequests);
    return;
  }
  FQueue.push_back(std::move(step));
  CloudLog("Add procedure " + label + " to queue[" + std::to_string(FQueue.size() - 1) + "]");
  // Only a step that enters an empty queue starts here. A second one waits until NextRequest has
  // erased the first.
  if (FQueue.size() == 1) RunFront();
}

void TCloudCore::RunFront() {
  if (FQueue.empty()) return;
  // Off and on again gives the new step a full time-out, whatever was left of the previous one.
  FStepTimer.SetEnabled(false);
  FStepTimer.SetEnabled(true);
  Guarded(FQueue.front());
}

void TCloudCore::EndStep(const std::string& refusal) {
  // The slot is emptied before the call, so the callback may queue or end requests without being
  // told twice. An empty refusal means that the service accepted the request.
  if (TRequestEnded ended = std::exchange(FStepEnded, nullptr)) ended(refusal);
}

void TCloudCore::NextRequest() {
  // A step that ends without a word of its own was not answered.
  EndStep(kCloudNoAnswer);
  // An answer can still arrive after Cancel has emptied the queue; there is nothing to erase then.
  if (FQueue.empty()) return;
  FQueue.erase(FQueue.begin());
  // The steps left keep the connection and the timer in use, so the clean-up below is for an empty
  // queue only.
  if (!FQueue.empty()) return RunFront();
  FStepTimer.SetEnabled(false);
  DoBeginProc = nullptr;
  FClient.KeepAlive = FKeepAlive || FExternalKeepAlive;
}

void TCloudCore::DropRequest() {
  // For ends that need no message: the waiting display is released as in FailRequest, but no error
  // is shown.
  EndStep(kCloudNoAnswer);
  Report(&ICloudCoreReports::WaitCancel);
  Report(&ICloudCoreReports::WaitUnlock);
  NextRequest();
}

void TCloudCore::FailRequest(const std::string& text) {
  CloudLog("error:" + text);
  // The caller gets the real reason here. The EndStep inside NextRequest then finds the slot empty
  // and cannot replace it with "no answer".
  EndStep(text);
  Report(&ICloudCoreReports::WaitCancel);
  Report(&ICloudCoreReports::ShowException, text);
  Report(&ICloudCoreReports::WaitUnlock);
  NextRequest();
}

void TCloudCore::Guarded(const TProc& proc) {
  // A step may erase itself from the queue through NextRequest while it runs. The copy keeps its
  // captured values alive until it returns.
  const TProc copy = proc;
  try {
    copy();
  } catch (const std::exception& e) {
    // Also moves the queue on, so code run under Guarded must not have ended its step before it
    // raises.
    FailRequest(e.what());
  }
}

void TCloudCore::RunRequest() {
  if (FClient.Host().empty()) return FailRequest(kCloudNotConfigured);
  // Returns with the step unfinished. The events carry it on: OnInit logs in, OnLogin runs
  // DoBeginProc, and the time-out covers the case where neither comes.
  if (!FClient.Connected()) return FClient.Connect();
  if (FClient.Authorized()) return Run(DoBeginProc);
  Run(DoLoginProc);
}

void TCloudCore::Execute(TStep step) {
  if (!step.Log.empty()) CloudLog(step.Log);
  // The lock is taken before the refusal is looked at, because FailRequest releases it.
  if (step.Wait) Report(&ICloudCoreReports::WaitLock);
  if (!step.Refusal.empty()) return FailRequest(step.Refusal);
  // Clears what the previous step left in the slots. It must come before step.Slots runs, since a
  // step may put its own error handler in place of the default.
  DoConnectProc = DoLoginProc;
  DoErrorProc = DoErrorProcDefault;
  DoBeginProc = std::move(step.Begin);
  Run(step.Slots);
  RunRequest();
}

void TCloudCore::DoStepTimeout() {
  // The timer may still fire after the last step has ended.
  if (FQueue.empty()) return;
  CloudLog(kCloudNoAnswer);
  // A late answer must not be read as the next step's.
  DisconnectClient();
  // Follows the disconnect because it starts the next step, which then has to open a connection of
  // its own.
  FailRequest(kCloudNoAnswer);
}

void TCloudCore::ReportError(const TCloudResponseError& error) {
  const std::string text = error.ErrorString();
  CloudLog("error:" + text);
  // The same sequence as FailRequest, except that the application receives the service's code
  // along with the text instead of a plain message.
  EndStep(text);
  Report(&ICloudCoreReports::WaitCancel);
  ::Report(FAppReports.SetCloudError, error.Code, text);
  Report(&ICloudCoreReports::WaitUnlock);
  NextRequest();
}

void TCloudCore::Finish(const TProc& report) {
  Report(&ICloudCoreReports::WaitCancel);
  // If the report raises, the unlock and NextRequest below are skipped and the caller's Guarded
  // does both through FailRequest. Finish therefore belongs inside Guarded.
  report();
  Report(&ICloudCoreReports::WaitUnlock);
  NextRequest();
}

// Request steps.

void TCloudCore::SendRequestLogin() {
  AddToQueue("SendRequestLogin", [this] {
    // Forgets the present login, so RunRequest logs in even on an authorized connection. Nothing
    // is left to send after that, and the begin slot just ends the step.
    FClient.Unauthorized();
    Execute({"Execute login", false, "", [this] { NextRequest(); }});
  });
}

void TCloudCore::SendRequestBalance(const std::string& symbol) {
  AddToQueue("SendRequestBalance", [this, symbol] {
    const std::string port = Port(symbol);
    // Used twice: as the step's request and again once an address has been created.
    const TProc send = [this, port] { FClient.SendRequestInfo(port); };
    Execute({"Execute request balance " + symbol, true, port.empty() ? kCloudForbiddenCoin : "", send,
             [this, port, symbol, send] {
               DoCreateAddressProc = send;
               // The service knows no address of the coin: one is created, once.
               auto created = std::make_shared<bool>(false);
               // On the first 780 an address is created and OnCreateAddress asks again. A second
               // 780 goes to the default handler and ends the step, so the two requests cannot
               // chase each other for ever.
               DoErrorProc = [this, port, created](const TCloudResponseError& error) {
                 if (error.Code != kCodeNoAddress || *created) return Run(DoErrorProcDefault, error);
                 *created = true;
                 FClient.SendRequestCreateAddress(port);
               };
               DoInfoProc = [this, symbol](const TCloudResponseInfo& info) { FinishBalance(info, symbol); };
             }});
  });
}

void TCloudCore::FinishBalance(const TCloudResponseInfo& info, const std::string& symbol) {
  Finish([&] {
    Report(&ICloudCoreReports::SetCloudBalance, CloudPortToSymbol(info.Port, symbol), info.Address,
           info.Amount);
  });
}

void TCloudCore::SendRequestBalances() {
  AddToQueue("SendRequestBalances", [this] {
    Execute({"Execute request balances", true, "", [this] { FClient.SendRequestInfos(); }});
  });
}

void TCloudCore::SendRequestCommission() {
  AddToQueue("SendRequestCommission", [this] {
    Execute({"Execute request commission", true, "", [this] { FClient.SendRequestCommission(); }});
  });
}

void TCloudCore::SendRequestTransfer(const std::string& symbol, const std::string& address,
                                     long double amount, long double commission, int32_t confirms,
                                     TRequestEnded ended) {
  // Made before the step is queued, so the caller hears of the end even when the queue is full or
  // is cleared before the step runs.
  const auto end = std::make_shared<TRequestEnd>(std::move(ended));
  AddToQueue("SendRequestTransfer", [=, this] {
    // Set before Execute, so that a refusal for an unknown coin reaches the caller too.
    FStepEnded = [end](const std::string& refusal) { end->Tell(refusal); };
    const std::string port = Port(symbol);
    Execute({"Execute request transfer " + Amount(amount) + " " + symbol + " to " + address, true,
             port.empty() ? kCloudForbiddenCoin : "",
             [=, this] { FClient.SendRequestSendTo(address, amount, commission, confirms, port); },
             [this, port, symbol] {
               // The step goes on after the transfer is accepted and ends in FinishBalance. If the
               // balance request then times out, the caller has already been told of the success.
               DoSendToProc = [this, port] {
                 // Taken by the exchange: the balance that follows is another matter.
                 EndStep("");
                 FClient.SendRequestInfo(port);
               };
               DoInfoProc = [this, symbol](const TCloudResponseInfo& info) { FinishBalance(info, symbol); };
             }});
  });
}

void TCloudCore::SendRequestRatio() {
  AddToQueue("SendRequestRatio", [this] {
    Execute({"Execute request ratio", true, "", [this] { FClient.SendRequestRatio(); }});
  });
}

void TCloudCore::SendRequestForging(int64_t owner, const std::string& tokenSymbol, const std::string& symbol,
                                    long double buyAmount, long double payAmount, long double ratio,
                                    long double commission1, long double commission2) {
  // No slots are needed: OnForging ends the step by itself, whatever result the service gives.
  AddToQueue("SendRequestForging", [=, this] {
    Execute({"Execute request forging " + Amount(buyAmount) + " " + tokenSymbol + " " + Amount(payAmount) +
                 " " + symbol + " to AccountID=" + std::to_string(owner),
             true, "", [=, this] {
               FClient.SendRequestForging(owner, tokenSymbol, symbol, buyAmount, payAmount, ratio,
                                          commission1, commission2);
             }});
  });
}

void TCloudCore::SendRequestRefund(int64_t owner, const std::string& tokenSymbol, const std::string& symbol,
                                   long double buyAmount, long double payAmount, long double ratio,
                                   long double commission1, long double commission2) {
  AddToQueue("SendRequestRefund", [=, this] {
    // The last argument prepares the burn of `buyAmount` tokens. It runs from OnRefund once the
    // service has answered with result 1, so a refused refund burns nothing.
    Execute({"Execute request Refund " + symbol + "->" + tokenSymbol + " " + Amount(buyAmount) + " " +
                 Amount(payAmount) + " " + symbol + " to AccountID=" + std::to_string(owner),
             true, "",
             [=, this] {
               FClient.SendRequestRefund(owner, tokenSymbol, symbol, buyAmount, payAmount, ratio, commission1,
                                         commission2);
             },
             [=, this] { DoRefundToProc = [=, this] { FAppCalls.BurnToken(tokenSymbol, buyAmount); }; }});
  });
}

void TCloudCore::SendRequestExchange(const std::string& symbol, long double amount, long double commission) {
  AddToQueue("SendRequestExchange", [=, this] {
    // The service replies by asking for the payment: OnRequestExchange makes the transfer and ends
    // this step.
    Execute({"Execute request Exchange " + symbol + " " + Amount(amount) + " " + Amount(commission), true, "",
             [=, this] { FClient.SendRequestExchange(symbol, amount, commission); }});
  });
}

void TCloudCore::SendRequestExchangeBack(const std::string& symbol, long double amount,
                                         long double commission) {
  AddToQueue("SendRequestExchange", [=, this] {
    // Nothing is paid from here: OnRequestExchangeBack passes the action's number to the
    // application and ends the step.
    Execute({"Execute request ExchangeBack " + symbol + " " + Amount(amount) + " " + Amount(commission), true,
             "", [=, this] { FClient.SendRequestExchangeBack(symbol, amount, commission); }});
  });
}

void TCloudCore::SendRequestCreateOffer(int32_t direction, const std::string& symbol1,
                                        const std::string& symbol2, long double amount, long double ratio,
                                        TDateTime endDate, TRequestEnded ended) {
  const auto end = std::make_shared<TRequestEnd>(std::move(ended));
  AddToQueue("SendRequestCreateOffer", [=, this] {
    FStepEnded = [end](const std::string& refusal) { end->Tell(refusal); };
    // Zero stands for an unknown coin. The step is then refused in Execute, before any payment is
    // made.
    const int32_t id1 = SymbolID(symbol1), id2 = SymbolID(symbol2);
    Execute({"Execute request create offer " + symbol1 + "-" + std::to_string(direction) + "->" + symbol2 +
                 " " + "Amount=" + Amount(amount) + " Ratio=" + Amount(ratio),
             true, id1 == 0 || id2 == 0 ? kCloudForbiddenCoin : "",
             [this] {
               // The account is asked for once and remembered. The first offer goes through
               // OnOfferAccount, and later ones go straight to the payment until SetNetwork resets
               // the number.
               if (FOfferAccount != 0) return Run(DoCreateOfferProc);
               FClient.SendRequestOfferAccount();
             },
             [=, this] {
               DoOfferAccountProc = [this](int32_t account) {
                 FOfferAccount = account;
                 Run(DoCreateOfferProc);
               };
               DoCreateOfferProc = [=, this] {
                 // Paid on chain first; a refused or failed payment sends no offer.
                 Guarded([&] {
                   // The order is the rule here: CloudPayOffer raises when the payment fails,
                   // which skips the request below. It needs FOfferAccount, so it cannot run
                   // before the account is known.
                   FAppCalls.CloudPayOffer(direction, symbol1, symbol2, FOfferAccount, amount, ratio);
                   FClient.SendRequestCreateOffer(direction, id1, id2, amount, ratio, endDate);
                 });
               };
             }});
  });
}

void TCloudCore::SendRequestOffers(const std::string& symbol1, const std::string& symbol2) {
  AddToQueue("SendRequestOffers", [=, this] {
    Execute({"Execute request offers list", true, "",
             [=, this] { FClient.SendRequestOffers(SymbolID(symbol1), SymbolID(symbol2)); }});
  });
}

void TCloudCore::SendRequestKillOffers(const std::vector<int64_t>& offers, TRequestEnded ended) {
  const auto end = std::make_shared<TRequestEnd>(std::move(ended));
  AddToQueue("SendRequestKillOffer", [=, this] {
    // OnKillOffers tells this callback of the success; an error, a time-out or a lost connection
    // tells it the reason.
    FStepEnded = [end](const std::string& refusal) { end->Tell(refusal); };
    Execute({"", true, "", [=, this] { FClient.SendRequestKillOffers(offers); }});
  });
}

void TCloudCore::SendRequestActiveOffer() {
  AddToQueue("SendRequestActiveOffer", [this] {
    Execute({"Execute request active offers list", true, "", [this] { FClient.SendRequestActiveOffers(); },
             [this] {
               // The answer is handled by a slot that the step installs, whereas closed and
               // history offers are reported directly in their answer methods.
               DoActiveOffersProc = [this](const TCloudResponseOffers& offers) {
                 Finish([&] {
                   Report(&ICloudCoreReports::SetCloudActiveOffers, CloudOffersToOffers(offers.Offers));
                 });
               };
             }});
  });
}

void TCloudCore::SendRequestClosedOffer(TDateTime beginDate, TDateTime endDate) {
  AddToQueue("SendRequestClosedOffer", [=, this] {
    Execute({"Execute request closed offers list", true, "",
             [=, this] { FClient.SendRequestClosedOffers(beginDate, endDate); }});
  });
}

void TCloudCore::SendRequestHistoryOffer(TDateTime beginDate, TDateTime endDate) {
  AddToQueue("SendRequestHistoryOffer", [=, this] {
    Execute({"Execute request offers history list", true, "",
             [=, this] { FClient.SendRequestHistoryOffers(beginDate, endDate); }});
  });
}

void TCloudCore::SendRequestPairsSummary() {
  AddToQueue("SendRequestPairsSummary", [this] {
    Execute({"Execute request pairs summary list", true, "", [this] { FClient.SendRequestPairsSummary(); }});
  });
}

void TCloudCore::SendRequestCandles(const std::string& symbol1, const std::string& symbol2,
                                    TDateTime beginDate, int32_t intervalType) {
  AddToQueue("SendRequestCandles", [=, this] {
    Execute({"Execute request candles data " + symbol1 + "/" + symbol2, true, "", [=, this] {
               FClient.SendRequestCandles(SymbolID(symbol1), SymbolID(symbol2), beginDate, intervalType);
             }});
  });
}

void TCloudCore::SendRequestSetNotifications(bool enabled) {
  AddToQueue("SendRequestSetNotifications", [=, this] {
    // The false leaves out the wait lock, in keeping with OnSetNotifications, which moves the
    // queue on without releasing one.
    Execute({"Execute request set notifications", false, "",
             [=, this] { FClient.SendRequestSetNotifications(enabled); }});
  });
}

void TCloudCore::SendRequestTradingHistory(const std::string& symbol1, const std::string& symbol2,
                                           int32_t count) {
  AddToQueue("SendRequestTradingHistory", [=, this] {
    // Takes no wait lock either; OnTradingHistory ends the step by NextRequest alone.
    Execute({"Execute request trading history", false, "",
             [=, this] { FClient.SendRequestTradingHistory(SymbolID(symbol1), SymbolID(symbol2), count); }});
  });
}

// Transfer reports.

void TCloudCore::BlocksReceived() {
  if (FNotifyTransactions) SendNotifyTransactions();
}

void TCloudCore::SendNotifyTransactions() {
  // A report does not open a connection by itself, and at most one waits in the queue: blocks that
  // arrive meanwhile are covered by it, as the chain is read when the step runs.
  if (!FClient.Connected() || FWaitNotifyTransactions) return;
  // Set before queueing, because an empty queue runs the step at once and that clears the flag.
  // Set afterwards, it would stay up and block later reports.
  FWaitNotifyTransactions = true;
  AddToQueue("SendTransactions", [this] { DoNotifyTransactions(); });
}

void TCloudCore::DoNotifyTransactions() {
  // Cleared before the chain is read, so blocks received from now on can queue another report.
  FWaitNotifyTransactions = false;
  // The report awaits no answer: the queue moves on however it ends.
  try {
    ReportTransfers();
  } catch (const std::exception& e) {
    CloudLog(std::string("transfers not reported: ") + e.what());
  }
  NextRequest();
}

void TCloudCore::ReportTransfers() {
  TBlockchainTransactions transactions;
  TTransferChain& transfers = *FBlockchain.TransferChain();
  TOwnedTokenChain& holdings = *FBlockchain.OwnedTokenChain();
  TIcoChain& icos = *FBlockchain.IcoChain();
  const int64_t count = transfers.Count();
  // A working copy: the member moves on only after the send. An exception on the way leaves it
  // unchanged, and the same transfers are tried again next time.
  int64_t index = FTransferChainIndex;
  // The limit bounds one message. With five transfers more than it allows, those five stay behind
  // and go out with a later report.
  for (; index < count && transactions.size() < kCloudMaxReportedTransfers; ++index) {
    const auto block = transfers.Get(index);
    // The first entry is the paying side and the second the receiving side; their holdings supply
    // the owners and the token.
    const TBlockOwnedToken from = holdings.Get(block.Data.Tkn[0].TokenID).Data;
    const TBlockOwnedToken to = holdings.Get(block.Data.Tkn[1].TokenID).Data;
    // An issue has no paying holding: its token is the receiver's.
    const TBlockIco ico = icos.Get(from.IcoID != 0 ? from.IcoID : to.IcoID).Data;
    transactions.push_back(
        {index, ico.Symbol.ToString(), ico.ToAmountFloat(block.Data.Delta), from.OwnerID, to.OwnerID});
  }
  if (transactions.empty()) return;
  FClient.SendNotifyTransactions(transactions);
  // `index` is the first transfer not included, so the next report begins there without a gap or a
  // repeat.
  FTransferChainIndex = index;
}

std::function<std::unique_ptr<ICloudCore>(TBlockchain&, TValuesStorage&, TCloudAppReports, TCloudAppCalls)>
CloudCoreFactory(TCloudSettings settings, TCloudCoreReportsTarget reports) {
  // Settings and reports are captured by value and copied into each core, so the factory can be
  // called again and does not depend on its arguments staying alive.
  return
      [settings, reports](TBlockchain& blockchain, TValuesStorage& valuesStorage, TCloudAppReports appReports,
                          TCloudAppCalls appCalls) -> std::unique_ptr<ICloudCore> {
        return std::make_unique<TCloudCore>(blockchain, valuesStorage, std::move(appReports),
                                            std::move(appCalls), reports, settings);
      };
}
