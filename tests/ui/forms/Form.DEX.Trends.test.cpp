/*
 * Checks the trends screen of one DEX pair: header figures, price and depth charts, order book,
 * trades, tabs and connection state. The fixture creates the form through the application, sets
 * ABC/NUBX, shows it as the active form and then empties the request log, so a test sees just the
 * calls it causes. Tests hand answers straight to the form or click through its window, then
 * compare chart points, axis ranges, widget places and logged requests. Candle, book and trade
 * answers need an active form, so tests that hide it do so on purpose. The last test reads pixels
 * from the display itself.
 */
#include "Form.DEX.Trends.h"

#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <typeinfo>
#include <utility>

#include "DEXTestSupport.h"
#include "Frame.DEX.OrderBookItem.h"
#include "Frame.DEX.TradeItem.h"
#include "KitFieldClicks.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "UI.FigureLabel.h"
#include "UiTestSupport.h"
#include "WindowWait.h"

namespace {

// Dates are counted in days, so an hour is a twenty-fourth of one.
constexpr double kHour = 1.0 / 24;

// `count` hourly candles, newest first, the newest at 1 March 2023 12:00;
// candle i (0 newest) opens at 10 + i, closes at 10.5 + i and trades i + 1.
TDexCandles HourlyCandles(int count) {
  TDexCandles candles;
  // Example: candle 2 is from 10:00, opens at 12, closes at 12.5, ranges from 11 to 14 and trades
  // 3. Each candle closes above its open, so they all rise, and older ones are both dearer and
  // larger; the tests' expected ranges rest on this.
  for (int i = 0; i < count; ++i) {
    TDexCandle candle;
    candle.DateTime = 44986.5 - i * kHour;
    candle.Open = 10 + i;
    candle.Close = 10.5 + i;
    candle.Min = 9 + i;
    candle.Max = 12 + i;
    candle.Volume = i + 1;
    candles.push_back(candle);
  }
  return candles;
}

// The rows of class T in `list` but those freed (hidden until deleted); the
// classes have no meta-object, so findChildren cannot tell them apart.
template <class T>
std::vector<T*> RowsOf(QWidget* list) {
  std::vector<T*> rows;
  for (QWidget* child : list->findChildren<QWidget*>()) {
    auto* row = dynamic_cast<T*>(child);
    if (row == nullptr) continue;
    // A freed row is recognised by the widget it lies in, not by itself.
    const QWidget* container = row->parentWidget();
    // Both conditions are needed. A widget that was never shown also counts as hidden in Qt, but
    // without the explicit flag; and rows under a closed tab are not hidden themselves, so they
    // are still counted.
    if (!(container->isHidden() && container->testAttribute(Qt::WA_WState_ExplicitShowHide)))
      rows.push_back(row);
  }
  return rows;
}

// Builds a live update whose `ratio` is the last price, which becomes the candle's close. Open and
// volume are fixed: a volume of 500 puts the top of the volume axis at 500 / 0.2 = 2500.
TDexCandleUpdate Update(const char* pair, int32_t period, long double low, long double high,
                        long double ratio) {
  TDexCandleUpdate update;
  update.Pair = pair;
  update.Period = period;
  update.Min = low;
  update.Max = high;
  update.Ratio = ratio;
  update.Open = 10;
  update.Volume = 500;
  return update;
}

// A trends screen of the window's size, shown, with ZBTC/TRON_USDT at
// `price` for its last, smallest and highest prices.
std::unique_ptr<TDEXTrendsForm> ShownPairScreen(long double price) {
  // This form is separate from the fixture's and belongs to the caller, so it can be made anew for
  // each language.
  auto form = std::make_unique<TDEXTrendsForm>();
  form->resize(TBaseForm::kWidth, TBaseForm::kHeight);
  form->SetPair({"ZBTC", "TRON_USDT", 123456789.12L, -12.34L, price, price, price});
  form->show();
  // Label heights and wrapped lines are read by the callers, so the layout has to settle before
  // the form is handed out.
  QCoreApplication::processEvents();
  return form;
}

// Gives each test a shown, active form on ABC/NUBX with an empty request log. Form is made by the
// application and is not deleted here; Candles and Depth reach the two charts inside it.
class DEXTrends : public DEXFormsTest {
 protected:
  void SetUp() override {
    DEXFormsTest::SetUp();
    Application().CreateStartForms();
    Application().CreateForm(Form);
    // The pair comes before the show, so that the screen never appears in its state without a
    // pair.
    Form->SetPair(Pair);
    ShowActive(Form);
    // Must stay last: setting the pair sends requests, which would otherwise turn up in the first
    // comparison of each test.
    TakeDexCalls();
  }
  TxxChartControl& Candles() { return *Form->FChartControlCandles; }
  TxxChartControl& Depth() { return *Form->FChartControlVolumes; }
  // The label a chart axis gives `value`.
  static std::string Label(TxxChartCustomAxis& axis, double value) {
    // Calls the axis's own label handler, so any value can be tried without a tick standing there.
    // The text stays empty if the handler writes nothing.
    QString text;
    axis.OnGetTickLabelText(axis, value, text);
    return text.toStdString();
  }

