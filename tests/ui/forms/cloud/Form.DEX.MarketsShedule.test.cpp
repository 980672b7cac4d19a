/*
 * Tests the chart screen of one trading pair: candles, order book, trades and the choice of
 * interval. OpenChart brings the screen up for JXT/BTC, and the cases then play the cloud by
 * handing candles, offers and trades to TUICore's own methods. What the screen requests is read
 * with Asked, which returns the requests since its last call, so a bare call discards the earlier
 * ones. The start times of candle requests are kept apart in Chart->CandlesFrom. Answers count
 * only for the pair and interval on screen, and several cases send one that no longer fits.
 */
#include "Form.DEX.MarketsShedule.h"

#include "Lib.Format.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "PairChartTestSupport.h"
#include "UI.Chart.Time.h"
#include "UI.ChildOfType.h"
#include "UI.FigureLabel.h"
#include "UI.KitDate.h"

namespace {

// Every text of a candle's summary is shown whole, at the type floor or above.
void ExpectSummaryWhole(const TCandleSummaryFrame* summary) {
  // geometry() is in the parent's coordinates, so the last check expects these labels to be direct
  // children of the summary.
  for (const QLabel* label :
       {summary->Text11, summary->Text1, summary->Text2, summary->Text3, summary->Text4, summary->Text10,
        summary->Text8, summary->Text5, summary->Text6, summary->Text7, summary->Text9}) {
    SCOPED_TRACE(label->text().toStdString());
    EXPECT_GE(label->font().pixelSize(), kTypeFloor);
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    EXPECT_TRUE(summary->rect().contains(label->geometry()));
  }
}

// An offer with nothing taken from it yet: current and starting amounts are equal. Direction is
// left to the caller, where 1 puts the level among the buys and 2 among the sells.
TOffer Level(long double ratio, long double amount) {
  TOffer offer;
  offer.Ratio = ratio;
  offer.CrrntAmount = offer.StrtAmount = amount;
  offer.Symbol1 = "JXT";
  offer.Symbol2 = "BTC";
  return offer;
}

// Goes from top to bottom and includes rows without a level, so comparing the result checks the
// order and the number of rows together.
std::vector<std::string> Prices(TScrollBox* list) {
  std::vector<std::string> prices;
  for (TGlassRow* row : TDEXMarketsShedule::GlassRows(list))
    prices.push_back(row->Text->text().toStdString());
  return prices;
}

TEST_F(PairChartTest, TheFirstPairAsksItsBookCandlesAndTradesAndAgainNothing) {
  TDEXMarketsShedule* form = OpenChart();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->NavigationBar->Caption->text().toStdString(), "JXT/BTC");
  EXPECT_EQ(form->RIseText->text().toStdString(), "0.5");
  EXPECT_EQ(form->PercentLabel->text().toStdString(), "+2.50%");
  EXPECT_TRUE(form->ArrowPath->isVisibleTo(form));
  // The whole sequence is compared, so an extra, missing or reordered request fails here. Reading
  // it also empties the record for the check after the repeated selection.
  EXPECT_EQ(Asked(),
            (std::vector<std::string>{"SetCloudNotifyEvent JXT BTC 1", "CloudRequestOffers JXT BTC",
                                      "SetCloudNotifyEvent JXT BTC 2", "CloudRequestCandles JXT BTC 1",
                                      "CloudRequestTradingHistory JXT BTC 10"}));
  ASSERT_EQ(Chart->CandlesFrom.size(), 1u);
  EXPECT_EQ(ChartQDateTime(Chart->CandlesFrom[0]), Now().addSecs(-3600)) << "one hour back";
  // The same pair again, and a notify of the pair with its symbols swapped.
  UI->TUICore::SelectCloudPair("JXT", "BTC");
  UI->TUICore::SetCloudNotifyEvent("BTC", "JXT", 2);
  UI->TUICore::SetCloudNotifyEvent("BTC", "JXT", 1);
  EXPECT_EQ(Asked(), std::vector<std::string>{});
  // The order of the symbols is part of the pair: candles for BTC/JXT must not reach the JXT/BTC
  // chart.
  UI->TUICore::SetCloudCandles("BTC", "JXT", 1, Minutes(*form, 5));
  EXPECT_TRUE(form->Chart->Candles.Data.empty()) << "another pair's candles";
}

