/*
 * Gives tests a delegate whose calls can be inspected afterwards. Operations land in Calls in the
 * order they arrive, copied into a std::any beside their name, while OnEvent fills a separate
 * list, so indexes into Calls count operations alone. Tests look at Names for the sequence and
 * then fetch single records by index with the type they expect.
 */
#pragma once
// A cloud delegate that records every call: the operation's name and its record.

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "Exchange.CloudTypes.h"

class TCloudRecorder : public TCloudDelegate {
 public:
  struct TCall {
    // Needed beside the record because operations share record types: OnForging and OnRefund both
    // carry a TCloudResponseForging.
    std::string Name;
    std::any Record;
  };
  std::vector<TCall> Calls;
  std::vector<std::pair<TCloudEvent, std::string>> Events;

  template <typename T>
  const T& Record(size_t i) const {
    // Throws std::out_of_range for an index past the end and std::bad_any_cast when T is not the
    // type stored. The reference points into Calls, so do not keep it across a further recorded
    // call.
    return std::any_cast<const T&>(Calls.at(i).Record);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const TCall& call : Calls) names.push_back(call.Name);
    return names;
  }
  size_t CountEvents(TCloudEvent event) const {
    size_t count = 0;
    for (const auto& e : Events) count += e.first == event;
    return count;
  }

  void OnEvent(TCloudEvent event, const std::string& text) override { Events.emplace_back(event, text); }
// The macro's #Op turns the method name into the text stored in Name, and the record is copied, so
// it stays readable after the call returns.
#define ZT_RECORD(Op, T) \
  void Op(const T& record) override { Calls.push_back({#Op, record}); }
  ZT_RECORD(OnInit, TCloudResponseInit)
  ZT_RECORD(OnError, TCloudResponseError)
  ZT_RECORD(OnRegistration, TCloudResponseRegistration)
  ZT_RECORD(OnLogin, TCloudResponseLogin)
  ZT_RECORD(OnAddresses, TCloudResponseGetAddresses)
  ZT_RECORD(OnCreateAddress, TCloudResponseCreateAddress)
  ZT_RECORD(OnTransactions, TCloudResponseTransactions)
  ZT_RECORD(OnAddress, TCloudResponseCurrentAddresses)
  ZT_RECORD(OnInfo, TCloudResponseInfo)
  ZT_RECORD(OnInfos, TCloudResponseInfos)
  ZT_RECORD(OnSendTo, TCloudResponseSendTo)
  ZT_RECORD(OnRatio, TCloudResponseRatio)
  ZT_RECORD(OnCommission, TCloudResponseCommission)
  ZT_RECORD(OnRequestForging, TCloudRequestForging)
  ZT_RECORD(OnForging, TCloudResponseForging)
  ZT_RECORD(OnRefund, TCloudResponseForging)
  ZT_RECORD(OnRequestAccountBalance, TCloudRequestAccountBalance)
  ZT_RECORD(OnCreateOffer, TCloudResponseCreateOffer)
  ZT_RECORD(OnOffers, TCloudResponseOffers)
  ZT_RECORD(OnOfferAccount, TCloudResponseOfferAccount)
  ZT_RECORD(OnRequestTransfer, TCloudRequestTransfer)
  ZT_RECORD(OnRequestExchange, TCloudRequestExchange)
  ZT_RECORD(OnRequestExchangeBack, TCloudRequestExchangeBack)
  ZT_RECORD(OnKillOffers, TCloudResponseKillOffers)
  ZT_RECORD(OnActiveOffers, TCloudResponseOffers)
  ZT_RECORD(OnClosedOffers, TCloudResponseOffers)
  ZT_RECORD(OnHistoryOffers, TCloudResponseOffers)
  ZT_RECORD(OnPairsSummary, TCloudResponsePairs)
  ZT_RECORD(OnSetNotifications, TCloudResponseNotifications)
  ZT_RECORD(OnNotifyEvent, TCloudResponseNotifyEvent)
  ZT_RECORD(OnCandles, TCloudResponseCandles)
  ZT_RECORD(OnTradingHistory, TCloudResponseTrades)
  ZT_RECORD(OnChangeBalance, TCloudResponseInfo)
#undef ZT_RECORD
};