  // The last number, 11, is the price the header shows as "11.000 NUBX".
  TDexPair Pair{"ABC", "NUBX", 1000, -2.5, 9, 14, 11};
  TDEXTrendsForm* Form = nullptr;
};

TEST_F(DEXTrends, APairAsksItsDataInOrderAndAnEmptyOneIsZBTCOverNUBX) {
  // The empty pair takes both symbols from the default and shows zeros; its change of 0 is
  // coloured as a rise.
  const struct {
    TDexPair Pair;
    const char* Text;
    const char* LastPrice;
    const char* Change;
  } cases[] = {{{"ABC", "NUBX", 1000, -2.5, 9, 14, 11}, "ABC/NUBX", "11.000 NUBX", "-2.50%"},
               {{}, "ZBTC/NUBX", "0.000 NUBX", "0.00%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // The first case sets the pair the fixture has already set, and the full list of requests is
    // still expected: setting a pair here always asks again.
    Form->SetPair(c.Pair);
    const std::string pair = c.Text;
    // The first number of the candle request is the time frame, and 0 to 30 are the places asked
    // for, 31 candles in all.
    EXPECT_EQ(TakeDexCalls(), (std::vector<std::string>{
                                  "DEXRequestPairConfig " + pair, "DEXSubscribe " + pair,
                                  "DEXRequestCandles " + pair + " 0 0 30", "DEXRequestTrades " + pair}));
    EXPECT_EQ(Form->FirstPairLabel->text().toStdString() + "/" + Form->SecondPairLabel->text().toStdString(),
              pair);
    EXPECT_EQ(Form->LastPricePriceLabel->text().toStdString(), c.LastPrice);
    EXPECT_EQ(Form->PriceChange24hPercentLabel->text().toStdString(), c.Change);
    EXPECT_EQ(Form->PriceChange24hPercentLabel->palette().color(QPalette::WindowText).rgba(),
              c.Pair.Percent < 0 ? kDexSell : kDexBuy);
    EXPECT_EQ(Form->BuyPriceTokenLabel->text().toStdString(), "(NUBX)");
  }
}

// Until its pair is set the screen offers the choice of one instead of a lone
// "/", captions without values and buttons that would open no pair.
TEST_F(DEXTrends, WithoutAPairTheScreenAsksForOne) {
  // A fresh form is needed, since the fixture's already has its pair.
  TDEXTrendsForm form;
  // The form is never shown, so isVisible would be false for everything in it; isVisibleTo tells
  // what would be seen if it were.
  EXPECT_TRUE(form.NoPairState->isVisibleTo(&form));
  EXPECT_EQ(form.NoPairState->Line->text(), UIText(TUIText::ChoosePairToTrade));
  EXPECT_FALSE(form.VertScrollBox->isVisibleTo(&form));
  EXPECT_FALSE(form.DEXBuySellFrame1->isVisibleTo(&form));
  form.SetPair(Pair);
  EXPECT_FALSE(form.NoPairState->isVisibleTo(&form));
  EXPECT_TRUE(form.VertScrollBox->isVisibleTo(&form));
  EXPECT_TRUE(form.DEXBuySellFrame1->isVisibleTo(&form));
}

TEST_F(DEXTrends, CandlesFillThePriceChartWithTheirOwnScales) {
  // A short answer keeps the places of the 31 candles asked: its candles
  // are as wide as in a full one.
  const struct {
    int Count;
    double N;
  } cases[] = {{31, 31}, {10, 31}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Count);
    const TDexCandles candles = HourlyCandles(c.Count);
    Form->SetCandles("ABC/NUBX", 4, 0, 30, candles);
    EXPECT_EQ(Form->Period(), 4);
    // From the first to the last of 31 hourly candles there are 30 steps, or 1.25 days, even when
    // only 10 candles came.
    const double span = 30 * kHour;
    TxxChartAxisX& x = *Candles().AxisX();
    EXPECT_NEAR(x.Range().WholeMax() - x.Range().WholeMin(), span, 1e-9);
    // A fifth of the span is 0.25 days. The tolerance is smaller than the added 1e-11, so that
    // small extra is checked as well.
    EXPECT_NEAR(x.Step(), span / 5 + 1e-11, 1e-12);
    // Half a candle's place is kept free at each end, so that the outermost candles are not cut:
    // 1.25 / 31 / 2 is about 0.02 days.
    EXPECT_NEAR(x.Range().SideMargin(), span / c.N / 2, 1e-12);
    // A bar takes its candle's place less 4 pixels, which keeps neighbours apart.
    EXPECT_FLOAT_EQ(Form->BarSeries->BarWidth, float(Candles().width() / c.N - 4));
    ASSERT_EQ(Form->CandleSeries->PointCount(), c.Count);
    // Oldest first.
    EXPECT_DOUBLE_EQ(Form->CandleSeries->GetPoint(0).Argument, candles.back().DateTime);
    // The answer comes newest first and the series holds it turned round, so the newest candle,
    // with its open of 10, is the last point.
    EXPECT_DOUBLE_EQ(Form->CandleSeries->GetPoint(c.Count - 1).Open, 10);
    EXPECT_EQ(Form->BarSeries->GetPoint(0).Trend, TxxChartCandleStickTrend::Bullish);
    // The oldest candle has the highest price: 42 for 31 candles and 21 for 10. The lowest, 9, is
    // that of the newest.
    const double high = 12 + c.Count - 1;
    EXPECT_DOUBLE_EQ(Form->PriceMax(), high);
    EXPECT_DOUBLE_EQ(Form->PriceMin(), 9);
    EXPECT_DOUBLE_EQ(Candles().AxisY()->Range().WholeMax(), high);
    // The price axis reaches a quarter of the price range below the lowest price: 9 - 0.25 x 33 =
    // 0.75 for 31 candles. That extra part is a fifth of the whole axis, just the room the volume
    // bars take.
    EXPECT_DOUBLE_EQ(Candles().AxisY()->Range().WholeMin(), 9 - 0.25 * (high - 9));
    // Dividing by 0.2 lets the largest volume reach a fifth of the chart's height: 31 / 0.2 = 155.
    EXPECT_DOUBLE_EQ(Candles().SecondaryAxisY()->Range().WholeMax(), c.Count / 0.2);
    EXPECT_EQ(Form->BarSeries->AxisY(), Candles().SecondaryAxisY());
    // The X labels follow the time frame shown.
    const auto onChange = std::exchange(Form->TimeFrameComboBox->OnChange, nullptr);
    // The change handler is taken off meanwhile, so the choice alters only the label format: month
    // and year for entry 11, day and month for entry 6.
    Form->TimeFrameComboBox->setCurrentIndex(11);
    EXPECT_EQ(Label(x, 44986.5), "03.2023");
    Form->TimeFrameComboBox->setCurrentIndex(6);
    EXPECT_EQ(Label(x, 44986.5), "01.03");
    // The first entry is chosen again before the handler returns; the other way round, this change
    // would set it off.
    Form->TimeFrameComboBox->setCurrentIndex(0);
    Form->TimeFrameComboBox->OnChange = onChange;
  }
}

// What the price chart draws for answers of few or flat candles: each
// candle and volume bar inside the diagram at a candle's width, the newest at
// the right end, every bar standing on 0 (the smallest volume too), and no
// two grid labels reading the same.
TEST_F(DEXTrends, ChartsOfFewOrFlatCandlesAreDrawnInTheirPlace) {
  // Makes `count` hourly candles and lets `shape` alter each one; index 0 is the newest, as in
  // HourlyCandles.
  const auto candles = [](int count, auto shape) {
    TDexCandles made = HourlyCandles(count);
    for (int i = 0; i < count; ++i) shape(made[static_cast<size_t>(i)], i);
    return made;
  };
  // Each case is a way for a scale to collapse: no values at all, a single time, a price range of
  // zero, or prices so close that rounded labels could repeat.
  const struct {
    const char* Case;
    TDexCandles Candles;
  } cases[] = {
      {"no candle", {}},
      {"one candle", HourlyCandles(1)},
      {"two candles", HourlyCandles(2)},
      {"equal prices", candles(5, [](TDexCandle& c, int) { c.Open = c.Close = c.Min = c.Max = 10; })},
      {"equal volumes, prices a tenth apart", candles(5,
                                                      [](TDexCandle& c, int i) {
                                                        // Prices run from 10 to 10.45 over the five candles,
                                                        // so whole-number labels would read the same.
                                                        c.Open = c.Min = 10 + 0.1 * i;
                                                        c.Close = c.Max = 10.05 + 0.1 * i;
                                                        c.Volume = 7;
                                                      })},
      {"a full answer", HourlyCandles(31)},
  };
  // The empty answer first, on the chart as it starts; each later answer
  // replaces the one before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TDEXTrendsForm* const form = Form;
    form->SetCandles("ABC/NUBX", 4, 0, 30, c.Candles);
    // The canvas points are read only after the chart has had its events, so they belong to this
    // answer and not to the one before.
    QCoreApplication::processEvents();
    const TxxChartControl& chart = *form->FChartControlCandles;
    const QRectF diagram = chart.DiagramArea();
    // Above 200 pixels a place is more than 6 pixels wide, so the limits on the widths below mean
    // something.
    ASSERT_GT(diagram.width(), 200);
    const std::vector<TxxChartCandleStick>& sticks = form->CandleSeries->CanvasPoints();
    const std::vector<TxxChartBar>& bars = form->BarSeries->CanvasPoints();
    ASSERT_EQ(sticks.size(), c.Candles.size());
    ASSERT_EQ(bars.size(), c.Candles.size());
    // A candle's place: the diagram shared by the 31 candles asked.
    const double place = diagram.width() / 31;
    for (size_t i = 0; i < sticks.size(); ++i) {
      SCOPED_TRACE(i);
      // A body may run upwards from its first corner; normalized makes its width and height
      // positive before the edges are compared.
      const QRectF body = sticks[i].Body.normalized();
      // Holds for equal prices too, where the body has no height of its own.
      EXPECT_GE(body.width(), 2);
      EXPECT_LE(body.width(), place + 1);
      EXPECT_GE(body.left(), diagram.left() - 0.5);
      EXPECT_LE(body.right(), diagram.right() + 0.5);
      EXPECT_GE(body.top(), diagram.top() - 0.5);
      EXPECT_LE(body.bottom(), diagram.bottom() + 0.5);
      const QRectF bar = bars[i].Rect.normalized();
      EXPECT_GT(bar.width(), 0);
      EXPECT_LE(bar.width(), place + 1);
      EXPECT_GE(bar.left(), diagram.left() - 0.5);
      EXPECT_LE(bar.right(), diagram.right() + 0.5);
      EXPECT_NEAR(bar.bottom(), diagram.bottom(), 0.5) << "the bar stands on 0";
      // The hardest case is the full answer, where the smallest volume is 1 on an axis of 155, or
      // 1/155 of the diagram's height.
      EXPECT_GT(bar.height(), 0.5) << "the volume is drawn";
      // The tallest bar stays within the lowest fifth, the part the price axis leaves free below
      // the lowest price.
      EXPECT_LE(bar.height(), diagram.height() / 5 + 0.5);
    }
    // Oldest first: the newest candle ends the chart at its right.
    if (!sticks.empty()) {
      // Two places are allowed because the newest candle's centre lies half a place inside the
      // edge.
      EXPECT_GT(sticks.back().Body.center().x(), diagram.right() - 2 * place);
    }
    // The two axes are of different classes, so both are cast to their common base to share one
    // loop.
    for (const TxxChartCustomAxis* axis : {static_cast<const TxxChartCustomAxis*>(chart.AxisX()),
                                           static_cast<const TxxChartCustomAxis*>(chart.AxisY())}) {
      std::vector<std::string> shown;
      for (int i = 0; i < axis->TickCount(); ++i)
        if (axis->Ticks()[static_cast<size_t>(i)]->TextVisible)
          shown.push_back(axis->Ticks()[static_cast<size_t>(i)]->Text.toStdString());
      // A chart without candles has no price or time to name.
      if (sticks.empty()) {
        // Empty labels repeat by nature, so a chart without candles skips the check for distinct
        // texts.
        for (const std::string& text : shown) EXPECT_EQ(text, "");
        continue;
      }
      std::vector<std::string> distinct = shown;
      // unique removes only neighbours that are equal, so the texts have to be sorted first.
      std::sort(distinct.begin(), distinct.end());
      distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
      EXPECT_EQ(distinct.size(), shown.size()) << testing::PrintToString(shown);
    }
  }
}