// Until a pair is chosen the chart screen offers the choice of one instead of
// captions without figures, an empty chart and empty lists.
TEST_F(PairChartTest, WithoutAPairTheScreenAsksForOne) {
  // Built directly and not through OpenChart, so no pair has been selected for it.
  TDEXMarketsShedule bare;
  EXPECT_TRUE(bare.NoPairState->isVisibleTo(&bare));
  EXPECT_EQ(bare.NoPairState->Line->text().toStdString(), GetUIText(TUIText::ChoosePairToTrade));
  EXPECT_FALSE(bare.VertScrollBox->isVisibleTo(&bare));
  EXPECT_FALSE(bare.BottomRectangle->isVisibleTo(&bare));
  TDEXMarketsShedule* form = OpenChart();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->NoPairState->isVisibleTo(form));
  EXPECT_TRUE(form->VertScrollBox->isVisibleTo(form));
  EXPECT_TRUE(form->BottomRectangle->isVisibleTo(form));
}

TEST_F(PairChartTest, TheFirstAnswerShowsTwentyCandlesAtTheNewestAndLaterOnesKeepTheScroll) {
  TDEXMarketsShedule* form = OpenChart();
  ASSERT_NE(form, nullptr);
  UI->TUICore::SetCloudCandles("JXT", "BTC", 1, Minutes(*form, 30));
  TCandleChart* chart = form->Chart;
  EXPECT_EQ(chart->Candles.Data.size(), 30u);
  // With twenty candles in a view of 20000, one candle takes 1000, and the 4000 below leaves four
  // such steps after the transform's time.
  EXPECT_EQ(chart->Duration(), 20000);
  EXPECT_TRUE(chart->EOE());
  EXPECT_EQ(chart->Candles.Area.TimeTo, form->CandlesTransform.GetTime() + 4000);
  EXPECT_FALSE(chart->ValueMeasure.Data.empty());
  // The next answer after a scroll back keeps the view; at the end it follows.
  chart->SetElapsed(20000);
  // Code 2 makes the screen ask for candles again, this time from the last one it holds instead of
  // a full span.
  UI->TUICore::SetCloudNotifyEvent("JXT", "BTC", 2);
  EXPECT_EQ(ChartQDateTime(Chart->CandlesFrom.back()), ChartQDateTime(Minutes(*form, 30).back().DateTime))
      << "from the last candle's date-time";
  TDataCandles next = Minutes(*form, 30);
  next.back().Close = 200;
  next.push_back(next.back());
  next.back().Time += 60;
  // Sends two candles, the changed last one and a new one a minute later. The first has the time
  // of a held candle and replaces it, so 30 + 2 - 1 = 31, and index 29 now closes at 200.
  UI->TUICore::SetCloudCandles("JXT", "BTC", 1, {next.end() - 2, next.end()});
  EXPECT_EQ(chart->Candles.Data.size(), 31u) << "the held last candle replaced, one added";
  EXPECT_EQ(chart->Candles.Data[29].Close, 200);
  EXPECT_EQ(chart->Elapsed(), 20000);
  // A position far beyond the data stands for the end of the chart. Half of the maximum leaves
  // room for additions without overflow.
  chart->SetElapsed(INT64_MAX / 2);
  next.back().Time += 60;
  UI->TUICore::SetCloudCandles("JXT", "BTC", 1, {next.back()});
  EXPECT_TRUE(chart->EOE());
}

