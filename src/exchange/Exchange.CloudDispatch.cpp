/*
 * Routes one received response to the delegate operation that its command word selects, by
 * scanning a constant table. Each table entry pairs a word with a handler of one common signature,
 * so the scan itself knows nothing of the record types. Handlers that leave the session alone come
 * from one template or do nothing; the greeting and the log-in have their own, which write the
 * session before they call the delegate.
 */
#include "Exchange.CloudDispatch.h"

#include <string_view>

namespace {

using THandler = void (*)(const TCloudResponse&, TCloudDelegate&, TCloudSession&);

struct TAnswer {
  std::string_view Word;
  THandler Handler;
};

// Calls `operation` of the delegate with the record T read from the response.
template <typename T, void (TCloudDelegate::*operation)(const T&)>
void Deliver(const TCloudResponse& response, TCloudDelegate& delegate, TCloudSession&) {
  // Declared outside the try block so that the delegate runs outside it too: an EConvertError
  // raised by the delegate itself must not be relabelled as a malformed line.
  T record;
  try {
    record = CloudRead<T>(response);
  } catch (const EConvertError& e) {
    // Puts the command word before the message, since the conversion error alone names only the
    // bad value.
    throw ECloudFormatError(response.Command + ": " + e.Message());
  }
  (delegate.*operation)(record);
}

void Init(const TCloudResponse& response, TCloudDelegate& delegate, TCloudSession& session) {
  const TCloudResponseInit init = CloudRead<TCloudResponseInit>(response);
  // Stored before the call, so code run from OnInit already finds the ID in the session.
  session.ConnectionID = init.ConnectionID;
  delegate.OnInit(init);
}

void Login(const TCloudResponse& response, TCloudDelegate& delegate, TCloudSession& session) {
  const TCloudResponseLogin login = CloudRead<TCloudResponseLogin>(response);
  session.AccessToken = login.AccessToken;
  delegate.OnLogin(login);
}

// Needs its own table entry: without one the word would fall through the scan and be reported as
// an unknown response.
void Ignore(const TCloudResponse&, TCloudDelegate&, TCloudSession&) {}

using D = TCloudDelegate;

// The words are wire text compared byte by byte, so their case, underscores and spelling must stay
// as they are. "UTransfer" and "_UTransfer" are different entries. Several words share a record
// type and differ only in the operation called.
const TAnswer kAnswers[] = {
    {"c2", Init},
    {"URKError", Deliver<TCloudResponseError, &D::OnError>},
    {"_RegLight", Deliver<TCloudResponseRegistration, &D::OnRegistration>},
    {"_StartClient", Login},
    {"ResponseCommission", Deliver<TCloudResponseCommission, &D::OnCommission>},
    {"GetCloudAdreses", Deliver<TCloudResponseGetAddresses, &D::OnAddresses>},
    {"CreateNewAdres", Deliver<TCloudResponseCreateAddress, &D::OnCreateAddress>},
    {"listtransactions", Deliver<TCloudResponseTransactions, &D::OnTransactions>},
    {"_GetCurAddresses", Deliver<TCloudResponseCurrentAddresses, &D::OnAddress>},
    {"GetWaletFullInfo", Deliver<TCloudResponseInfo, &D::OnInfo>},
    {"GetWalletsFullInfo", Deliver<TCloudResponseInfos, &D::OnInfos>},
    {"SendFrom", Deliver<TCloudResponseSendTo, &D::OnSendTo>},
    {"_GetCrRatio", Deliver<TCloudResponseRatio, &D::OnRatio>},
    {"UForging2", Deliver<TCloudRequestForging, &D::OnRequestForging>},
    {"_UForging", Deliver<TCloudResponseForging, &D::OnForging>},
    {"_URefund", Deliver<TCloudResponseForging, &D::OnRefund>},
    {"GetAccountBalance", Deliver<TCloudRequestAccountBalance, &D::OnRequestAccountBalance>},
    {"_CreateOffer", Deliver<TCloudResponseCreateOffer, &D::OnCreateOffer>},
    {"_GetOffersD", Deliver<TCloudResponseOffers, &D::OnOffers>},
    {"_GetOfferAccount", Deliver<TCloudResponseOfferAccount, &D::OnOfferAccount>},
    {"UTransfer", Deliver<TCloudRequestTransfer, &D::OnRequestTransfer>},
    {"_UTransfer", Ignore},
    {"_Exchange", Deliver<TCloudRequestExchange, &D::OnRequestExchange>},
    {"_ExchangeBack", Deliver<TCloudRequestExchangeBack, &D::OnRequestExchangeBack>},
    {"_KillOffer", Deliver<TCloudResponseKillOffers, &D::OnKillOffers>},
    {"_GetActiveOffers", Deliver<TCloudResponseOffers, &D::OnActiveOffers>},
    {"_GetClosedOffers", Deliver<TCloudResponseOffers, &D::OnClosedOffers>},
    {"_GetHistoryOffers", Deliver<TCloudResponseOffers, &D::OnHistoryOffers>},
    {"_GetPairsSummary", Deliver<TCloudResponsePairs, &D::OnPairsSummary>},
    {"_SetNotifications", Deliver<TCloudResponseNotifications, &D::OnSetNotifications>},
    {"NotifyEvent", Deliver<TCloudResponseNotifyEvent, &D::OnNotifyEvent>},
    {"_GetCandles", Deliver<TCloudResponseCandles, &D::OnCandles>},
    {"_GetTradingHistory", Deliver<TCloudResponseTrades, &D::OnTradingHistory>},
    {"ChangeBalance", Deliver<TCloudResponseInfo, &D::OnChangeBalance>},
};

}  // namespace

void CloudDispatch(const TCloudResponse& response, TCloudDelegate& delegate, TCloudSession& session) {
  for (const TAnswer& answer : kAnswers)
    if (answer.Word == response.Command) return answer.Handler(response, delegate, session);
  // Builds the error through the ordinary reader: "* * 0" splits into three fields, the third
  // becomes the code "0", and its text is then "unknown response".
  delegate.OnError(TCloudResponseError::From("* * 0"));
}