TEST_F(DEXTrends, CandleAnswersThatAreNotForThisChartLeaveIt) {
  // Five candles of time frame 0 are the state to keep. The answers below bring time frame 2 and
  // three or no candles, so taking any part of one would show.
  Form->SetCandles("ABC/NUBX", 0, 0, 30, HourlyCandles(5));
  const struct {
    const char* Case;
    const char* Pair;
    int Count;
    bool Active;
  } cases[] = {{"another pair", "QVX/NUBX", 3, true},
               {"empty", "ABC/NUBX", 0, true},
               {"inactive", "ABC/NUBX", 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // The inactive case stands last because the form is not shown again afterwards.
    if (!c.Active) Form->hide();
    Form->SetCandles(c.Pair, 2, 0, 30, HourlyCandles(c.Count));
    EXPECT_EQ(Form->CandleSeries->PointCount(), 5);
    EXPECT_EQ(Form->Period(), 0);
  }
}

TEST_F(DEXTrends, ALiveUpdateRewritesTheNewestCandleOfItsOwnTimeFrameOnly) {
  // Before any candle only the header takes the last price.
  Form->CandleUpdate(Update("ABC/NUBX", 0, 1, 2, 1.5));
  // The update's ratio of 1.5 is the last price, shown with three decimals.
  EXPECT_EQ(Form->LastPricePriceLabel->text().toStdString(), "1.500 NUBX");
  EXPECT_EQ(Form->CandleSeries->PointCount(), 0);
  // The axis does not take its lower end from the update's low of 1 while there are no candles.
  EXPECT_DOUBLE_EQ(Candles().AxisY()->Range().WholeMin(), 0.01);
  Form->SetCandles("ABC/NUBX", 0, 0, 30, HourlyCandles(3));
  // Points are stored oldest first, so the third of three is the newest. Its time must stay the
  // same through the updates.
  const double newest = Form->CandleSeries->GetPoint(2).Argument;
  // The cases build on one another. Refused updates leave the answer's own figures, with a volume
  // axis of 3 / 0.2 = 15. The high of 20 then raises the top, and the later high of 11 does not
  // lower it: within one answer the price range only widens. The low of 9.5 likewise leaves 9 in
  // place.
  const struct {
    const char* Case;
    TDexCandleUpdate Update;
    bool Taken;
    double Close, PriceMax, PriceMin, VolumeMax;
  } cases[] = {
      {"another time frame", Update("ABC/NUBX", 4, 1, 100, 50), false, 10.5, 14, 9, 15},
      {"another pair", Update("QVX/NUBX", 0, 1, 100, 50), false, 10.5, 14, 9, 15},
      {"a higher high", Update("ABC/NUBX", 0, 9.5, 20, 19), true, 19, 20, 9, 2500},
      {"a shrinking high", Update("ABC/NUBX", 0, 9.5, 11, 10.7), true, 10.7, 20, 9, 2500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Form->CandleUpdate(c.Update);
    ASSERT_EQ(Form->CandleSeries->PointCount(), 3);
    const TxxChartCandleDataPoint& point = Form->CandleSeries->GetPoint(2);
    EXPECT_DOUBLE_EQ(point.Argument, newest);
    EXPECT_DOUBLE_EQ(point.Close, c.Close);
    EXPECT_DOUBLE_EQ(Form->PriceMax(), c.PriceMax);
    EXPECT_DOUBLE_EQ(Form->PriceMin(), c.PriceMin);
    EXPECT_DOUBLE_EQ(Candles().SecondaryAxisY()->Range().WholeMax(), c.VolumeMax);
    // The header's last price is compared only after updates the chart has taken, where it equals
    // the candle's close.
    if (c.Taken) {
      EXPECT_EQ(Form->BarSeries->GetPoint(2).Value, 500);
      EXPECT_EQ(Form->LastPricePriceLabel->text().toStdString(), FormatFixed(c.Close, 3, 3, '.') + " NUBX");
    }
  }
}

TEST_F(DEXTrends, TheBookFillsBothListsAndTheDepthChart) {
  TDexPairConfig config;
  config.Pair = "ABC/NUBX";
  // The counter's step gives price labels two decimals and the base's step gives amount labels
  // one, as checked at the end.
  config.MinCounter = 0.01L;
  config.MinBase = 0.1L;
  Form->SetPairConfig(config);
  // The price step is a fifth of the range: (12 - 10) / 5 = 0.4. For a range of 0.04 that would be
  // 0.008, less than the counter's step of 0.01, and 0 is expected instead. Amounts of 0 must give
  // bars of 0 and not a division by zero.
  const struct {
    const char* Case;
    TDexOrderBook Book;  // sell lines, then buy lines
    double Step, PriceMin, PriceMax;
    std::vector<double> Progress;
  } cases[] = {
      {"a spread of 1", {{{4, 11}, {2, 12}}, {{1, 10.5}, {3, 10}}}, 0.4, 10, 12, {1, 3, 4, 2}},
      {"a spread of 0.04", {{{4, 10.04}}, {{2, 10}}}, 0, 10, 10.04, {2, 4}},
      {"amounts of 0", {{{0, 10.5}}, {{0, 10}}}, 0.1, 10, 10.5, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Form->OrderBookFilling("ABC/NUBX", c.Book);
    EXPECT_NEAR(Depth().AxisX()->Step(), c.Step, 1e-12);
    EXPECT_DOUBLE_EQ(Depth().AxisX()->Range().WholeMin(), c.PriceMin);
    EXPECT_NEAR(Depth().AxisX()->Range().WholeMax(), c.PriceMax, 1e-12);
    EXPECT_EQ(Form->AreaSeriesBuying->PointCount(), int(c.Book.Buy.size()));
    EXPECT_EQ(Form->AreaSeriesSelling->PointCount(), int(c.Book.Sell.size()));
    // Each line's own amount, not a running sum.
    EXPECT_DOUBLE_EQ(Form->AreaSeriesBuying->GetPoint(0).Value, double(c.Book.Buy[0].Amount));
    std::vector<double> progress;
    // Buy rows come before sell rows, the order in which Progress lists them, although the book
    // itself is written with the sell lines first.
    for (QWidget* list : {Form->BuyOrderBookVertScrollBox, Form->SellOrderBookVertScrollBox}) {
      const double width = list->width();
      // A row's bar is its amount's share of the largest amount on both sides together, which is 4
      // in the cases that have amounts. Multiplying by 4 gives the amount back: 3 of 4 fills three
      // quarters of the width and reads as 3.
      for (TDEXOrderBookItem* row : RowsOf<TDEXOrderBookItem>(list))
        progress.push_back(double(row->AmountProgress()) / width * 4);
    }
    ASSERT_EQ(progress.size(), c.Progress.size());
    for (size_t i = 0; i < progress.size(); ++i) EXPECT_NEAR(progress[i], c.Progress[i], 1e-9) << i;
    // The longer side sets the height, at 20 pixels a row under the header.
    const int rows = int(std::max(c.Book.Buy.size(), c.Book.Sell.size()));
    EXPECT_EQ(Form->OrdersLayout->height(), rows * 20 + Form->BuyHeaderLayout->height());
  }
  // Price labels carry the decimals of the counter's smallest step.
  EXPECT_EQ(Label(*Depth().AxisX(), 10.5), FormatFixed(10.5, 2, 2, LocaleDecimalSeparator()));
  // Amounts follow the base's smallest step, so 2 is written with one decimal.
  EXPECT_EQ(Label(*Depth().AxisY(), 2), FormatFixed(2, 1, 1, LocaleDecimalSeparator()));
}

TEST_F(DEXTrends, PriceLabelDecimalsComeFromTheCountersSmallestStep) {
  // Decimals are those needed to write the step: 0.0001 needs 4 and 0.5 needs 1. Steps of 1 and
  // above need none, and a step of 0, meaning none is set, also gives none.
  const struct {
    long double MinCounter;
    int Decimals;
  } cases[] = {{0.01L, 2}, {0.0001L, 4}, {0.5L, 1}, {1, 0}, {10, 0}, {0, 0}};
  // Prices 9 to 42: ticks 5 apart need no decimals of their own.
  Form->SetCandles("ABC/NUBX", 4, 0, 30, HourlyCandles(31));
  // Stops the test if the tick distance changes: with fractional ticks a label could get decimals
  // from them, and the table would no longer test the counter's step alone.
  ASSERT_DOUBLE_EQ(Candles().AxisY()->CalculatedStep(), 5);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.MinCounter));
    TDexPairConfig config;
    config.Pair = "ABC/NUBX";
    config.MinCounter = c.MinCounter;
    Form->SetPairConfig(config);
    EXPECT_EQ(Label(*Candles().AxisY(), 12.3456),
              FormatFixed(12.3456, c.Decimals, c.Decimals, LocaleDecimalSeparator()));
  }
}