TEST_F(PairChartTest, TheBookShowsTenRowsAtLeastWithBarsOnTheAverageOfTen) {
  TDEXMarketsShedule* form = OpenChart();
  ASSERT_NE(form, nullptr);
  TOffers offers;
  for (int i = 0; i < 3; ++i) {
    offers.push_back(Level(0.5L - i * 0.01L, 10));
    offers.back().Direction = 1;
  }
  UI->TUICore::SetCloudOffers(offers);
  // The buys run from the highest price down, and three levels are filled up to ten rows.
  std::vector<std::string> expected = {"0.5", "0.49", "0.48"};
  expected.resize(10, "");
  EXPECT_EQ(Prices(form->GlassBuyBox), expected);
  EXPECT_EQ(Prices(form->GlassSellBox), std::vector<std::string>(10, ""));
  EXPECT_NEAR(static_cast<double>(form->AverageBuy), 10, 1e-12) << "30 over three rows";
  // Twelve levels: the average divides by ten at most.
  TOffers twelve;
  for (int i = 0; i < 12; ++i) {
    twelve.push_back(Level(0.6L + i * 0.01L, i == 0 ? 24 : 8));
    twelve.back().Direction = 2;
  }
  // The amounts add up to 24 + 11 * 8 = 112. Divided by ten, not by the twelve levels, they give
  // an average of 11.2.
  UI->TUICore::SetCloudOffers(twelve);
  const std::vector<TGlassRow*> sells = TDEXMarketsShedule::GlassRows(form->GlassSellBox);
  ASSERT_EQ(sells.size(), 12u);
  EXPECT_NEAR(static_cast<double>(form->AverageSell), 112.0 / 10, 1e-12);
  EXPECT_NEAR(static_cast<double>(form->AverageBuy), 10, 1e-12) << "an empty side keeps its scale";
  const qreal width = sells[0]->width();
  ASSERT_GT(width, 0);
  EXPECT_EQ(sells[0]->BarWidth(), width) << "more than twice the average fills the row";
  // A full row stands for twice the average, 22.4. An amount of 8 fills 8 / 22.4, about 36 percent
  // of the width, while the 24 above is over the limit and is cut to the full width.
  EXPECT_NEAR(sells[1]->BarWidth(), width / (2 * 11.2) * 8, 1e-6);
  // Levels of nothing: an average of 0, no bars.
  UI->TUICore::SetCloudOffers({Level(0.7L, 0)});
  for (TGlassRow* row : TDEXMarketsShedule::GlassRows(form->GlassBuyBox)) EXPECT_EQ(row->BarWidth(), 0);
}

// The book's and the trades' ten-decimal figures at the window's width: each
// stays readable (no smaller than the type floor) and whole on its line.
TEST_F(PairChartTest, TheBookAndTradeFiguresFitAtTheTypeFloor) {
  TDEXMarketsShedule* form = OpenChart();
  ASSERT_NE(form, nullptr);
  TOffers offers;
  for (int direction : {1, 2}) {
    offers.push_back(Level(12345.1234567891L, 123456.1234567891L));
    offers.back().Direction = direction;
  }
  UI->TUICore::SetCloudOffers(offers);
  UI->SetCloudTradingHistory("JXT", "BTC", {{12345.1234567891L, 123456.1234567891L, 46000.999, 1}});
  QCoreApplication::processEvents();
  std::vector<QWidget*> rows;
  for (TScrollBox* list : {form->GlassBuyBox, form->GlassSellBox})
    for (TGlassRow* row : TDEXMarketsShedule::GlassRows(list)) rows.push_back(row);
  for (TTradeRow* row : TDEXMarketsShedule::TradeRows(form->TradeHistoryBox)) rows.push_back(row);
  // The book and the trades are on different tabs. Rows of the hidden tab are skipped in one pass
  // and measured in the other, after the events have laid them out.
  for (int tab : {0, 1}) {
    form->TabControl->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    for (QWidget* row : rows) {
      if (!row->isVisible()) continue;
      for (const TFigureLabel* figure : ChildrenOfType<TFigureLabel>(row)) {
        SCOPED_TRACE(figure->text().toStdString());
        EXPECT_GE(figure->Floor(), kTypeFloor);
        if (figure->text().isEmpty()) continue;
        EXPECT_EQ(figure->ShownLines().size(), 1);
        // A figure may be drawn smaller than its font says, so the text is measured at the size
        // really shown. The extra pixel in the comparison allows for rounding.
        QFont shown = figure->font();
        shown.setPixelSize(figure->ShownPixelSize());
        EXPECT_LE(QFontMetrics(shown).horizontalAdvance(figure->text()), figure->contentsRect().width() + 1);
      }
    }
  }
}

