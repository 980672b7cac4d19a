// The cloud client's events and answers as the application sees them, and the
// node's answers to the service's own requests.

#include <exception>
#include <string_view>

#include "Cloud.Core.h"
#include "Exchange.CloudLog.h"
#include "Exchange.CloudUtils.h"
#include "Exchange.Records.h"
#include "Lib.Report.h"

namespace {

// The service's error codes for a refused request of its own.
constexpr int64_t kErrorRefused = 781;
constexpr int64_t kErrorInsufficientFunds = 782;
constexpr int64_t kErrorWrongCoin = 1109;
constexpr int64_t kErrorWrongAmount = 1111;

// The coins the service may move out of the account.
constexpr std::string_view kServiceCoins[] = {"JXT", "QVX", "DIZ"};

}  // namespace

// Connection and session.

void TCloudCore::OnEvent(TCloudEvent event, const std::string& text) {
  // The text is logged before the guarded part, so the trace keeps an event even when handling it
  // raises and fails the step.
  CloudLog(text);
  if (ShowEventMessages) {
    const char* prefix = event == EVENT_REQUEST ? ">" : event == EVENT_RESPONSE ? "<" : "";
    Report(&ICloudCoreReports::ShowMessage, prefix + text);
  }
  // A report that raises in here ends the step in flight through FailRequest instead of throwing
  // back into the client.
  Guarded([&] {
    switch (event) {
      case EVENT_CONNECTING: Report(&ICloudCoreReports::SetCloudConnecting); break;
      case EVENT_CONNECTED:
        // Records that a connection really opened. DisconnectClient clears the flag before it
        // closes, which is how the branch below tells a lost connection from a requested close.
        FConnectionOpen = true;
        ::Report(FAppReports.SetCloudConnected, true);
        break;
      case EVENT_DISCONNECTED:
      case EVENT_EXCEPT: {
        // The client is connected again already, so the event speaks of an older connection and
        // must not end the step running on the new one.
        if (FClient.Connected()) break;
        // A close we asked for ends no step: the step in flight may be a newer one.
        const bool lost = FConnectionOpen || event == EVENT_EXCEPT;
        // Cleared after `lost` has been worked out from it. EVENT_EXCEPT counts as lost even with
        // the flag down, so a failed attempt to connect ends its step too.
        FConnectionOpen = false;
        ::Report(FAppReports.SetCloudConnected, false);
        // The step in flight ends as unanswered and the next one starts. With two steps queued,
        // the first is erased and the second opens a new connection through RunRequest.
        if (lost) DropRequest();
        break;
      }
      case EVENT_REQUEST:
        // The step's time-out counts from its last request; the node's own
        // answers to the service (which await nothing) do not prolong it.
        if (!FQueue.empty() && FClient.Workload) {
          // Switching the one-shot timer off and on again restarts its countdown from zero. A step
          // that connects, logs in and then sends gets the full time-out after each of these
          // requests.
          FStepTimer.SetEnabled(false);
          FStepTimer.SetEnabled(true);
        }
        break;
      case EVENT_RESPONSE: break;
    }
  });
}

// Execute points DoConnectProc at the login, so a step goes on from here by logging in. After a
// plain Connect the slot does nothing and the session stays open without a login.
void TCloudCore::OnInit(const TCloudResponseInit&) {
  Guarded([&] { Run(DoConnectProc); });
}

// The running step chooses the handler: SendRequestBalance installs its own, while other steps
// keep the default, which registers an unknown account and reports the rest.
void TCloudCore::OnError(const TCloudResponseError& error) {
  CloudLog(error.ToString());
  Guarded([&] { Run(DoErrorProc, error); });
}

// Registration happens in the middle of a step. SetAuth built the login from the same e-mail and
// password, so the step goes on to OnLogin and its real request.
void TCloudCore::OnRegistration(const TCloudResponseRegistration&) {
  Guarded([&] { Run(DoLoginProc); });
}

// DoBeginProc holds the actual request of the step at the front of the queue. Only now can it be
// sent, as the session is authorized.
void TCloudCore::OnLogin(const TCloudResponseLogin&) {
  Guarded([&] {
    Report(&ICloudCoreReports::SetCloudLogin);
    Run(DoBeginProc);
  });
}