TEST_F(DEXTrends, OnlyThePairsAndTheConfigurationActWhileInactive) {
  Form->hide();
  // The change of the active form has to go through before the answers arrive; the line below
  // makes sure it did.
  QCoreApplication::processEvents();
  ASSERT_NE(Application().ActiveForm(), Form);
  // The pair is right in each of these calls, so being inactive is the only reason left to ignore
  // them.
  Form->SetCandles("ABC/NUBX", 0, 0, 30, HourlyCandles(3));
  Form->CandleUpdate(Update("ABC/NUBX", 0, 1, 2, 1.5));
  Form->OrderBookFilling("ABC/NUBX", {{{1, 2}}, {{1, 1}}});
  Form->SetDEXHistoryTrades("ABC/NUBX", {TDexTrade{}});
  Form->TradingAlert();
  EXPECT_EQ(Form->CandleSeries->PointCount(), 0);
  EXPECT_EQ(Form->AreaSeriesBuying->PointCount(), 0);
  EXPECT_TRUE(RowsOf<TDEXTradeItem>(Form->TradeItemsLayout).empty());
  EXPECT_EQ(TakeDexCalls(), std::vector<std::string>{});
  TDexPair moved = Pair;
  moved.Ratio = 13;
  TDexPair other = moved;
  // The foreign pair stands first in the list with another price, so taking the first entry
  // without comparing symbols would show 99.
  other.SymbolBase = "QVX";
  other.Ratio = 99;
  Form->SetPairs({other, moved});
  EXPECT_EQ(Form->LastPricePriceLabel->text().toStdString(), "13.000 NUBX");
  TDexPairConfig config;
  config.Pair = "ABC/NUBX";
  config.Rate = 7;
  config.Emission = 1000000.5L;
  config.Volume = 250;
  Form->SetPairConfig(config);
  EXPECT_EQ(Form->RatingDataLabel->text(), "7");
  EXPECT_EQ(Form->TotalAmountDataLabel->text().toStdString(), FormatAmount(1000000.5L, 10));
  EXPECT_EQ(Form->AmountCirculationDataLabel->text(), "250");
  // A configuration for another pair is dropped even though configurations are accepted while
  // inactive: the rating stays 7, not 1.
  config.Pair = "QVX/NUBX";
  config.Rate = 1;
  Form->SetPairConfig(config);
  EXPECT_EQ(Form->RatingDataLabel->text(), "7");
}

