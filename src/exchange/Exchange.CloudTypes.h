#pragma once
// The records that carry the cloud exchange's answers and the service's
// requests from the cloud client to its delegate, the chain transfers the node
// reports to the service, the client's events and the delegate itself.
//
// Each answer record reads the argument text of its answer line (`From`): every
// field starts zero, empty or false, and only fields the line holds are read.
// Malformed values read as their defaults, except the strict ones (amounts that
// are paid or shown as balances, and a transaction's date and count), which
// raise EConvertError: a value there is never invented.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Lib.Types.h"

// One received line split at its first blank.
struct TCloudResponse {
  std::string Command;
  std::string Args;

  static TCloudResponse From(std::string_view line);
};

struct TCloudResponseError {
  std::string Code;
  std::string Error;  // the service's text, may be empty

  static TCloudResponseError From(std::string_view args);
  // Error when there is one, else the code's text.
  std::string ErrorString() const;
  // Code, ":" and ErrorString.
  std::string ToString() const;
};

struct TCloudResponseInit {
  std::string ConnectionID;
  static TCloudResponseInit From(std::string_view args);
};

struct TCloudResponseRegistration {
  std::string AccountID;
  static TCloudResponseRegistration From(std::string_view args);
};

struct TCloudResponseLogin {
  int64_t AccountID = 0;
  int64_t Status = 0;
  std::string AccessToken;
  static TCloudResponseLogin From(std::string_view args);
};

using TCloudAddresses = std::vector<std::string>;

namespace TCloudAddressesHelper {
inline bool IsEmpty(const TCloudAddresses& addresses) { return addresses.empty(); }
}  // namespace TCloudAddressesHelper

struct TCloudResponseGetAddresses {
  TCloudAddresses Addresses;
  bool Error = false;
  std::string ErrorText;
  static TCloudResponseGetAddresses From(std::string_view args);
};

struct TCloudTransaction {
  std::string ID;
  std::string Address;
  std::string Operation;
  TDateTime Date = 0;
  long double Amount = 0;
  int64_t Confirmations = 0;
  // One list element's inner text; date, amount and confirmations are strict.
  static TCloudTransaction From(std::string_view element);
  std::string ToString() const;
};
using TCloudTransactions = std::vector<TCloudTransaction>;

struct TCloudResponseTransactions {
  TCloudTransactions Transactions;
  static TCloudResponseTransactions From(std::string_view args);
};

struct TCloudResponseCreateAddress {
  std::string Address;
  bool Error = false;
  std::string ErrorText;
  static TCloudResponseCreateAddress From(std::string_view args);
};

struct TCloudResponseCurrentAddresses {
  std::string AddressBTC;
  std::string AddressLTC;
  std::string AddressETH;
  static TCloudResponseCurrentAddresses From(std::string_view args);
  std::string ToString() const;
};

struct TCloudResponseInfo {
  std::string Address;
  long double Amount = 0;
  std::string Port;
  static TCloudResponseInfo From(std::string_view args);
  std::string ToString() const;
};

struct TCloudBalance {
  std::string Address;
  long double Amount = 0;
  // "address=amount", the amount strict; a text without "=" leaves the record empty.
  static TCloudBalance From(std::string_view text);
};

struct TCloudResponseInfos {
  TCloudBalance BalanceBTC;
  TCloudBalance BalanceLTC;
  TCloudBalance BalanceETH;
  TCloudBalance BalanceUSDT;
  TCloudBalance BalancewDIZ;
  TCloudBalance BalanceTRX;
  TCloudBalance BalanceTronUSDT;
  static TCloudResponseInfos From(std::string_view args);
};

struct TCloudResponseSendTo {
  std::string Tx;
  static TCloudResponseSendTo From(std::string_view args);
  std::string ToString() const;
};

struct TCloudResponseRatio {
  long double RatioBTC = 0;
  long double RatioLTC = 0;
  long double RatioETH = 0;
  long double RatioTRX = 0;
  static TCloudResponseRatio From(std::string_view args);
  std::string ToString() const;
};

struct TCloudResponseCommission {
  long double CommissionDynamicBTC = 0;
  long double CommissionDynamicLTC = 0;
  long double CommissionDynamicETH = 0;
  long double CommissionStaticBTC = 0;
  long double CommissionStaticLTC = 0;
  long double CommissionStaticETH = 0;
  // A static value the answer does not hold equals the dynamic one of its coin.
  static TCloudResponseCommission From(std::string_view args);
  std::string ToString() const;
};