// Answers to the node's requests.

void TCloudCore::OnAddresses(const TCloudResponseGetAddresses&) {}
void TCloudCore::OnTransactions(const TCloudResponseTransactions&) {}
void TCloudCore::OnAddress(const TCloudResponseCurrentAddresses&) {}

// The slot repeats the balance request that found no address, so the step ends in OnInfo as if the
// address had been there from the start.
void TCloudCore::OnCreateAddress(const TCloudResponseCreateAddress&) {
  Guarded([&] { Run(DoCreateAddressProc); });
}

// Both a balance step and the last part of a transfer step wait here. Each has set DoInfoProc to
// FinishBalance with its own symbol, and that call ends the step.
void TCloudCore::OnInfo(const TCloudResponseInfo& info) {
  Guarded([&] { Run(DoInfoProc, info); });
}

void TCloudCore::OnInfos(const TCloudResponseInfos& infos) {
  Guarded([&] {
    Finish([&] {
      // The pointers lead into `infos`, which outlives this call; the table must not be kept for
      // later.
      const std::pair<const char*, const TCloudBalance*> balances[] = {
          {"BTC", &infos.BalanceBTC},   {"LTC", &infos.BalanceLTC}, {"ETH", &infos.BalanceETH},
          {"USDT", &infos.BalanceUSDT}, {"TRX", &infos.BalanceTRX}, {"TRON_USDT", &infos.BalanceTronUSDT}};
      for (const auto& [symbol, balance] : balances)
        Report(&ICloudCoreReports::SetCloudBalance, symbol, balance->Address, balance->Amount);
    });
  });
}

void TCloudCore::OnSendTo(const TCloudResponseSendTo&) {
  Guarded([&] { Run(DoSendToProc); });
}

void TCloudCore::OnRatio(const TCloudResponseRatio& ratio) {
  Guarded([&] {
    Finish([&] {
      ::Report(FAppReports.SetCloudRatio, ratio.RatioBTC, ratio.RatioLTC, ratio.RatioETH, ratio.RatioTRX);
    });
  });
}

// One answer feeds two reports but ends one step, so both stay inside a single Finish. Two calls
// would erase the following step as well.
void TCloudCore::OnCommission(const TCloudResponseCommission& c) {
  Guarded([&] {
    Finish([&] {
      Report(&ICloudCoreReports::SetCloudDynamicCommission, c.CommissionDynamicBTC, c.CommissionDynamicLTC,
             c.CommissionDynamicETH);
      Report(&ICloudCoreReports::SetCloudStaticCommission, c.CommissionStaticBTC, c.CommissionStaticLTC,
             c.CommissionStaticETH);
    });
  });
}

void TCloudCore::OnForging(const TCloudResponseForging& forging) {
  Guarded([&] {
    // The return matters: FailRequest has already moved the queue on, and reaching Finish as well
    // would erase a step that has not been answered.
    if (forging.Result != 1) return FailRequest("error");
    Finish([&] { Report(&ICloudCoreReports::SetCloudForgingResult, forging.Tx); });
  });
}

// The burn set up by SendRequestRefund runs inside Finish, before NextRequest can start another
// step that refills the slots. If it raises, Guarded fails the request and the queue still moves
// on once.
void TCloudCore::OnRefund(const TCloudResponseForging& refund) {
  Guarded([&] {
    if (refund.Result != 1) return FailRequest("error");
    Finish([&] {
      Report(&ICloudCoreReports::SetCloudForgingResult, refund.Tx);
      Run(DoRefundToProc);
    });
  });
}

void TCloudCore::OnCreateOffer(const TCloudResponseCreateOffer& offer) {
  // Taken by the exchange, whatever the screens make of it.
  EndStep("");
  // If the report raises here, FailRequest shows the error, but its EndStep finds no callback
  // left, so the caller keeps the success it was told.
  Guarded([&] { Finish([&] { Report(&ICloudCoreReports::SetCloudCreateOffer, offer.OfferID); }); });
}

