/*
 * Answers what one symbol is worth in another from a list of rates named "FROM/TO". A timer starts
 * a worker thread that fetches and parses the native coin's price, then queues it to the main
 * loop, where it is stored, saved and reported. Cloud ratios go into the same list, while DEX
 * pairs are kept apart and override it at lookup. Open loads the saved list before the first
 * fetch; Authorization switches the DEX timer on and DEXDisconnect switches it off. FLock guards
 * FRates and is not recursive, so a helper marked as needing it must not be called without it, nor
 * lock it again.
 */
#include "Stock.Core.h"

#include <cmath>
#include <exception>

#include <nlohmann/json.hpp>

#include "Blockchain.Ico.h"
#include "Exchange.CloudLog.h"
#include "Exchange.CloudUtils.h"
#include "Lib.Config.h"
#include "Lib.HttpClient.h"
#include "Lib.MainLoop.h"
#include "Lib.Report.h"
#include "Queries.Core.h"
#include "Queries.Tokens.h"

namespace {

constexpr char kUSD[] = "USD";
constexpr char kNative[] = "QVX";
constexpr size_t kLoggedBodyLimit = 4096;

constexpr const char* kSeedKeys[] = {"EUR/USD", "JXT/USD", "QVX/USD", "USDT/USD", "TRON_USDT/USD"};

// 1 / value, 0 where that is no number.
long double Inverse(long double value) {
  // The finite test also catches NaN and a value so small that its inverse overflows; 4 gives
  // 0.25.
  const long double inverse = value != 0 ? 1 / value : 0;
  return std::isfinite(inverse) ? inverse : 0;
}

bool IsTrue(const nlohmann::json& value) {
  return (value.is_boolean() && value.get<bool>()) ||
         (value.is_string() && value.get<std::string>() == "true");
}

std::string StockJsonText(const nlohmann::json& value) {
  // A string is taken without its quotes, which dump() would keep.
  return value.is_string() ? value.get<std::string>() : value.dump();
}

// A timer's work: a failure is logged and the next tick tries again.
template <typename F>
void Logged(const F& work) {
  try {
    work();
  } catch (const std::exception& e) {
    StockLog(std::string("Exception: ") + e.what());
  }
}

}  // namespace

std::optional<long double> ParseTickerRate(const std::string& body) {
  // With exceptions off, broken text gives a discarded value, which is no object. That test must
  // come first, because value() throws on anything but an object.
  const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  if (!answer.is_object() || !IsTrue(answer.value("result", nlohmann::json()))) return std::nullopt;
  const auto data = answer.find("data");
  if (data == answer.end() || !data->is_array() || data->empty()) return std::nullopt;
  const nlohmann::json& first = data->front();
  if (!first.is_object()) return std::nullopt;
  const auto ticker = first.find("ticker");
  if (ticker == first.end() || !ticker->is_object()) return std::nullopt;
  const auto latest = ticker->find("latest");
  if (latest == ticker->end() || !(latest->is_string() || latest->is_number())) return std::nullopt;
  // A price that is not a positive number is no price: the last one stays.
  const long double rate = CloudStrToAmountDef(StockJsonText(*latest), 0);
  if (!std::isfinite(rate) || rate <= 0) return std::nullopt;
  return rate;
}

std::vector<std::pair<std::string, long double>> ReadSavedRates(const std::string& text) {
  std::vector<std::pair<std::string, long double>> rates;
  // Ordered, so that the saved order stays the table's.
  const nlohmann::ordered_json saved = nlohmann::ordered_json::parse(text, nullptr, false);
  if (!saved.is_object()) return rates;
  for (const auto& [name, value] : saved.items()) {
    if (rates.size() >= kStockMaxRates) break;
    // dump() writes a rate that is not finite as null, so such a member is dropped here on
    // reading. Zero and negative numbers pass.
    if (!value.is_number()) continue;
    const long double rate = value.get<double>();
    if (std::isfinite(rate)) rates.emplace_back(name, rate);
  }
  return rates;
}

TStockCore::TStockCore(TValuesStorage& valuesStorage, TQueriesCore& queriesCore, TStockAppReports appReports,
                       TStockAppQuestions appQuestions, TStockSettings settings)
    : FValuesStorage(valuesStorage),
      FQueriesCore(queriesCore),
      FAppReports(std::move(appReports)),
      FAppQuestions(std::move(appQuestions)),
      FSettings(std::move(settings)) {
  // Seeded before anything is loaded, so these rows keep the first places in the saved order.
  for (const char* key : kSeedKeys) FRates.emplace_back(key, 0);
  FRateTimer.OnTimer = [this] { Logged([this] { DoRateTimer(); }); };
  FRateTimer.SetInterval(kStockRateIntervalMs);
  FRateTimer.SetEnabled(true);
  FDEXRateTimer.OnTimer = [this] { Logged([this] { DoDEXRateTimer(); }); };
  FDEXRateTimer.SetInterval(kStockDEXRateIntervalMs);
}