struct TCloudRequestForging {
  int64_t Buyer = 0;
  std::string Symbol;
  long double Amount = 0;
  static TCloudRequestForging From(std::string_view args);
  std::string ToString() const;
};

struct TCloudResponseForging {
  std::string Tx;
  int32_t Result = 0;
  static TCloudResponseForging From(std::string_view args);
  std::string ToString() const;
};

struct TCloudRequestAccountBalance {
  std::string Args;
  static TCloudRequestAccountBalance From(std::string_view args);
};

struct TCloudResponseCreateOffer {
  int64_t OfferID = 0;
  static TCloudResponseCreateOffer From(std::string_view args);
};

struct TCloudOffer {
  int32_t Status = 0;
  int32_t ID = 0;
  int64_t AccountID = 0;
  int32_t Direction = 0;
  int32_t SymbolID1 = 0;
  int32_t SymbolID2 = 0;
  long double Ratio = 0;
  long double StrtAmount = 0;
  long double CrrntAmount = 0;
  TDateTime StartDate = 0;
  TDateTime LastDate = 0;
  TDateTime EndDate = 0;
  // An element with fewer than 12 values is an all-zero offer.
  static TCloudOffer From(std::string_view element);
  std::string ToString() const;
};
using TCloudOffers = std::vector<TCloudOffer>;

struct TCloudResponseOffers {
  TCloudOffers Offers;
  static TCloudResponseOffers From(std::string_view args);
};

struct TCloudResponseOfferAccount {
  int32_t AccountID = 0;
  static TCloudResponseOfferAccount From(std::string_view args);
};

struct TCloudRequestTransfer {
  int64_t ToAccountID = 0;
  std::string Symbol;  // the token when SymbolID is 0
  int32_t SymbolID = 0;
  long double Amount = 0;
  static TCloudRequestTransfer From(std::string_view args);
};

struct TCloudRequestExchange {
  int64_t ToAccount = 0;
  std::string Symbol;
  long double Amount = 0;  // strict: the node pays it
  int32_t ActionID = 0;
  static TCloudRequestExchange From(std::string_view args);
};

struct TCloudRequestExchangeBack {
  int32_t ActionID = 0;
  static TCloudRequestExchangeBack From(std::string_view args);
};

struct TCloudResponseKillOffers {
  std::vector<int64_t> Offers;
  static TCloudResponseKillOffers From(std::string_view args);
};

struct TCloudPair {
  int32_t SymbolID1 = 0;
  int32_t SymbolID2 = 0;
  long double Ratio = 0;
  long double Volume = 0;
  TDateTime LastDate = 0;
  long double Ratio24hAgo = 0;
  long double Low = 0;
  long double High = 0;
  // An element with fewer than 10 values is an all-zero pair.
  static TCloudPair From(std::string_view element);
  std::string ToString() const;
};
using TCloudPairs = std::vector<TCloudPair>;

struct TCloudResponsePairs {
  TCloudPairs Pairs;
  static TCloudResponsePairs From(std::string_view args);
};

struct TCloudResponseNotifications {
  bool Enabled = false;
  static TCloudResponseNotifications From(std::string_view args);
};

struct TCloudResponseNotifyEvent {
  int32_t EventCode = 0;
  int32_t SymbolID1 = 0;
  int32_t SymbolID2 = 0;
  static TCloudResponseNotifyEvent From(std::string_view args);
};

struct TCloudCandle {
  int64_t UnixTime = 0;
  TDateTime DateTime = 0;  // UnixTime as local time
  long double Open = 0;
  long double Close = 0;
  long double Min = 0;
  long double Max = 0;
  long double Volume = 0;
  // An element with fewer than 6 values is an all-zero candle.
  static TCloudCandle From(std::string_view element);
};
using TCloudCandles = std::vector<TCloudCandle>;

struct TCloudResponseCandles {
  int32_t SymbolID1 = 0;
  int32_t SymbolID2 = 0;
  int32_t IntervalCode = 0;
  TCloudCandles Candles;
  static TCloudResponseCandles From(std::string_view args);
};

