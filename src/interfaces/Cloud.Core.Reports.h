#pragma once
// What the cloud exchange client reports to the screens: the waiting state of
// its serial queue, its messages, and the answers the screens take as they
// are. The reports that the application core acts on (the connection's loss,
// the service's errors, the ratios) go to the core instead.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DEX.Types.h"

class ICloudCoreReports {
 public:
  virtual ~ICloudCoreReports() = default;

  virtual void ShowMessage(const std::string& message) = 0;
  // Ends the waiting states and shows the error.
  virtual void ShowException(const std::string& message) = 0;
  // Around each queued request: WaitLock as it starts (when it waits for its
  // answer), WaitCancel and WaitUnlock as it ends.
  virtual void WaitLock() = 0;
  virtual void WaitCancel() = 0;
  virtual void WaitUnlock() = 0;

  virtual void SetCloudConnecting() = 0;
  // The screens send the notification subscription again when notifications
  // are enabled.
  virtual void SetCloudLogin() = 0;
  virtual void SetCloudBalance(const std::string& symbol, const std::string& address, long double amount) = 0;
  virtual void SetCloudDynamicCommission(long double commissionBTC, long double commissionLTC,
                                         long double commissionETH) = 0;
  virtual void SetCloudStaticCommission(long double commissionBTC, long double commissionLTC,
                                        long double commissionETH) = 0;
  virtual void SetCloudForgingResult(const std::string& tx) = 0;
  virtual void SetCloudCreateOffer(int64_t offerID) = 0;
  // The order book; the screens sort and group it by price.
  virtual void SetCloudOffers(const TOffers& offers) = 0;
  virtual void SetCloudKillOffers(const std::vector<int64_t>& offers) = 0;
  virtual void SetCloudActiveOffers(const TOffers& offers) = 0;
  virtual void SetCloudClosedOffers(const TOffers& offers) = 0;
  virtual void SetCloudHistoryOffers(const TOffers& offers) = 0;
  // The screens keep the pair summaries and reselect the current cloud pair.
  virtual void SetCloudPairsSummary(const TPairs& pairs) = 0;
  virtual void SetCloudSetNotifications(bool enabled) = 0;
  virtual void SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                                   int32_t eventCode) = 0;
  virtual void SetCloudCandles(const std::string& symbol1, const std::string& symbol2, int32_t intervalCode,
                               const TDataCandles& candles) = 0;
  virtual void SetCloudTradingHistory(const std::string& symbol1, const std::string& symbol2,
                                      const TDataTrades& trades) = 0;
};

// Where the client's reports go, asked at each report: null while nobody
// listens (before the screens exist and after they are gone), and the report
// is dropped.
using TCloudCoreReportsTarget = std::function<ICloudCoreReports*()>;
