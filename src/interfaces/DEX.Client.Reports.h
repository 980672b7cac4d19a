#pragma once
// What the DEX client reports to the screens: its readiness and the server's
// answers the screens take as they are. The answers the application core acts
// on (the pair list, a pair's configuration) go to the core instead.

#include <cstdint>
#include <functional>
#include <string>

#include "DEX.Client.Types.h"

class IDEXClientReports {
 public:
  virtual ~IDEXClientReports() = default;

  // Empty: the DEX client is ready; otherwise why it is offline.
  virtual void SetDEXReady(const std::string& error) = 0;
  virtual void SetDEXOrderBook(const std::string& pair, const TDexOrderBook& orderBook) = 0;
  virtual void SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& infoOrders) = 0;
  virtual void SetDEXHistoryOrders(const std::string& pair, const TDexInfoOrders& infoOrders) = 0;
  virtual void SetDEXHistoryTrades(const std::string& pair, const TDexTrades& trades) = 0;
  virtual void SetDEXOrderTrades(int32_t orderID, const TDexTrades& trades) = 0;
  virtual void SetDEXCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end,
                             const TDexCandles& candles) = 0;
  virtual void SetDEXCandleUpdate(const TDexCandleUpdate& candleUpdate) = 0;
  // The order and trade events, at most one alert of a kind per two seconds
  // (the screens do nothing on the order alert).
  virtual void SetDEXTradeAlert() = 0;
  virtual void SetDEXOrderAlert() = 0;
  virtual void SetDEXOrderAndTradeAlert() = 0;
  virtual void SetDEXCountActiveOrders(int32_t countOrders) = 0;
  virtual void SetDEXInfoListing(const std::string& token, const TDexTokenInfo& tokenInfo) = 0;
  // The listing states of the account's tokens, for the token screens.
  virtual void SetZTokenEditTokens(const TDexTokens& tokens) = 0;
};

// Where the client's reports go, asked at each report: null while nobody
// listens, and the report is dropped.
using TDEXClientReportsTarget = std::function<IDEXClientReports*()>;