TStockCore::~TStockCore() {
  *FAlive = false;
  FStopping = true;
  // The worker uses this object's members, so it must end before they go; destroying a joinable
  // std::thread would also terminate the program. FStopping is what the fetch's callback polls.
  if (FReader.joinable()) FReader.join();
}

void TStockCore::Open() {
  // Saved rates overwrite rows of the same name, so they are loaded before a fetch can deliver a
  // newer one.
  LoadRates();
  DoRateTimer();
}

void TStockCore::Authorization() {
  FDEXRateTimer.SetEnabled(true);
  DoDEXRateTimer();
}

void TStockCore::DEXDisconnect() { FDEXRateTimer.SetEnabled(false); }

long double TStockCore::GetRate(const std::string& symbolFrom, const std::string& symbolTo) {
  long double result = 0;
  if (symbolFrom != symbolTo) {
    std::lock_guard lock(FLock);
    // The first row found decides, even if its rate is 0. With "QVX/USD" at 0.25, USD to QVX finds
    // only the reverse row and gives 1 / 0.25 = 4. Token prices are tried only when neither row
    // exists, and no rate is chained through a third symbol.
    if (const long double* rate = FindRate(symbolFrom + "/" + symbolTo)) {
      result = *rate;
    } else if (const long double* back = FindRate(symbolTo + "/" + symbolFrom)) {
      result = Inverse(*back);
    } else if (symbolTo == kUSD) {
      const Queries::TIco token = FQueriesCore.Tokens().GetBySymbol(symbolFrom);
      if (token.ID != 0 && token.FiatCurrency == kFiatUSD) result = token.FiatPrice;
    } else if (symbolFrom == kUSD) {
      const Queries::TIco token = FQueriesCore.Tokens().GetBySymbol(symbolTo);
      if (token.ID != 0 && token.FiatCurrency == kFiatUSD) result = Inverse(token.FiatPrice);
    }
  }
  // The DEX's own price wins, in its direction only; the last matching pair counts.
  for (const TDexPair& pair : FDexPairs) {
    if (pair.SymbolBase == symbolFrom && pair.SymbolCounter == symbolTo) result = pair.Ratio;
  }
  return std::isfinite(result) ? result : 0;
}

void TStockCore::SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH,
                               long double ratioTRX) {
  std::lock_guard lock(FLock);
  SetRate("BTC/USD", ratioBTC);
  SetRate("LTC/USD", ratioLTC);
  SetRate("ETH/USD", ratioETH);
  SetRate("TRX/USD", ratioTRX);
  // The platform's wrapped coins are worth the coin.
  SetRate("ZBTC/USD", ratioBTC);
  SetRate("ZLTC/USD", ratioLTC);
  SetRate("ZETH/USD", ratioETH);
  SaveRates();
}

void TStockCore::SetDEXPairs(const TDexPairs& dexPairs) {
  FDexPairs = dexPairs;
  // The flag is set when the timer itself asked for the connection, so only then is a disconnect
  // reported once the pairs are in.
  if (FDEXConnect) {
    FDEXConnect = false;
    Report(FAppReports.DEXDisconnect);
  }
}

void TStockCore::DoRateTimer() {
  if (FSettings.TickerHost.empty() || FReading) return;
  // A finished worker stays joinable until joined, and assigning over a joinable std::thread
  // terminates the program. The wait is short, as clearing FReading is the worker's last step.
  if (FReader.joinable()) FReader.join();
  const std::string url = "https://" + FSettings.TickerHost + kStockTickerPath;
  StockLog("Get QVX course: " + url);
  // Set before the thread starts: a fast worker could otherwise clear it first and leave it true,
  // which would block later reads.
  FReading = true;
  try {
    FReader = std::thread([this, url] { ReadTicker(url); });
  } catch (...) {
    FReading = false;
    throw;
  }
}

void TStockCore::DoDEXRateTimer() {
  if (FAppQuestions.IsDEXReady()) {
    Report(FAppReports.DEXRequestPairs);
    FDEXConnect = false;
  } else {
    // Set before the report, so that pairs arriving while it runs already find the flag.
    FDEXConnect = true;
    Report(FAppReports.DEXConnect);
  }
}