void TCloudCore::OnOffers(const TCloudResponseOffers& offers) {
  Guarded([&] {
    Finish([&] { Report(&ICloudCoreReports::SetCloudOffers, CloudOffersToOffers(offers.Offers)); });
  });
}

// This is the middle of a create-offer step, not its end: the slot stores the account number and
// goes on to pay for the offer and send it.
void TCloudCore::OnOfferAccount(const TCloudResponseOfferAccount& account) {
  Guarded([&] { Run(DoOfferAccountProc, account.AccountID); });
}

void TCloudCore::OnKillOffers(const TCloudResponseKillOffers& offers) {
  EndStep("");
  // The killed offers are reported after the caller has been told, so a failing screen cannot turn
  // the accepted request into a refusal.
  Guarded([&] { Finish([&] { Report(&ICloudCoreReports::SetCloudKillOffers, offers.Offers); }); });
}

void TCloudCore::OnActiveOffers(const TCloudResponseOffers& offers) {
  Guarded([&] { Run(DoActiveOffersProc, offers); });
}

void TCloudCore::OnClosedOffers(const TCloudResponseOffers& offers) {
  Guarded([&] {
    Finish([&] { Report(&ICloudCoreReports::SetCloudClosedOffers, CloudOffersToOffers(offers.Offers)); });
  });
}

void TCloudCore::OnHistoryOffers(const TCloudResponseOffers& offers) {
  Guarded([&] {
    Finish([&] { Report(&ICloudCoreReports::SetCloudHistoryOffers, CloudOffersToOffers(offers.Offers)); });
  });
}

void TCloudCore::OnPairsSummary(const TCloudResponsePairs& pairs) {
  Guarded([&] {
    Finish([&] { Report(&ICloudCoreReports::SetCloudPairsSummary, CloudPairsToPairs(pairs.Pairs)); });
  });
}

void TCloudCore::OnSetNotifications(const TCloudResponseNotifications& notifications) {
  Guarded([&] {
    // The request took no wait lock, so there is none to release, and NextRequest is called
    // directly instead of through Finish.
    Report(&ICloudCoreReports::SetCloudSetNotifications, notifications.Enabled);
    NextRequest();
  });
}

void TCloudCore::OnCandles(const TCloudResponseCandles& candles) {
  Guarded([&] {
    Finish([&] {
      // The pair is named from the identifiers in the answer, not from the request, so the candles
      // are labelled with what the service actually sent.
      Report(&ICloudCoreReports::SetCloudCandles, CloudTicker(candles.SymbolID1),
             CloudTicker(candles.SymbolID2), candles.IntervalCode, CloudCandlesToCandles(candles.Candles));
    });
  });
}

void TCloudCore::OnTradingHistory(const TCloudResponseTrades& trades) {
  Guarded([&] {
    Report(&ICloudCoreReports::SetCloudTradingHistory, CloudTicker(trades.SymbolID1),
           CloudTicker(trades.SymbolID2), CloudTradesToTrades(trades.Trades));
    NextRequest();
  });
}

// Messages the service sends by itself answer no step: the queue is left alone.

void TCloudCore::OnNotifyEvent(const TCloudResponseNotifyEvent& notifyEvent) {
  // Guarded would not do here: on an exception it fails the request in flight, which has nothing
  // to do with this message. The error is logged and goes no further.
  try {
    Report(&ICloudCoreReports::SetCloudNotifyEvent, CloudTicker(notifyEvent.SymbolID1),
           CloudTicker(notifyEvent.SymbolID2), notifyEvent.EventCode);
  } catch (const std::exception& e) {
    CloudLog(std::string("Exception: ") + e.what());
  }
}

void TCloudCore::OnChangeBalance(const TCloudResponseInfo& info) {
  try {
    // No step remembers which coin was asked for, so the port itself is handed over where
    // FinishBalance passes the requested symbol.
    Report(&ICloudCoreReports::SetCloudBalance, CloudPortToSymbol(info.Port, info.Port), info.Address,
           info.Amount);
  } catch (const std::exception& e) {
    CloudLog(std::string("Exception: ") + e.what());
  }
}

