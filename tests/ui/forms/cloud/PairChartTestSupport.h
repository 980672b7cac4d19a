#pragma once
// The bench of the pair chart: the markets list, the chart and the order
// placement made through the UI core; a core that reflects notify events
// back to the screens, as the real one does, and keeps the start of every
// candle request; and the chart's clock standing at one fixed moment.

#include <QDateTime>

#include "Form.DEX.MarketsShedule.h"
#include "Form.DEXExchanges.h"
#include "Form.DEXMarkets.h"
#include "ShellFormsTestSupport.h"

class TPairChartCore : public TShellCore {
 public:
  std::vector<TDateTime> CandlesFrom;
  void SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                           int32_t eventCode) override {
    TShellCore::SetCloudNotifyEvent(symbol1, symbol2, eventCode);
    UI().SetCloudNotifyEvent(symbol1, symbol2, eventCode);
  }
  void CloudRequestCandles(const std::string& symbol1, const std::string& symbol2, TDateTime beginDate,
                           int32_t intervalType) override {
    // The date is kept apart: the journal writes it rounded.
    Record("CloudRequestCandles", symbol1, symbol2, intervalType);
    CandlesFrom.push_back(beginDate);
  }
};

class PairChartTest : public ShellFormsTest {
 protected:
  static QDateTime Now() { return QDateTime(QDate(2024, 3, 5), QTime(9, 2), Qt::UTC).toLocalTime(); }

  void SetUp() override {
    ShellFormsTest::SetUp();
    SetAppCore(Chart);
    RegisterDEXExchangesScreen();
    RegisterDEXMarketsScreen();
    RegisterScreen(TScreenSlot::DEXMarketsShedule,
                   [] { return new TDEXMarketsShedule([] { return Now(); }); });
  }
  static TPair Pair(const std::string& symbol1, const std::string& symbol2) {
    TPair pair;
    pair.Symbol1 = symbol1;
    pair.Symbol2 = symbol2;
    pair.Ratio = 0.5L;
    pair.Volume = 1200;
    pair.High = 0.6L;
    pair.Low = 0.4L;
    pair.Percent = 2.5L;
    return pair;
  }
  // The markets list opened, its summary in, and the row of `symbol1`/BTC
  // tapped: the chart of that pair.
  TDEXMarketsShedule* OpenChart(const std::string& symbol1 = "JXT") {
    UI->TUICore::ShowDEXExchanges();
    UI->TUICore::SetCloudPairsSummary({Pair("JXT", "BTC"), Pair("LTC", "BTC")});
    auto* markets = Active<TDEXExchangesForm>();
    if (markets == nullptr) return nullptr;
    markets->resize(TBaseForm::kWidth, TBaseForm::kHeight);
    markets->show();
    QCoreApplication::processEvents();
    for (TMarketItemFrame* row : markets->ShownRows(0))
      if (row->Symbol1() == symbol1) ClickThroughWindow(row);
    auto* chart = Active<TDEXMarketsShedule>();
    if (chart != nullptr) {
      chart->resize(TBaseForm::kWidth, TBaseForm::kHeight);
      chart->show();
      QCoreApplication::processEvents();
    }
    return chart;
  }
  // The core's exchange calls since the last look, but for the markets
  // list's own (its summary and the notifications it turns on).
  std::vector<std::string> Asked() {
    std::vector<std::string> asked;
    for (const std::string& line : Chart->Journal)
      if ((line.starts_with("Cloud") || line.starts_with("SetCloudNotifyEvent")) &&
          !line.starts_with("CloudRequestPairsSummary") && !line.starts_with("CloudSetNotifications"))
        asked.push_back(line);
    Chart->Journal.clear();
    return asked;
  }
  // `count` one-minute candles ending at the window's end, the price rising
  // by one a candle from `price`.
  static TDataCandles Minutes(const TDEXMarketsShedule& form, int count, long double price = 100) {
    TDataCandles candles;
    const int64_t end = form.CandlesTransform.FirstTime + 60 * 60;
    for (int i = 0; i < count; ++i) {
      TDataCandle candle;
      candle.Time = end - (count - 1 - i) * 60;
      candle.DateTime = static_cast<TDateTime>(candle.Time) / 86400 + 25569;
      candle.Open = price + i;
      candle.Close = price + i + 0.5L;
      candle.Min = price + i - 1;
      candle.Max = price + i + 1;
      candle.Volume = 5;
      candles.push_back(candle);
    }
    return candles;
  }

  std::shared_ptr<TPairChartCore> Chart = std::make_shared<TPairChartCore>();
};
