// The pair chart of the cloud exchange through the program's own screens, as
// a new user walks them: the real core on the one-machine network in this
// process (127.0.29.17) and a scripted line server on 127.0.0.1 that stands
// in for the cloud service, answering candles of the interval asked for up
// to the present. From the first start to the main menu, then the markets
// list, the JXT/BTC row, the chart with its newest candles at the right end
// (its picture kept), the interval "1h", and Buy: the placement on its Buy
// tab.
#include <optional>

#include "CloudScript.h"
#include "Form.DEX.MarketsShedule.h"
#include "Form.DEXExchanges.h"
#include "Form.DEXMarkets.h"
#include "ScreensWalk.h"

namespace {

constexpr char kChartConnection[] = "C1";
constexpr char kChartToken[] = "TOK9";
// Cloud symbol IDs: BTC 1, LTC 2, ETH 3, JXT 4.
constexpr char kChartSummary[] =
    "<4 1 0.5 1000 z 1700000000 0.45 z 0.4 0.6> <2 1 0.002 50 z 1700000000 0.0021 z 0.001 0.003>";
constexpr int kChartCandles = 30;

class PairChartWalk : public TScreensWalkTest {
 protected:
  PairChartWalk() : TScreensWalkTest(17, "pair-chart") {}
  void TearDown() override {
    // The service goes while the UI loop it reports on still exists.
    SetAppCore(nullptr);
    FCloud.reset();
    TScreensWalkTest::TearDown();
  }
  TAppServiceFactories Factories() override {
    FCloud = std::make_unique<TScriptedCloud>(
        kChartConnection, [this](const std::string& line) { return Answer(line); }, false);
    SetLocalService("cloud", {{"host", "127.0.0.1"}, {"port", FCloud->Port()}});
    return ProgramFactories(TProgramSettings{}, {});
  }
  // Thirty candles of the asked interval (1 minute or 1 hour), the last one
  // ending at the present interval's start, rising by 0.01 each.
  static std::string Candles(const std::vector<std::string>& request) {
    const int seconds = request.back() == "5" ? 3600 : 60;
    const int64_t now = QDateTime::currentSecsSinceEpoch() / seconds * seconds;
    std::string elements;
    for (int i = 0; i < kChartCandles; ++i) {
      const double open = 0.4 + i * 0.01;
      elements += " <" + std::to_string(now - (kChartCandles - 1 - i) * seconds) + " " +
                  std::to_string(open) + " " + std::to_string(open + 0.005) + " " +
                  std::to_string(open - 0.004) + " " + std::to_string(open + 0.009) + " " +
                  std::to_string(10 + i) + ">";
    }
    return request[3] + " " + request[4] + " " + request.back() + elements;
  }
  std::optional<std::string> Answer(const std::string& line) {
    const std::string word = TScriptedCloud::Word(line);
    const std::string head = "_" + word + " " + kChartConnection + " " + kChartToken;
    const std::vector<std::string> fields = TScriptedCloud::Fields(line);
    if (word == "CheckPW")
      return std::string("_StartClient x ") + kChartToken + " 1 " + std::to_string(Core().GetAccountID());
    if (word == "GetCrRatio") return "_GetCrRatio x 40000 100 2000 0.1";
    if (word == "SetNotifications") return head + " 1";
    if (word == "GetPairsSummary") return head + " " + kChartSummary;
    if (word == "GetOffersD") return head + " <1 11 7 1 4 1 0.49 10 4 1700000000 1700000000 1701728000>";
    if (word == "GetCandles" && fields.size() >= 7) return head + " " + Candles(fields);
    if (word == "GetTradingHistory") return head + " 4 1 <1 2.5 0.5 1700000000>";
    if (word == "GetWaletFullInfo")
      return "GetWaletFullInfo x y addrB=2,5 " + line.substr(line.rfind(' ') + 1);
    if (word == "GetOfferAccount") return "_GetOfferAccount x 1";
    return std::nullopt;
  }
  bool Serve(const std::function<bool()>& done) {
    return RunUntil(
        [&] {
          FCloud->Serve();
          return done();
        },
        30s);
  }
  std::string Seen() const {
    return "requests: " + testing::PrintToString(FCloud->Requests()) +
           " unanswered: " + testing::PrintToString(FCloud->Unanswered());
  }