void TStockCore::ReadTicker(std::string url) {
  std::optional<long double> rate;
  try {
    TCurlHttpClient client;
    client.Protocols = "https";
    client.CAFile = FSettings.CAFile;
    client.Headers = {"Accept: application/json", "Cache-Control: max-age=0"};
    client.TimeoutSeconds = FSettings.TimeoutSeconds;
    client.MaxAnswerSize = kStockTickerMaxAnswer;
    const THttpAnswer answer = client.Get(url, [this] { return FStopping.load(); });
    StockLog(std::to_string(answer.Status) + " " + answer.StatusText);
    // Any other status leaves `rate` empty, and the table keeps its last value.
    if (answer.Status == 200) {
      std::string logged = answer.Body.substr(0, kLoggedBodyLimit);
      std::erase(logged, '\n');
      StockLog(logged);
      rate = ParseTickerRate(answer.Body);
    }
  } catch (const std::exception& e) {
    StockLog(std::string("ticker read failed: ") + e.what());
  }
  if (rate) {
    // Posted before the read is marked done, so a destructor waiting for the
    // read still finds the alive flag to clear.
    std::shared_ptr<bool> alive = FAlive;
    const long double value = *rate;
    try {
      Queue([this, alive, value] {
        if (*alive) ApplyTickerRate(value);
      });
    } catch (const std::exception& e) {
      StockLog(std::string("ticker rate dropped: ") + e.what());
    }
  }
  FReading = false;
}

void TStockCore::ApplyTickerRate(long double rate) {
  {
    // The lock ends with this block, before the report: a handler that calls GetRate would
    // otherwise lock the same mutex twice.
    std::lock_guard lock(FLock);
    SetRate("QVX/USD", rate);
    SaveRates();
  }
  // Only a logged-in account's screens show the rate.
  if (FAppQuestions.GetAccountID() != 0) Report(FAppReports.SetUSDRate, kNative, rate);
}

void TStockCore::SetRate(const std::string& key, long double rate) {
  // A known name is updated in place and keeps its position. The size limit is not checked here
  // but in LoadRates.
  for (auto& [name, value] : FRates) {
    if (name == key) {
      value = rate;
      return;
    }
  }
  FRates.emplace_back(key, rate);
}

const long double* TStockCore::FindRate(const std::string& key) const {
  for (const auto& [name, value] : FRates) {
    // The pointer goes into the vector, so it is valid only under the lock and until a row is
    // appended.
    if (name == key) return &value;
  }
  return nullptr;
}

std::string TStockCore::RatesText() const {
  std::lock_guard lock(FLock);
  return TableText();
}

std::string TStockCore::TableText() const {
  nlohmann::ordered_json table = nlohmann::ordered_json::object();
  // Rates are narrowed to double, so a reloaded rate can differ slightly from the one in memory.
  for (const auto& [name, value] : FRates) table[name] = double(value);
  // \u escapes for everything outside printable ASCII.
  return table.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

void TStockCore::SaveRates() {
  try {
    FValuesStorage.SaveText(kStockRatesKey, TableText());
  } catch (const std::exception& e) {
    // The table in memory stays right; the next change saves it again.
    StockLog(std::string("rates not saved: ") + e.what());
  }
}

void TStockCore::LoadRates() {
  const auto saved = ReadSavedRates(FValuesStorage.GetText(kStockRatesKey));
  std::lock_guard lock(FLock);
  for (const auto& [name, rate] : saved) {
    // At the limit, known names are still updated and only new ones skipped. With just the 5 seeds
    // present, 1024 other saved names would fill 1019 places and the last 5 be left out.
    if (FindRate(name) == nullptr && FRates.size() >= kStockMaxRates) continue;
    SetRate(name, rate);
  }
}

std::function<std::unique_ptr<IStockCore>(TValuesStorage&, TQueriesCore&, TStockAppReports,
                                          TStockAppQuestions)>
StockCoreFactory(TStockSettings settings) {
  // The settings are captured by copy, so the factory can be called repeatedly and each service
  // gets its own.
  return [settings](TValuesStorage& valuesStorage, TQueriesCore& queriesCore, TStockAppReports appReports,
                    TStockAppQuestions appQuestions) -> std::unique_ptr<IStockCore> {
    return std::make_unique<TStockCore>(valuesStorage, queriesCore, std::move(appReports),
                                        std::move(appQuestions), settings);
  };
}