// A book longer than its lists shows their scroll indicators; the figures at
// the rows' right ends keep a small space before them.
TEST_F(PairChartTest, TheBookFiguresStayClearOfTheScrollIndicators) {
  TDEXMarketsShedule* form = OpenChart();
  ASSERT_NE(form, nullptr);
  TOffers offers;
  for (int direction : {1, 2})
    for (int i = 0; i < 12; ++i) {
      offers.push_back(Level(12345.1234567891L + i, 123456.1234567891L));
      offers.back().Direction = direction;
    }
  UI->TUICore::SetCloudOffers(offers);
  form->TabControl->setCurrentIndex(0);
  QCoreApplication::processEvents();
  for (TScrollBox* list : {form->GlassBuyBox, form->GlassSellBox}) {
    const QWidget* indicator = list->Indicator();
    ASSERT_TRUE(indicator->isVisible());
    // The indicator's left edge and the figure's right edge are both taken in the list's
    // coordinates, so their difference is the gap between them.
    const int clear = indicator->mapTo(list, QPoint(0, 0)).x();
    for (const TGlassRow* row : TDEXMarketsShedule::GlassRows(list)) {
      const QLabel* figure = row->TextFloat;
      EXPECT_GE(clear - figure->mapTo(list, QPoint(figure->contentsRect().right(), 0)).x(), kSpaceTight);
    }
  }
}

TEST_F(PairChartTest, TradesAreShownNewestFirst) {
  TDEXMarketsShedule* form = OpenChart();
  ASSERT_NE(form, nullptr);
  TDataTrades trades;
  // The days arrive out of order as 3, 5, 4. Each price is its day plus 0.5, so the prices show
  // which trade landed in which row: 5.5, 4.5, 3.5. Only day 5 has side 1, the buy colour.
  for (int day : {3, 5, 4}) trades.push_back({0.5L + day, 2, 45350.0 + day, day == 5 ? 1 : 2});
  UI->TUICore::SetCloudTradingHistory("JXT", "BTC", trades);
  const std::vector<TTradeRow*> rows = TDEXMarketsShedule::TradeRows(form->TradeHistoryBox);
  // Three trades still give ten rows; the last seven have no trade.
  ASSERT_EQ(rows.size(), 10u);
  const struct {
    const char* Price;
    uint32_t Color;
  } expected[] = {{"5.5", kBuy}, {"4.5", kSell}, {"3.5", kSell}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[i]->AmountText->text().toStdString(), expected[i].Price);
    EXPECT_EQ(rows[i]->AmountText->palette().color(QPalette::WindowText).rgba(), expected[i].Color);
    EXPECT_EQ(rows[i]->CountText->text().toStdString(), "2");
  }
  // A trade's time counts days from 30 December 1899, and the newest trade has 45350 + 5 = 45355.
  EXPECT_TRUE(rows[0]->Text->text().startsWith(KitDateText(QDate(1899, 12, 30).addDays(45355))))
      << rows[0]->Text->text().toStdString();
  EXPECT_EQ(rows[3]->Text->text().toStdString(), "") << "a row without a trade shows no dash";
}