  std::unique_ptr<TScriptedCloud> FCloud;
};

TEST_F(PairChartWalk, TheChartOfARowShowsItsNewestCandlesTakesAnIntervalAndOpensBuy) {
  ASSERT_NE(FirstStart({"charts@example.com"}), nullptr);
  ASSERT_FALSE(HasFatalFailure());

  UI().ShowDEXExchanges();
  auto* markets = Active<TDEXExchangesForm>();
  ASSERT_NE(markets, nullptr) << Asked();
  TMarketItemFrame* row = nullptr;
  ASSERT_TRUE(Serve([&] {
    for (TMarketItemFrame* shown : markets->ShownRows(0))
      if (shown->Symbol1() == "JXT" && shown->LastPriceText->text() == "0.5") row = shown;
    return row != nullptr;
  })) << Seen();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(row));

  auto* chart = Active<TDEXMarketsShedule>();
  ASSERT_NE(chart, nullptr) << Asked();
  EXPECT_EQ(chart->NavigationBar->Caption->text().toStdString(), "JXT/BTC");
  ASSERT_TRUE(Serve([&] { return chart->Chart->Candles.Data.size() == kChartCandles; })) << Seen();
  ASSERT_TRUE(Serve([&] {
    return !TDEXMarketsShedule::TradeRows(chart->TradeHistoryBox).empty() &&
           TDEXMarketsShedule::TradeRows(chart->TradeHistoryBox)[0]->AmountText->text() == "0.5";
  })) << Seen();
  // Twenty candles wide, at the right end: the newest candle is drawn last.
  EXPECT_EQ(chart->Chart->Duration(), 20000);
  EXPECT_TRUE(chart->Chart->EOE());
  KeepPicture(chart, "minutes");
  ASSERT_FALSE(chart->Chart->Candles.Drawn.empty());
  EXPECT_EQ(chart->Chart->Candles.Drawn.back().Index, kChartCandles - 1);
  EXPECT_LE(chart->Chart->Candles.Drawn.back().Full.right(), chart->Chart->CandleArea().right());

  // The interval "1h" from the picker: a new window of hour candles.
  const long asked = FCloud->Count("GetCandles");
  ASSERT_NO_FATAL_FAILURE(Click(chart->Line1));
  ASSERT_NO_FATAL_FAILURE(Click(chart->DEXTiming->Intervals[4].Rect));
  EXPECT_EQ(chart->TimeIntervalText->text().toStdString(), "1h");
  ASSERT_TRUE(Serve([&] {
    return FCloud->Count("GetCandles") == asked + 1 && chart->CandlesTransform.GetIntervalCode() == 5 &&
           chart->Chart->Candles.Data.size() == kChartCandles && chart->CandlesTransform.GetLastTime() > 0;
  })) << Seen();
  std::string hours;
  for (const std::string& line : FCloud->Requests())
    if (TScriptedCloud::Word(line) == "GetCandles") hours = line;
  EXPECT_EQ(TScriptedCloud::Fields(hours).back(), "5") << hours;
  EXPECT_TRUE(chart->Chart->EOE());
  KeepPicture(chart, "hours");

  ASSERT_NO_FATAL_FAILURE(Click(chart->BuyRectangle));
  auto* placement = Active<TDEXMarketsForm>();
  ASSERT_NE(placement, nullptr) << Asked();
  EXPECT_EQ(placement->TabControl->currentIndex(), 0);
  EXPECT_EQ(placement->lblSell->text().toStdString(), "Buy JXT");
  KeepPicture(placement, "buy");
}

}  // namespace