TEST_F(DEXTrends, TradesReplaceTheListAndAnEmptyListKeepsItsHeight) {
  // Opening the trades tab sends its own request, which is dropped so that the alert's request at
  // the end stands alone.
  Form->TradesButtonLayoutClick();
  TakeDexCalls();
  TDexTrade trade;
  trade.Side = "s";
  trade.Price = 11;
  trade.Amount = 2;
  Form->SetDEXHistoryTrades("ABC/NUBX", {trade, trade, trade});
  EXPECT_EQ(RowsOf<TDEXTradeItem>(Form->TradeItemsLayout).size(), 3u);
  // Three rows of 39 pixels make 117, plus the header.
  const int height = 3 * 39 + Form->TradesHeaderLayout->height();
  EXPECT_EQ(Form->TradesLayout->height(), height);
  Form->SetDEXHistoryTrades("QVX/NUBX", {});
  // The empty answer takes the rows away but leaves the height, so the page does not jump under
  // the reader.
  Form->SetDEXHistoryTrades("ABC/NUBX", {});
  QCoreApplication::processEvents();
  EXPECT_TRUE(RowsOf<TDEXTradeItem>(Form->TradeItemsLayout).empty());
  EXPECT_EQ(Form->TradesLayout->height(), height);
  // On an active screen an alert asks for the trades alone, not for the candles or the
  // configuration.
  Form->TradingAlert();
  EXPECT_EQ(TakeDexCalls(), std::vector<std::string>{"DEXRequestTrades ABC/NUBX"});
}

