/*
 * Checks the rate table through the running application core: what it seeds, loads, saves and
 * looks up, and which of its sources may change it. Rates arrive as cloud ratios, DEX pairs or the
 * HTTPS ticker, and are read back by FCore->GetRate, Stock->RatesText() and the saved file. Tests
 * with a ticker call UseTicker before Start, because starting the core already begins a first
 * read. A read runs off the main thread, so FinishRead has to wait for its end and then run the
 * main loop before a test looks at the table.
 */
#include "Stock.Core.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "ExchangeCoreFixture.h"
#include "TickerServer.h"

namespace {

constexpr char kTickerPath[] = "/v2/ticker/24hr.do?symbol=qvx_usdt";
// Left without its closing brace, so that a test can append either "}" or further pairs.
constexpr char kSeeds[] = R"({"EUR/USD":0.0,"JXT/USD":0.0,"QVX/USD":0.0,"USDT/USD":0.0,"TRON_USDT/USD":0.0)";

// Both arguments are pasted in as raw JSON, so the caller's own quotes decide the type: "\"0.5\""
// gives a string and "0.5" a number.
std::string TickerBody(const std::string& result, const std::string& latest) {
  return R"({"result":)" + result + R"(,"data":[{"ticker":{"latest":)" + latest + R"(,"high":"1"}}]})";
}

class StockCore : public TExchangeCoreFixture {
 protected:
  // The saved table as the value store holds it.
  std::string Saved() {
    // A file that does not exist reads as an empty string.
    std::ifstream file(NetworkFile("testnet/values/Stock.Exchanges"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  // Both callers create the values folder and save before Start, so that the starting core finds
  // the table.
  void SaveTable(const std::string& text) { WriteFile("testnet/values/Stock.Exchanges", text); }
  // Waits for a condition that threads other than the main one bring about:
  // they post nothing that would wake the main loop.
  static bool Poll(const std::function<bool()>& done) {
    // Gives up after 3000 sleeps of 10 ms, about 30 seconds; the last call of done() still counts
    // a condition met during the final sleep.
    for (int i = 0; i < 3000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
  }
  // Waits for the end of the running ticker read and applies its result.
  void FinishRead() {
    // The end of the read only means that its result is posted; Drain then runs the main loop,
    // which applies it.
    ASSERT_TRUE(Poll([this] { return !Stock->Reading(); }));
    Drain();
  }
  // Runs one ticker read to its end, its result applied.
  void ReadTicker() {
    // An earlier read must be finished before this, since a timer tick during a read starts none
    // and the count would not grow by one.
    const int requests = Ticker->Requests();
    Stock->DoRateTimer();
    FinishRead();
    EXPECT_EQ(Ticker->Requests(), requests + 1);
  }
  // The 500 answer keeps the read that Start begins from changing the table until a test sets its
  // own answer. Without trust the path of the authority's file is empty.
  void UseTicker(bool trusted = true, long timeoutSeconds = kStockTickerTimeoutSeconds) {
    Ticker = std::make_unique<TTickerServer>(FTemp.File("ca.pem"));
    Ticker->SetAnswer(kTickerPath, {500, "Internal Server Error", ""});
    StockSettings = {Ticker->Host(), trusted ? FTemp.File("ca.pem") : "", timeoutSeconds};
  }

  // Null until UseTicker runs, so ReadTicker needs that call first.
  std::unique_ptr<TTickerServer> Ticker;
};

}  // namespace

TEST(TickerRate, AnswerShapes) {
  // The flag and the price may each be a JSON string or a bare value, and a decimal comma is read
  // as a point. 1e5000 overflows even an 80-bit long double, whose largest value is about
  // 1.2e4932.
  const struct {
    std::string Body;
    long double Rate;  // 0: no rate
  } cases[] = {
      {TickerBody("true", "\"0.0123\""), 0.0123L},
      {TickerBody("\"true\"", "0.5"), 0.5L},
      {TickerBody("true", "\"0,25\""), 0.25L},
      {TickerBody("false", "\"0.0123\""), 0},
      {TickerBody("\"false\"", "\"0.0123\""), 0},
      {TickerBody("true", "\"x\""), 0},
      {TickerBody("true", "\"0\""), 0},
      {TickerBody("true", "\"-1\""), 0},
      {TickerBody("true", "\"1e5000\""), 0},
      {TickerBody("true", "null"), 0},
      {R"({"result":true,"data":[]})", 0},
      {R"({"result":true,"data":[1]})", 0},
      {R"({"result":true,"data":{"ticker":{"latest":"1"}}})", 0},
      {R"({"result":true})", 0},
      {"[1,2]", 0},
      {"not json", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    // value_or(0) makes a missing rate and a rate of 0 look the same here.
    const std::optional<long double> rate = ParseTickerRate(c.Body);
    EXPECT_EQ(rate.value_or(0), c.Rate) << c.Body;
  }
}

TEST_F(StockCore, SeedsCloudRatiosAndInverseLookUps) {
  Start();
  EXPECT_EQ(Stock->RatesText(), std::string(kSeeds) + "}");
  // A seeded 0 and an unknown pair both answer 0, and so do their inverses, with no division by
  // zero.
  const struct {
    const char* From;
    const char* To;
    long double Rate;
  } before[] = {
      {"JXT", "USD", 0}, {"USD", "JXT", 0}, {"ABC", "USD", 0}, {"USD", "ABC", 0}, {"BTC", "BTC", 0}};
  for (const auto& c : before) EXPECT_EQ(FCore->GetRate(c.From, c.To), c.Rate) << c.From << "/" << c.To;

  // Dollars for BTC, LTC, ETH and TRX in this order. The first three are also stored under their Z
  // names, so four numbers add seven pairs.
  Stock->SetCloudRatio(40000, 100, 2000, 0.1L);
  const struct {
    const char* From;
    const char* To;
    long double Rate;
  } after[] = {{"ZBTC", "USD", 40000}, {"ZLTC", "USD", 100}, {"USD", "ETH", 1 / 2000.0L},
               {"TRX", "USD", 0.1L},   {"BTC", "BTC", 0},    {"btc", "USD", 0}};
  for (const auto& c : after) EXPECT_EQ(FCore->GetRate(c.From, c.To), c.Rate) << c.From << "/" << c.To;
  // Comparing the whole text also pins the order: new pairs follow the seeds.
  EXPECT_EQ(Saved(), std::string(kSeeds) +
                         R"(,"BTC/USD":40000.0,"LTC/USD":100.0,"ETH/USD":2000.0,"TRX/USD":0.1,)"
                         R"("ZBTC/USD":40000.0,"ZLTC/USD":100.0,"ZETH/USD":2000.0})");
  EXPECT_EQ(Saved(), Stock->RatesText());
}

TEST_F(StockCore, SavedTableLoadsWhatIsANumber) {
  std::filesystem::create_directories(NetworkFile("testnet/values"));
  // Only 0.5 and 3 survive the load; the string and the null are dropped. QVX keeps its seeded
  // position, while XYZ goes to the end and is written back as 3.0.
  SaveTable(R"({"QVX/USD":0.5,"ABC/USD":"7","NUL/USD":null,"XYZ/USD":3})");
  Start();
  EXPECT_EQ(FCore->GetRate("USD", "QVX"), 2);
  EXPECT_EQ(FCore->GetRate("XYZ", "USD"), 3);
  EXPECT_EQ(FCore->GetRate("ABC", "USD"), 0);
  EXPECT_EQ(FCore->GetRate("NUL", "USD"), 0);
  EXPECT_EQ(Stock->RatesText(),
            R"({"EUR/USD":0.0,"JXT/USD":0.0,"QVX/USD":0.5,"USDT/USD":0.0,"TRON_USDT/USD":0.0,)"
            R"("XYZ/USD":3.0})");
}

TEST_F(StockCore, DexPairOverridesOneDirection) {
  std::filesystem::create_directories(NetworkFile("testnet/values"));
  SaveTable(R"({"QVX/USD":0.5})");
  Start();
  // The later entry for the same pair wins, giving 0.02. The opposite direction still comes from
  // the saved 0.5 as 1 / 0.5 = 2, not from the DEX price, which would give 50.
  Stock->SetDEXPairs({{"QVX", "USD", 0, 0, 0, 0, 0.01L}, {"QVX", "USD", 0, 0, 0, 0, 0.02L}});
  EXPECT_EQ(FCore->GetRate("QVX", "USD"), 0.02L);
  EXPECT_EQ(FCore->GetRate("USD", "QVX"), 2);
}

TEST_F(StockCore, DexPairsComeThroughAConnectionOpenedForThem) {
  StartAndSignIn();
  // The log-in asked the DEX client to connect for the pairs: they come, it disconnects once.
  EXPECT_EQ(FLog.Count("DEXClient.Disconnect"), 0);
  Stock->SetDEXPairs({});
  Stock->SetDEXPairs({});
  EXPECT_EQ(FLog.Count("DEXClient.Disconnect"), 1);
  // A ready client is asked for the pairs and stays connected.
  FDoubles.DEXReady = true;
  Stock->DoDEXRateTimer();
  Stock->SetDEXPairs({});
  EXPECT_EQ(FLog.Count("DEXClient.Disconnect"), 1);
  EXPECT_EQ(FLog.Count("DEXClient.SendRequestPairs"), 1);
}

TEST_F(StockCore, TickerReadsChangeTheTableOnlyForAGoodPrice) {
  UseTicker();
  std::atomic<int> offMainThread = 0;
  // Counts screen calls made on another thread; atomic because such a call would run there.
  FLog.Faults["UI.SetUSDRate"] = [&] { offMainThread += !IsMainThread(); };
  Start();
  // The first read must be over before ReadTicker can start and count its own.
  FinishRead();
  // Nobody is logged in: the rate is kept and saved, not shown.
  Ticker->SetAnswer(kTickerPath, {200, "OK", TickerBody("true", "\"0.01\"")});
  ReadTicker();
  EXPECT_EQ(FCore->GetRate("QVX", "USD"), 0.01L);
  EXPECT_FALSE(FLog.Has("UI.SetUSDRate QVX 0.010000"));
  SignIn();

  // A rejected answer repeats the rate of the last good one. The 500 answer carries a well-formed
  // price, so its status alone must reject it.
  const struct {
    TTickerServer::TAnswer Answer;
    long double Rate;   // the table's rate after the read
    const char* Saved;  // and as the saved table writes it
  } cases[] = {
      {{200, "OK", TickerBody("true", "\"0.0123\"")}, 0.0123L, "0.0123"},
      {{200, "OK", TickerBody("false", "\"0.5\"")}, 0.0123L, "0.0123"},
      {{200, "OK", TickerBody("true", "\"x\"")}, 0.0123L, "0.0123"},
      {{500, "Internal Server Error", TickerBody("true", "\"0.5\"")}, 0.0123L, "0.0123"},
      {{200, "OK", R"({"result":true,"data":[]})"}, 0.0123L, "0.0123"},
      {{200, "OK", TickerBody("true", "0.02")}, 0.02L, "0.02"},
  };
  for (const auto& c : cases) {
    Ticker->SetAnswer(kTickerPath, c.Answer);
    ReadTicker();
    EXPECT_EQ(FCore->GetRate("QVX", "USD"), c.Rate) << c.Answer.Body;
    EXPECT_EQ(Saved(), Stock->RatesText()) << c.Answer.Body;
    // The closing comma, there because USDT/USD follows, stops 0.0123 from matching a longer
    // number.
    EXPECT_NE(Saved().find(std::string("\"QVX/USD\":") + c.Saved + ","), std::string::npos) << Saved();
  }
  // Six reads lead to two screen calls, one for each accepted price.
  EXPECT_EQ(FLog.Starting("UI.SetUSDRate"),
            (std::vector<std::string>{"UI.SetUSDRate QVX 0.012300", "UI.SetUSDRate QVX 0.020000"}));
  EXPECT_EQ(offMainThread, 0);
  EXPECT_EQ(Ticker->LastMethod(), "GET");
  EXPECT_EQ(Ticker->LastHeader("Accept"), "application/json");
  EXPECT_EQ(Ticker->LastHeader("Cache-Control"), "max-age=0");
}

TEST_F(StockCore, UntrustedTickerChangesNothing) {
  UseTicker(false);
  // The price itself is good, so only the failed handshake can keep the rate at 0.
  Ticker->SetAnswer(kTickerPath, {200, "OK", TickerBody("true", "\"0.5\"")});
  Start();
  FinishRead();
  EXPECT_EQ(FCore->GetRate("QVX", "USD"), 0);
  EXPECT_EQ(Ticker->Requests(), 0);  // the handshake failed before any request
}

TEST_F(StockCore, StalledTickerTimesOut) {
  UseTicker(true, 1);
  const std::string body = TickerBody("true", "\"0.5\"");
  // The pause of 2.5 seconds between halves of the body outlasts the timeout of 1 second.
  Ticker->SetAnswer(kTickerPath, {200, "OK", body, body.size() / 2, std::chrono::milliseconds(2500)});
  Start();
  FinishRead();
  EXPECT_EQ(Ticker->Requests(), 1);
  EXPECT_EQ(FCore->GetRate("QVX", "USD"), 0);
  // One read at a time: a timer tick during a read starts none.
  Stock->DoRateTimer();
  Stock->DoRateTimer();
  FinishRead();
  const std::string log = LogText("stock");
  size_t started = 0;
  // Expects two starts: the read begun by Start and the one from the first timer tick.
  for (size_t at = log.find("Get QVX course: "); at != std::string::npos;
       at = log.find("Get QVX course: ", at + 1))
    ++started;
  EXPECT_EQ(started, 2u);
}

TEST_F(StockCore, DestroyedDuringARead) {
  UseTicker();
  const std::string body = TickerBody("true", "\"0.5\"");
  Ticker->SetAnswer(kTickerPath, {200, "OK", body, body.size() / 2, std::chrono::milliseconds(3000)});
  Start();
  // Waits until the server has the request, so the core is destroyed while the answer is still
  // held back by its 3-second pause.
  ASSERT_TRUE(Poll([&] { return Ticker->Requests() == 1; }));
  EXPECT_TRUE(Stock->Reading());
  SetAppCore(nullptr);
  FCore.reset();
  // Runs whatever was posted to the main loop, now that the core is gone.
  Drain();
}