struct TCloudTrade {
  int32_t Direction = 0;
  long double Volume = 0;
  long double Ratio = 0;
  TDateTime Date = 0;
  // An element with fewer than 4 values is an all-zero trade.
  static TCloudTrade From(std::string_view element);
};
using TCloudTrades = std::vector<TCloudTrade>;

struct TCloudResponseTrades {
  int32_t SymbolID1 = 0;
  int32_t SymbolID2 = 0;
  TCloudTrades Trades;
  static TCloudResponseTrades From(std::string_view args);
};

// One chain transfer reported to the service.
struct TBlockchainTransaction {
  int64_t ID = 0;
  std::string Symbol;
  long double Amount = 0;
  int64_t AccountFrom = 0;
  int64_t AccountTo = 0;
};
using TBlockchainTransactions = std::vector<TBlockchainTransaction>;

// A record read from a received line's arguments.
template <typename T>
T CloudRead(const TCloudResponse& response) {
  return T::From(response.Args);
}

enum TCloudEvent {
  EVENT_CONNECTING,
  EVENT_CONNECTED,
  EVENT_DISCONNECTED,
  EVENT_REQUEST,
  EVENT_RESPONSE,
  EVENT_EXCEPT
};

// The receiver of the cloud client's events and answers. Every operation runs on
// the main thread, from inside the client's handlers.
class TCloudDelegate {
 public:
  virtual ~TCloudDelegate() = default;
  virtual void OnEvent(TCloudEvent event, const std::string& text) = 0;
  virtual void OnInit(const TCloudResponseInit& init) = 0;
  virtual void OnError(const TCloudResponseError& error) = 0;
  virtual void OnRegistration(const TCloudResponseRegistration& registration) = 0;
  virtual void OnLogin(const TCloudResponseLogin& login) = 0;
  virtual void OnAddresses(const TCloudResponseGetAddresses& addresses) = 0;
  virtual void OnCreateAddress(const TCloudResponseCreateAddress& address) = 0;
  virtual void OnTransactions(const TCloudResponseTransactions& transactions) = 0;
  virtual void OnAddress(const TCloudResponseCurrentAddresses& address) = 0;
  virtual void OnInfo(const TCloudResponseInfo& info) = 0;
  virtual void OnInfos(const TCloudResponseInfos& infos) = 0;
  virtual void OnSendTo(const TCloudResponseSendTo& sendTo) = 0;
  virtual void OnRatio(const TCloudResponseRatio& ratio) = 0;
  virtual void OnCommission(const TCloudResponseCommission& commission) = 0;
  virtual void OnRequestForging(const TCloudRequestForging& forging) = 0;
  virtual void OnForging(const TCloudResponseForging& forging) = 0;
  virtual void OnRefund(const TCloudResponseForging& refund) = 0;
  virtual void OnRequestAccountBalance(const TCloudRequestAccountBalance& accountBalance) = 0;
  virtual void OnCreateOffer(const TCloudResponseCreateOffer& offer) = 0;
  virtual void OnOffers(const TCloudResponseOffers& offers) = 0;
  virtual void OnOfferAccount(const TCloudResponseOfferAccount& account) = 0;
  virtual void OnRequestTransfer(const TCloudRequestTransfer& transfer) = 0;
  virtual void OnRequestExchange(const TCloudRequestExchange& exchange) = 0;
  virtual void OnRequestExchangeBack(const TCloudRequestExchangeBack& exchange) = 0;
  virtual void OnKillOffers(const TCloudResponseKillOffers& offers) = 0;
  virtual void OnActiveOffers(const TCloudResponseOffers& offers) = 0;
  virtual void OnClosedOffers(const TCloudResponseOffers& offers) = 0;
  virtual void OnHistoryOffers(const TCloudResponseOffers& offers) = 0;
  virtual void OnPairsSummary(const TCloudResponsePairs& pairs) = 0;
  virtual void OnSetNotifications(const TCloudResponseNotifications& notifications) = 0;
  virtual void OnNotifyEvent(const TCloudResponseNotifyEvent& notifyEvent) = 0;
  virtual void OnCandles(const TCloudResponseCandles& candles) = 0;
  virtual void OnTradingHistory(const TCloudResponseTrades& trades) = 0;
  virtual void OnChangeBalance(const TCloudResponseInfo& info) = 0;
};