// At the window's size the tab chosen shows the start of its content
// without scrolling: its captions and first line are in view.
TEST_F(DEXTrends, EachTabsContentBeginsInViewOfTheWindow) {
  TDexPairConfig config;
  config.Pair = "ABC/NUBX";
  config.MinCounter = config.MinBase = 0.0001L;
  config.Rate = 7;
  Form->SetPairConfig(config);
  Form->SetCandles("ABC/NUBX", 4, 0, 30, HourlyCandles(31));
  Form->OrderBookFilling("ABC/NUBX", {{{2, 10}, {3, 9}}, {{1, 11}, {2, 12}}});
  TDexTrade trade;
  trade.Side = "s";
  trade.Price = 11;
  trade.Amount = 2;
  Form->SetDEXHistoryTrades("ABC/NUBX", {trade, trade});
  const QWidget* viewport = Form->VertScrollBox->viewport();
  // True only if the whole widget lies inside the viewport; one cut off at the bottom does not
  // count.
  const auto inView = [&](const QWidget* widget) {
    const QRect place(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
    return viewport->rect().contains(place);
  };
  // The widgets are looked up by functions when their case runs, after the tab has been clicked.
  // at(0) throws when a list has no row, so a missing first line fails the test instead of reading
  // past the end.
  const struct {
    const char* Case;
    std::function<QWidget*()> Tab;
    std::function<std::vector<const QWidget*>()> Start;
  } cases[] = {
      {"orders", [this] { return Form->OrdersButtonLayout; },
       [this] {
         return std::vector<const QWidget*>{
             Form->BuyHeaderLayout, Form->SellHeaderLayout,
             RowsOf<TDEXOrderBookItem>(Form->BuyOrderBookVertScrollBox).at(0),
             RowsOf<TDEXOrderBookItem>(Form->SellOrderBookVertScrollBox).at(0)};
       }},
      {"trades", [this] { return Form->TradesButtonLayout; },
       [this] {
         return std::vector<const QWidget*>{Form->TradesHeaderLayout,
                                            RowsOf<TDEXTradeItem>(Form->TradeItemsLayout).at(0)};
       }},
      {"overview", [this] { return Form->OverviewButtonLayout; },
       [this] {
         return std::vector<const QWidget*>{Form->RatingLabel, Form->RatingDataLabel};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // Each tab starts from the top, or the scroll position of one case could bring the next one's
    // content into view.
    Form->VertScrollBox->verticalScrollBar()->setValue(0);
    ClickThroughWindow(c.Tab());
    QCoreApplication::processEvents();
    // The click itself must not scroll either, since the test is about what is seen without
    // scrolling.
    ASSERT_EQ(Form->VertScrollBox->verticalScrollBar()->value(), 0);
    for (const QWidget* widget : c.Start()) {
      EXPECT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
      EXPECT_TRUE(inView(widget)) << typeid(*widget).name() << " at "
                                  << widget->mapTo(viewport, QPoint(0, 0)).y() << " of a view "
                                  << viewport->height() << " high";
    }
  }
}

// Beside the widest figures each caption of the pair's figures of at most
// half the line keeps one line, in either language, and every figure stays
// whole on its line.
TEST_F(DEXTrends, ThePairsFigureCaptionsKeepOneLineBesideTheirFigures) {
  for (const int language : {kUILanguageEnglish, kUILanguageRussian}) {
    SCOPED_TRACE(language);
    // The language is set before the form is made, so its captions are created in that language.
    SetUILanguage(language);
    const std::unique_ptr<TDEXTrendsForm> shown = ShownPairScreen(9876543210.98L);
    const TDEXTrendsForm& form = *shown;
    // Half of the line between the screen's two margins.
    const int half = (TBaseForm::kWidth - 2 * kScreenMargin) / 2;
    const std::pair<const QLabel*, const QLabel*> lines[] = {
        {form.LastPriceLabel, form.LastPricePriceLabel},
        {form.PriceChange24hLabel, form.PriceChange24hPercentLabel},
        {form.PriceReduction24hLabel, form.PriceReduction24hDataLabel},
        {form.PriceIncrease24hLabel, form.PriceIncrease24hDataLabel}};
    for (const auto& [caption, figure] : lines) {
      SCOPED_TRACE(caption->text().toStdString());
      // The width the caption would take unbroken; one longer than half the line may wrap, and its
      // height is then not checked.
      const int oneLine = caption->fontMetrics().horizontalAdvance(caption->text());
      if (oneLine <= half) {
        EXPECT_LT(caption->height(), 2 * caption->fontMetrics().lineSpacing());
      }
      // The table holds plain labels, so the figure is cast back to its real class to ask how many
      // lines it shows. This is checked for wrapped captions too.
      EXPECT_EQ(static_cast<const TFigureLabel*>(figure)->ShownLines().size(), 1);
    }
  }
  // The language is shared by the whole program, so it is put back for the tests that follow.
  SetUILanguage(kUILanguageEnglish);
}

// Beside figures of fourteen digits with a long quote ticker, as a pair
// usually shows them, every caption keeps one line in either language, so
// that each figure stays level with its caption.
TEST_F(DEXTrends, TheCaptionsKeepOneLineBesideUsualFigures) {
  for (const int language : {kUILanguageEnglish, kUILanguageRussian}) {
    SCOPED_TRACE(language);
    SetUILanguage(language);
    // Eleven digits before the point and three after it. Unlike the test above, no caption is
    // excused here for its length.
    const std::unique_ptr<TDEXTrendsForm> form = ShownPairScreen(98765987654.321L);
    for (const QLabel* caption : {form->LastPriceLabel, form->PriceChange24hLabel,
                                  form->PriceReduction24hLabel, form->PriceIncrease24hLabel}) {
      SCOPED_TRACE(caption->text().toStdString());
      EXPECT_LT(caption->height(), 2 * caption->fontMetrics().lineSpacing());
    }
  }
  SetUILanguage(kUILanguageEnglish);
}

// The demand and supply sides of the orders tab stand clearly apart: the
// demand's volumes do not run into the supply's prices.
TEST_F(DEXTrends, TheOrderSidesStandApart) {
  Form->OrderBookFilling("ABC/NUBX", {{{2, 10}}, {{1, 11}}});
  // The orders tab is opened first, so the two headers have their real places when they are
  // measured.
  ClickThroughWindow(Form->OrdersButtonLayout);
  QCoreApplication::processEvents();
  const QWidget* demand = Form->BuyHeaderLayout;
  const QWidget* supply = Form->SellHeaderLayout;
  // The right end of the demand side, taken in the form's coordinates so it can be compared with
  // the left edge of the supply side.
  const int demandEnd = demand->mapTo(Form, QPoint(demand->width(), 0)).x();
  EXPECT_GE(supply->mapTo(Form, QPoint(0, 0)).x() - demandEnd, kSpaceLarge);
}

// Each chart keeps as much room on its right as on its left, so that its
// price labels stay clear of the scroll box's edge and its indicator.
TEST_F(DEXTrends, BothChartsKeepEvenMarginsInTheScrollBox) {
  const QWidget* viewport = Form->VertScrollBox->viewport();
  const struct {
    const char* Case;
    QWidget* Switch;
    const TxxChartControl* Chart;
  } cases[] = {
      {"depth", Form->DepthLabelButton, Form->FChartControlVolumes},
      {"price", Form->PriceLabelButton, Form->FChartControlCandles},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // Only the chart chosen is shown, so each is switched to before it is measured.
    ClickThroughWindow(c.Switch);
    QCoreApplication::processEvents();
    ASSERT_TRUE(c.Chart->isVisible());
    const int left = c.Chart->mapTo(viewport, QPoint(0, 0)).x();
    // Without this, a chart that fills the whole width would pass with two equal margins of 0.
    EXPECT_GT(left, 0);
    // What remains right of the chart, the viewport's width less the chart's right edge, must
    // equal the left margin.
    EXPECT_EQ(viewport->width() - (left + c.Chart->width()), left);
  }
}

TEST_F(DEXTrends, GoingOnlineAfterADisconnectionReloadsEverything) {
  // A time frame other than the first is chosen, so the reload has to show that it keeps the
  // choice: its candle request names 4, not 0.
  Form->TimeFrameComboBox->setCurrentIndex(4);
  TakeDexCalls();
  // No loss came before, so there is nothing to reload.
  Form->SetStatusOnline();
  EXPECT_EQ(TakeDexCalls(), std::vector<std::string>{});
  Form->SetStatusOffline();
  EXPECT_FALSE(Form->DEXConnectionStatusFrame->Online());
  Form->SetStatusOnline();
  // The connection is asked for before the pair's data, and the rest follows the same order as
  // when a pair is set.
  EXPECT_EQ(TakeDexCalls(),
            (std::vector<std::string>{"DEXConnect", "DEXRequestPairConfig ABC/NUBX", "DEXSubscribe ABC/NUBX",
                                      "DEXRequestCandles ABC/NUBX 4 0 30", "DEXRequestTrades ABC/NUBX"}));
  // A show never reloads by itself; while the DEX is not ready it says so.
  Form->SetStatusOffline();
  // FormShow is called directly, so only its own reaction is seen, without hiding the form.
  Dex->Ready = false;
  Form->FormShow();
  EXPECT_EQ(TakeDexCalls(), std::vector<std::string>{"SetDEXReady Error"});
  EXPECT_EQ(Form->OrdersLayout->height(), 0);
  // The screen is still marked offline here, yet a show on a ready DEX sends nothing; reloading is
  // left to SetStatusOnline.
  Dex->Ready = true;
  Form->FormShow();
  EXPECT_EQ(TakeDexCalls(), std::vector<std::string>{});
}

TEST_F(DEXTrends, TheButtonsTabsAndTimeFramesActWhenClicked) {
  // The order of the cases matters: Depth is followed by Price, and Orders comes last, so the loop
  // ends on the orders tab with the price chart shown, as checked after it. An empty list means
  // the control only changes the view.
  const struct {
    const char* Case;
    std::function<QWidget*()> Control;
    std::vector<std::string> Calls;
  } cases[] = {
      {"Buy", [this] { return Form->DEXBuySellFrame1->BuyRectangle; }, {"UI.ShowDEXTrades ABC/NUBX true"}},
      {"Sell", [this] { return Form->DEXBuySellFrame1->SellRectangle; }, {"UI.ShowDEXTrades ABC/NUBX false"}},
      {"Trades", [this] { return Form->TradesButtonLayout; }, {"DEXRequestTrades ABC/NUBX"}},
      {"Overview", [this] { return Form->OverviewButtonLayout; }, {}},
      {"Depth", [this] { return Form->DepthLabelButton; }, {}},
      {"Price", [this] { return Form->PriceLabelButton; }, {}},
      {"Orders", [this] { return Form->OrdersButtonLayout; }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    ScrollBoxScrollTo(Form->VertScrollBox, 0, 0, false);
    // Clicks go through the window at the control's place, so the control must be scrolled into
    // sight first.
    Form->VertScrollBox->ensureWidgetVisible(c.Control());
    QCoreApplication::processEvents();
    ClickThroughWindow(c.Control());
    EXPECT_EQ(TakeDexCalls(), c.Calls);
  }
  EXPECT_TRUE(Form->OrdersLayout->isVisibleTo(Form));
  EXPECT_TRUE(Form->ChartCandlesLayout->isVisibleTo(Form));
  // The depth chart has no time axis, so the choice of a time frame goes away with the price
  // chart.
  Form->DepthLabelClick();
  EXPECT_FALSE(Form->TimeFrameLayout->isVisibleTo(Form));
  EXPECT_TRUE(Form->ChartVolumesLayout->isVisibleTo(Form));
  // The time frame is chosen under the price chart.
  ScrollBoxScrollTo(Form->VertScrollBox, 0, 0, false);
  ClickThroughWindow(Form->PriceLabelButton);
  // A hidden choice could not be clicked, so the test stops here if it did not come back.
  ASSERT_TRUE(Form->TimeFrameLayout->isVisibleTo(Form));
  QCoreApplication::processEvents();
  TKitChoice* frames = Form->TimeFrameComboBox;
  ClickThroughWindow(frames);
  ASSERT_TRUE(ListShown(frames));
  ASSERT_EQ(frames->count(), 12);
  ClickOption(frames, 4);
  EXPECT_FALSE(ListShown(frames));
  EXPECT_EQ(frames->currentIndex(), 4);
  // Choosing an entry asks for candles only; the configuration, the subscription and the trades do
  // not depend on the time frame.
  EXPECT_EQ(TakeDexCalls(), std::vector<std::string>{"DEXRequestCandles ABC/NUBX 4 0 30"});
  // The same time frame again asks for nothing.
  ClickThroughWindow(frames);
  ClickOption(frames, 4);
  EXPECT_EQ(TakeDexCalls(), std::vector<std::string>{});
}

// Choosing a time frame never moves what lies beside the choice: it keeps
// one width, room enough for its widest option.
TEST_F(DEXTrends, TheTimeFrameChoiceKeepsOneWidthWhateverItShows) {
  ScrollBoxScrollTo(Form->VertScrollBox, 0, 0, false);
  ClickThroughWindow(Form->PriceLabelButton);
  QCoreApplication::processEvents();
  TKitChoice* frames = Form->TimeFrameComboBox;
  ASSERT_TRUE(frames->isVisible());
  const int width = frames->width();
  // The longest option text in the choice's own font, the room needed whichever option is shown.
  int widest = 0;
  for (int i = 0; i < frames->count(); ++i)
    widest = std::max(widest, frames->fontMetrics().horizontalAdvance(frames->itemText(i)));
  // Going from the last option down to the first makes each pick a real change, since the choice
  // starts at the first.
  for (int i = frames->count() - 1; i >= 0; --i) {
    SCOPED_TRACE(frames->itemText(i).toStdString());
    ClickThroughWindow(frames);
    ClickOption(frames, i);
    // Applies a changed size hint at once, so a width that did depend on the text would show
    // before it is measured.
    Form->layout()->activate();
    QCoreApplication::processEvents();
    EXPECT_EQ(frames->currentIndex(), i);
    EXPECT_EQ(frames->width(), width);
    QStyleOptionComboBox shown;
    shown.initFrom(frames);
    // The edit field is measured and not the whole control, because the arrow takes part of the
    // width.
    EXPECT_GE(frames->style()
                  ->subControlRect(QStyle::CC_ComboBox, &shown, QStyle::SC_ComboBoxEditField, frames)
                  .width(),
              widest);
  }
  // Drops the candle requests the choices have sent; they are not what is tested here.
  TakeDexCalls();
}

TEST_F(DEXTrends, TheWheelOverAChartZoomsItInsteadOfScrollingTheScreen) {
  Form->SetCandles("ABC/NUBX", 0, 0, 30, HourlyCandles(31));
  TxxChartControl& chart = Candles();
  // The pointer's arrival turns off the scroll box's wheel and its leaving turns it on again; both
  // events are sent by hand, so the real pointer's place does not matter.
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(&chart, &enter);
  EXPECT_FALSE(Form->VertScrollBox->WheelEnabled);
  const double width = chart.AxisX()->Range().VisualMax() - chart.AxisX()->Range().VisualMin();
  const QPointF at = chart.rect().center();
  // An angle of 120 is one notch of an ordinary mouse wheel.
  QWheelEvent wheel(at, chart.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&chart, &wheel);
  // Zooming in narrows the part of the time axis that is seen.
  EXPECT_LT(chart.AxisX()->Range().VisualMax() - chart.AxisX()->Range().VisualMin(), width);
  EXPECT_EQ(Form->VertScrollBox->verticalScrollBar()->value(), 0);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&chart, &leave);
  EXPECT_TRUE(Form->VertScrollBox->WheelEnabled);
  // The zoomed window survives a new candle answer.
  EXPECT_TRUE(chart.AxisX()->Range().IsAssigned(TxxChartRangeAssignedValue::VisualMin));
  // A new answer sets the axis's whole range again; the part chosen by the user must stay
  // assigned, or each refresh would undo the zoom.
  Form->SetCandles("ABC/NUBX", 0, 0, 30, HourlyCandles(31));
  EXPECT_TRUE(chart.AxisX()->Range().IsAssigned(TxxChartRangeAssignedValue::VisualMin));
}

TEST_F(DEXTrends, ADragOnThePriceChartMovesItsCrosshairAndNotTheScreen) {
  Form->SetCandles("ABC/NUBX", 0, 0, 30, HourlyCandles(31));
  TDexOrderBook book;
  // Ten lines a side make the orders area ten rows high, which gives the page something to scroll.
  for (int i = 0; i < 10; ++i) {
    book.Buy.push_back({1, 10.0 - i * 0.1});
    book.Sell.push_back({1, 10.1 + i * 0.1});
  }
  Form->OrderBookFilling("ABC/NUBX", book);
  QCoreApplication::processEvents();
  // A finger dragged 120 px up from the middle of `control`: where the
  // screen's list stands afterwards, and whether the crosshair showed.
  const auto drag = [&](QWidget* control, bool& crosshair) {
    // Starting at the top makes the returned value the distance the drag has scrolled.
    ScrollBoxScrollTo(Form->VertScrollBox, 0, 0, false);
    Advance(1);
    QPoint start;
    PlaceInWindow(control, control->rect().center(), start);
    QWindow* window = Form->window()->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // Eight moves of 15 pixels, with time passing between them, make a drag of 120 pixels and not
    // one jump.
    for (int i = 1; i <= 8; ++i) {
      Advance(0.016);
      QTest::mouseMove(window, start - QPoint(0, 15 * i));
      QCoreApplication::processEvents();
    }
    // Read before the release, because the crosshair goes away with it.
    crosshair = Candles().AxisX()->IsHot();
    QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(0, 120));
    Advance(2);
    // The list may glide on after the release, so its position is read only once it rests.
    EXPECT_TRUE(WaitForGlideEnd(*Form->VertScrollBox));
    return Form->VertScrollBox->verticalScrollBar()->value();
  };
  bool crosshair = false;
  // The same drag on a plain label does scroll, which proves that the 0 over the chart comes from
  // the chart and not from a drag that failed.
  EXPECT_GT(drag(Form->LastPriceLabel, crosshair), 0);
  EXPECT_FALSE(crosshair);
  EXPECT_EQ(drag(&Candles(), crosshair), 0);
  EXPECT_TRUE(crosshair);
  // After the release the crosshair is gone.
  EXPECT_FALSE(Candles().AxisX()->IsHot());
}

}  // namespace

namespace {

using ChartsPaintedOnDisplay = DEXTrends;

// Keeps the window's picture as the display shows it.
void KeepShot(QWidget& window, const std::string& name) {
  const std::string folder = std::string(ZT_ARTIFACTS) + "/charts";
  // Saving does not make folders, so the folder is created first; one that already exists is no
  // error.
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(DisplayShot(window).save(QString::fromStdString(folder + "/" + name + ".png")));
}

// Waits until the display shows anything but white at `point`.
bool PaintedAt(QWidget& window, QPoint point) {
  // Reads the display again until the pixel changes, as painting may come later than the call that
  // caused it, and gives false if it never does. The alpha bits are set on both sides so that only
  // the colour is compared.
  return WaitForWindowEvent(
      [&] { return (DisplayShot(window).pixel(point) | 0xFF000000) != (kWhite | 0xFF000000); });
}

TEST_F(ChartsPaintedOnDisplay, ThePriceAndDepthChartsArePaintedWhereTheirGeometryLies) {
  TDexCandles candles;
  for (int i = 0; i < 31; ++i) {
    TDexCandle candle;
    candle.DateTime = 44986.5 - i * kHour;
    // Opens run from 10 to 16 and bodies are 4 high, rising for even and falling for odd candles.
    // Candle 0, the newest, rises from 10 to 14, so the middle of its body must show the buy
    // colour.
    candle.Open = 10 + i % 7;
    candle.Close = i % 2 == 0 ? candle.Open + 4 : candle.Open - 4;
    candle.Min = std::min(candle.Open, candle.Close) - 1;
    candle.Max = std::max(candle.Open, candle.Close) + 1;
    candle.Volume = 10 + i;
    candles.push_back(candle);
  }
  Form->SetCandles("ABC/NUBX", 0, 0, 30, candles);
  const TxxChartCandleStick& newest = Form->CandleSeries->CanvasPoints().back();
  // The stick's place is in the chart's coordinates and the picture is of the window, so the point
  // is mapped to the form.
  const QPoint body = Candles().mapTo(Form, newest.Body.normalized().center().toPoint());
  EXPECT_EQ(WaitForDisplayPixel(*Form, body, kDexBuy) | 0xFF000000, kDexBuy | 0xFF000000);
  KeepShot(*Form, "price-31-candles");

  TDexOrderBook book;
  // Amounts shrink away from the spread on the buying side, from 10 at a price of 10 to 1 at 9.1,
  // and grow on the selling side. The tallest buying line is therefore the first one.
  for (int i = 0; i < 10; ++i) {
    book.Buy.push_back({double(10 - i), 10.0 - i * 0.1});
    book.Sell.push_back({double(i + 1), 10.1 + i * 0.1});
  }
  Form->OrderBookFilling("ABC/NUBX", book);
  // The depth chart is hidden until chosen, so it is switched to before its polygon is read.
  Form->DepthLabelClick();
  QCoreApplication::processEvents();
  const QPolygonF& area = Form->AreaSeriesBuying->Poligon();
  // Ten lines give twelve corners, two more than there are points. Corner 0 gives the height of
  // the axis and corner 1 the place of the first line; the test stops here if that shape changes,
  // as the point below is built from both.
  ASSERT_EQ(area.size(), 12);
  // Inside the buying area (its prices fall to the left), just above the
  // axis's start beside its tallest line.
  const QPointF inside(area[1].x() - 2, area[0].y() - 3);
  // Checks that the area is painted where its polygon says, not in which colour: anything but
  // white will do.
  EXPECT_TRUE(PaintedAt(*Form, Depth().mapTo(Form, inside.toPoint())));
  KeepShot(*Form, "depth");
}

}  // namespace
