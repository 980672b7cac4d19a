#pragma once
// The USD rate table: how much one unit of a symbol is worth in another. The
// table is fed by the cloud exchange's coin ratios, a public exchange's ticker for
// the native coin and the DEX pair list, falls back to the fiat price a token
// declares on chain, and is kept per network under "Stock.Exchanges".
//
// The ticker is read on a worker thread, one read at a time and within a time-out;
// its result is applied on the main thread. Everything else is main thread only.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Exchange.Intf.h"
#include "Lib.Timer.h"
#include "Stock.Core.AppReports.h"

class TQueriesCore;
class TValuesStorage;

inline constexpr char kStockRatesKey[] = "Stock.Exchanges";
inline constexpr uint32_t kStockRateIntervalMs = 60000;
inline constexpr uint32_t kStockDEXRateIntervalMs = 3600000;
inline constexpr long kStockTickerTimeoutSeconds = 20;
inline constexpr size_t kStockTickerMaxAnswer = 64 * 1024;
// Saved tables are ours, but a damaged one must not grow the table without end.
inline constexpr size_t kStockMaxRates = 1024;
inline constexpr char kStockTickerPath[] = "/v2/ticker/24hr.do?symbol=qvx_usdt";

struct TStockSettings {
  // Host (and optional ":port") of the public ticker; empty: no ticker is read.
  std::string TickerHost;
  // Authorities to trust for the ticker instead of the system's; empty: the system's.
  std::string CAFile;
  long TimeoutSeconds = kStockTickerTimeoutSeconds;
};

// The ticker's last price from its JSON answer; nothing when the answer says no,
// has another shape, or the price is not a positive finite number.
std::optional<long double> ParseTickerRate(const std::string& body);

// The members of a saved table that are finite numbers, in the text's order; at
// most kStockMaxRates of them. Nothing for a text that is not a JSON object.
std::vector<std::pair<std::string, long double>> ReadSavedRates(const std::string& text);

class TStockCore : public IStockCore {
 public:
  // The references are borrowed and must outlive the table.
  TStockCore(TValuesStorage& valuesStorage, TQueriesCore& queriesCore, TStockAppReports appReports,
             TStockAppQuestions appQuestions, TStockSettings settings = {});
  // Stops a running ticker read and waits for it.
  ~TStockCore() override;
  TStockCore(const TStockCore&) = delete;
  TStockCore& operator=(const TStockCore&) = delete;

  void Open() override;
  void Authorization() override;
  void DEXDisconnect() override;
  // 0 when nothing is known; never infinite or NaN.
  long double GetRate(const std::string& symbolFrom, const std::string& symbolTo) override;
  void SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH,
                     long double ratioTRX) override;
  void SetDEXPairs(const TDexPairs& dexPairs) override;

  // Starts a ticker read unless one is running.
  void DoRateTimer();
  void DoDEXRateTimer();
  // A ticker read is running.
  bool Reading() const { return FReading; }
  // The saved table's JSON text as it would be written now.
  std::string RatesText() const;

 private:
  void SetRate(const std::string& key, long double rate);     // FLock held
  const long double* FindRate(const std::string& key) const;  // FLock held
  std::string TableText() const;                              // FLock held
  void SaveRates();                                           // FLock held
  void LoadRates();
  void ReadTicker(std::string url);
  void ApplyTickerRate(long double rate);

  TValuesStorage& FValuesStorage;
  TQueriesCore& FQueriesCore;
  TStockAppReports FAppReports;
  TStockAppQuestions FAppQuestions;
  TStockSettings FSettings;
  // Insertion order is the saved order.
  std::vector<std::pair<std::string, long double>> FRates;
  mutable std::mutex FLock;
  TTimer FRateTimer;
  TTimer FDEXRateTimer;
  TDexPairs FDexPairs;
  bool FDEXConnect = false;
  std::atomic<bool> FReading{false};
  std::atomic<bool> FStopping{false};
  std::thread FReader;
  // Cleared by the destructor: a result posted to the main thread is then dropped.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The application core's factory of the real service.
std::function<std::unique_ptr<IStockCore>(TValuesStorage&, TQueriesCore&, TStockAppReports,
                                          TStockAppQuestions)>
StockCoreFactory(TStockSettings settings);