// The service's requests to the node, answered on the connection.

void TCloudCore::OnRequestForging(const TCloudRequestForging& forging) {
  // Stays false unless ForgingBySymbol returns normally. The answer below is sent in both cases,
  // so the service learns of a failure as well.
  bool issued = false;
  try {
    FAppCalls.ForgingBySymbol(forging.Buyer, forging.Symbol, forging.Amount, 0);
    issued = true;
  } catch (const std::exception& e) {
    CloudLog(std::string("Exception: ") + e.what());
  }
  FClient.SendResponseForging(forging.Buyer, issued);
}

void TCloudCore::OnRequestAccountBalance(const TCloudRequestAccountBalance&) {
  // Both balances are read before anything is sent. If the second read raises, the service gets
  // one error and not an answer with a zero in it.
  long double jxt = 0, qvx = 0;
  try {
    jxt = FAppCalls.GetBalance("JXT", false);
    qvx = FAppCalls.GetBalance("QVX", false);
  } catch (const std::exception& e) {
    CloudLog(std::string("Exception: ") + e.what());
    return FClient.SendResponseError(kErrorRefused, e.what());
  }
  FClient.SendResponseAccountBalance(jxt, qvx);
}

void TCloudCore::OnRequestTransfer(const TCloudRequestTransfer& transfer) {
  const std::string symbol = transfer.Symbol.empty() ? CloudTicker(transfer.SymbolID) : transfer.Symbol;
  // The checks run from cheap to costly: coin, amount, balance, then the payment itself. Each
  // refusal returns at once, so a request gets a single answer.
  const int32_t coin = CloudIndexOf(symbol, kServiceCoins);
  if (coin < 0) return FClient.SendResponseError(kErrorWrongCoin, "wrong coin");
  // Written so that a value that is no number is refused too.
  if (!(transfer.Amount > 0)) return FClient.SendResponseError(kErrorWrongAmount, "wrong amount");
  // From here on the table's own spelling is used, not the text the service sent.
  const std::string ticker(kServiceCoins[coin]);
  try {
    // An amount equal to the balance passes: with 5 in the account, 5 goes on to the transfer and
    // 5.1 is answered with code 782.
    if (transfer.Amount > FAppCalls.GetBalance(ticker, false))
      return FClient.SendResponseError(kErrorInsufficientFunds, "insufficient funds");
    // Pays only what the user confirmed; anything else raises.
    FAppCalls.CloudExchangeTransfer(ticker, std::to_string(transfer.ToAccountID), transfer.Amount);
  } catch (const std::exception& e) {
    CloudLog(std::string("Exception: ") + e.what());
    return FClient.SendResponseError(kErrorRefused, e.what());
  }
  // Reached only when the transfer returned without raising, so a success is never announced for a
  // refused payment.
  FClient.SendResponseTransfer();
}

void TCloudCore::OnRequestExchange(const TCloudRequestExchange& exchange) {
  CloudLog("Send transaction for Exchange " + CloudAmountToStr(exchange.Amount, 10) + " " + exchange.Symbol +
           " to account " + std::to_string(exchange.ToAccount));
  try {
    // Unlike OnRequestTransfer, this sends no answer on the connection. The message continues the
    // node's own exchange request, so its outcome is to end that step.
    FAppCalls.CloudExchangeTransfer(exchange.Symbol, std::to_string(exchange.ToAccount), exchange.Amount);
  } catch (const std::exception& e) {
    // The core has shown the refusal; the step ends without a second message.
    CloudLog(std::string("Exception: ") + e.what());
    return DropRequest();
  }
  // Kept out of the try above, so that trouble in starting the next step is not taken for a failed
  // payment.
  Guarded([&] { NextRequest(); });
}

void TCloudCore::OnRequestExchangeBack(const TCloudRequestExchangeBack& exchange) {
  Guarded([&] {
    ::Report(FAppReports.CloudExchangeBack, exchange.ActionID);
    // Comes after the report: if that raises, Guarded fails the step and this line is skipped, so
    // the queue advances once either way.
    NextRequest();
  });
}