TEST_F(PairChartTest, AWeekAsksFromTwoHundredEightyDaysBackAndALateMinuteAnswerIsDropped) {
  TDEXMarketsShedule* form = OpenChart();
  ASSERT_NE(form, nullptr);
  // Made while the form is still on the one-minute interval, to be delivered after the switch to
  // weeks.
  const TDataCandles minutes = Minutes(*form, 10);
  Asked();
  ClickThroughWindow(form->Line1);
  ASSERT_TRUE(form->DEXTiming->isVisible());
  // Intervals counts from 0 and the requests count from 1, so entry 10 is asked for as interval
  // 11.
  ClickThroughWindow(form->DEXTiming->Intervals[10].Rect);
  EXPECT_EQ(form->TimeIntervalText->text().toStdString(), "week");
  EXPECT_EQ(Asked(), (std::vector<std::string>{"CloudRequestCandles JXT BTC 11",
                                               "CloudRequestTradingHistory JXT BTC 10"}));
  // 280 days are 40 weekly candles.
  EXPECT_EQ(ChartQDateTime(Chart->CandlesFrom.back()), Now().addDays(-280));
  // The minute candles asked before the switch come late.
  UI->TUICore::SetCloudCandles("JXT", "BTC", 1, minutes);
  EXPECT_TRUE(form->Chart->Candles.Data.empty());
  // A late answer must leave the time transform alone too, or the weekly candles that follow would
  // be placed on minute times.
  EXPECT_EQ(form->CandlesTransform.GetLastTime(), 0);
  TDataCandle week;
  // A week has 7 * 86400 = 604800 seconds, so this candle stands three whole weeks after the first
  // time.
  week.Time = form->CandlesTransform.FirstTime + 3 * 604800;
  week.DateTime = 45300.5;
  week.Min = week.Open = 1;
  week.Max = week.Close = 2;
  UI->TUICore::SetCloudCandles("JXT", "BTC", 11, {week});
  EXPECT_EQ(form->Chart->Candles.Data.size(), 1u);
  UI->TUICore::SetCloudNotifyEvent("JXT", "BTC", 2);
  EXPECT_EQ(Chart->CandlesFrom.back(), 45300.5) << "the next asks from the last candle";
}

TEST_F(PairChartTest, ATappedCandleShowsItsValuesBelowNearTheTopAndAboveNearTheBottom) {
  TDEXMarketsShedule* form = OpenChart();
  ASSERT_NE(form, nullptr);
  // A low candle among high ones, then the highest.
  TDataCandles candles = Minutes(*form, 20, 100);
  // Twenty candles just fill the view. Number 15 at 60 to 62 lies near the bottom, where the
  // summary has room only above it, and number 19 near the top, with room only below.
  candles[15].Open = candles[15].Min = 60;
  candles[15].Close = candles[15].Max = 62;
  UI->TUICore::SetCloudCandles("JXT", "BTC", 1, candles);
  TCandleChart* chart = form->Chart;
  const struct {
    size_t Index;
    bool Below;
  } cases[] = {{19, true}, {15, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Index);
    const TCandle& candle = chart->Candles.Data.at(c.Index);
    const QRectF rect = chart->GetCandleRect(candle, false);
    // The click goes to the centre of the candle as the chart itself computes it, so the test
    // needs no pixel positions of its own.
    ClickThroughWindow(chart, rect.center().toPoint());
    ASSERT_EQ(chart->Candles.SelectedIndex, static_cast<int32_t>(c.Index));
    TCandleSummaryFrame* summary = form->Summary;
    ASSERT_TRUE(summary->isVisible());
    EXPECT_EQ(summary->Text11->text().toStdString(), candle.Title);
    EXPECT_EQ(summary->Text5->text().toStdString(), FormatAmount(candle.Close, 10));
    // Summary and candle are both brought into ScheduleLayout's coordinates before they are
    // compared.
    const QRect place(summary->mapTo(form->ScheduleLayout, QPoint(0, 0)), summary->size());
    const QRectF shown(chart->mapTo(form->ScheduleLayout, rect.topLeft()), rect.size());
    // QRect::bottom() is top + height - 1 while QRectF::bottom() is top + height, so a difference
    // of one pixel is allowed.
    if (c.Below)
      EXPECT_GE(place.top(), shown.bottom() - 1);
    else
      EXPECT_LE(place.bottom(), shown.top() + 1);
    EXPECT_TRUE(form->ScheduleLayout->rect().contains(place)) << "inside the chart's place";
    ExpectSummaryWhole(summary);
  }
}

TEST_F(PairChartTest, BuyAndSellOpenThePlacementOnTheirTab) {
  for (const auto& [button, tab] : {std::pair{0, 0}, std::pair{1, 1}}) {
    // The chart is opened anew for each button, since pressing one leads away to the placement
    // screen.
    TDEXMarketsShedule* form = OpenChart();
    ASSERT_NE(form, nullptr);
    ClickThroughWindow(button == 0 ? form->BuyRectangle : form->SellRectangle);
    auto* placement = Active<TDEXMarketsForm>();
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(placement->TabControl->currentIndex(), tab);
    EXPECT_EQ(placement->NavigationBar->Caption->text().toStdString(), "JXT/BTC");
  }
}

class PairChartRussian : public PairChartTest {
 protected:
  void SetUp() override {
    // The language has to be set before the base SetUp, because screens take their texts when they
    // are built.
    SetUILanguage(kUILanguageRussian);
    PairChartTest::SetUp();
  }
  void TearDown() override {
    PairChartTest::TearDown();
    // The language is global, so it goes back to English for the tests that follow, after the base
    // has finished with its Russian screens.
    SetUILanguage(kUILanguageEnglish);
  }
};

TEST_F(PairChartRussian, TheIntervalsAndTheScreensTextsAreRussian) {
  TDEXMarketsShedule* form = OpenChart();
  ASSERT_NE(form, nullptr);
  const struct {
    const char* Where;
    QString Text;
    std::string Expected;
  } cases[] = {
      {"interval", form->TimeIntervalText->text(), "1м"},
      {"week", form->DEXTiming->Intervals[10].Text->text(), "неделя"},
      {"month", form->DEXTiming->Intervals[11].Text->text(), "месяц"},
      {"4h", form->DEXTiming->Intervals[6].Text->text(), GetUIText(TUIText::Period4h)},
      {"high", form->HighLabel->text(), GetUIText(TUIText::High)},
      {"low", form->LowLabel->text(), GetUIText(TUIText::Low)},
      {"volume", form->VolLabel->text(), GetUIText(TUIText::VolumeShort)},
      {"book", form->TabControl->tabText(0), "Книга ордеров"},
      {"history", form->TabControl->tabText(1), GetUIText(TUIText::MarketHistory)},
      {"to buy", form->lblBuy->text(), GetUIText(TUIText::OrdersToBuy)},
      {"to sell", form->lblSell->text(), GetUIText(TUIText::OrdersToSell)},
      {"time", form->TimeText->text(), "Время"},
      {"price", form->PriceText->text(), GetUIText(TUIText::Price)},
      {"amount", form->AmountText->text(), GetUIText(TUIText::Amount)},
      {"buy", form->BuyLabel->text(), GetUIText(TUIText::ButtonBuy)},
      {"sell", form->SellLabel->text(), GetUIText(TUIText::ButtonSell)},
      {"summary high", form->Summary->Text3->text(), GetUIText(TUIText::High) + ":"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Text.toStdString(), c.Expected) << c.Where;
  // The longest Russian captions ("Закрытие:") and a long volume fit the summary.
  form->Summary->SetValues("15.03.2023 12:00", 45000.5, 12345678.5L, 12345678.25L, 98765432.125L, 1.5L,
                           123456789012.75L);
  ExpectSummaryWhole(form->Summary);
  // Interval numbers run from 1 to 12, the month, so 0 and 13 are the nearest values outside.
  EXPECT_EQ(TimingName(0), "none");
  EXPECT_EQ(TimingName(13), "none");
}

}  // namespace
