#include "UI.CandleChart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <cstdio>

#include "Lib.Format.h"
#include "UI.DesignTokens.h"
#include "WindowWait.h"

namespace {

TCandle Candle(int64_t time, long double open, long double close, long double min, long double max,
               long double volume = 10) {
  TCandle candle;
  candle.Time = time;
  candle.Duration = 1000;
  candle.Open = open;
  candle.Close = close;
  candle.Min = min;
  candle.Max = max;
  candle.Volume = volume;
  candle.Title = std::to_string(time);
  return candle;
}

std::vector<int64_t> Times(const TCandles& candles) {
  std::vector<int64_t> times;
  for (const TCandle& c : candles) times.push_back(c.Time);
  return times;
}

// Thirty candles at positions 0 to 29000 rising by one a candle, every
// third one falling; four candles of room on either side, twenty shown at
// the right end, as the pair chart shows its first answer.
TCandles ThirtyCandles() {
  TCandles candles;
  for (int i = 0; i < 30; ++i) {
    const long double open = 100 + i;
    const long double close = i % 3 == 0 ? open - 3 : open + 3;
    candles.push_back(Candle(i * 1000, open, close, open - 4, open + 4, 10 + i));
  }
  return candles;
}

// A tick every five one-minute candles from 09:00, labelled as the
// transform labels them.
TElapses ClockTicks() {
  TElapses ticks;
  for (int64_t t = 0; t <= 35000; t += 5000) {
    char text[8];
    std::snprintf(text, sizeof text, "09:%02d", static_cast<int>(t / 1000));
    ticks.push_back({t, 0, text});
  }
  return ticks;
}

void ShowThirty(TCandleChart& chart) {
  chart.SetCandlesData(ThirtyCandles());
  chart.AutoCalcRanges();
  chart.SetCandlesTimes(-4000, 34000);
  TMeasures labels;
  for (int price = 85; price <= 145; price += 5)
    labels.push_back({{}, static_cast<long double>(price), std::to_string(price)});
  chart.SetValueMeasure(labels);
  chart.SetElapsesMeasure(ClockTicks());
  chart.SetDuration(20000);
  chart.SetElapsed(chart.Candles.Area.TimeTo);
}

class CandleChartTest : public testing::Test {
 protected:
  void SetUp() override {
    Chart.resize(306, 200);
    Chart.OnCandleSelect = [this](const TCandle& c) { Selected.push_back(c.Time); };
    Chart.OnCandleDeselect = [this] { ++Deselected; };
    Chart.OnGestureHandled = [this] { ++Gestures; };
    ShowThirty(Chart);
    Chart.show();
    QCoreApplication::processEvents();
  }
  QWindow* Window() { return Chart.windowHandle(); }
  // The middle of a candle's high..low range on the screen.
  QPoint Middle(size_t index) {
    return Chart.GetCandleRect(Chart.Candles.Data.at(index), false).center().toPoint();
  }

  TCandleChart Chart;
  std::vector<int64_t> Selected;
  int Deselected = 0;
  int Gestures = 0;
};

TEST(CandleLayers, CandlesStayInTimeOrderOnePerTime) {
  TCandles data;
  SetCandlesInOrder(data, {Candle(3000, 1, 1, 1, 1), Candle(1000, 1, 1, 1, 1)});
  EXPECT_EQ(Times(data), (std::vector<int64_t>{3000, 1000})) << "an empty layer takes them as given";
  data = {Candle(1000, 1, 1, 1, 1), Candle(2000, 1, 1, 1, 1)};
  const struct {
    int64_t Time;
    std::vector<int64_t> After;
  } cases[] = {{2000, {1000, 2000}},
               {5000, {1000, 2000, 5000}},
               {0, {0, 1000, 2000, 5000}},
               {1500, {0, 1000, 1500, 2000, 5000}}};
  for (const auto& c : cases) {
    AddCandleInOrder(data, Candle(c.Time, 7, 7, 7, 7));
    EXPECT_EQ(Times(data), c.After) << c.Time;
  }
  EXPECT_EQ(data[2].Open, 7) << "an equal time replaces the held candle";
}

TEST(CandleLayers, ThePriceRangeTakesAMarginByTheCandleCount) {
  const auto range = [](const TCandles& candles) {
    TCandlesIndicator layer;
    layer.SetData(candles);
    layer.CalcRanges();
    return std::pair{static_cast<double>(layer.Area.ValueMin), static_cast<double>(layer.Area.ValueMax)};
  };
  TCandles four;
  for (int i = 0; i < 4; ++i) four.push_back(Candle(i * 1000, 11, 12, i == 1 ? 10 : 11, i == 2 ? 13 : 12));
  EXPECT_EQ(range(four), (std::pair{9.0, 14.0}));
  TCandles five = four;
  five.push_back(Candle(4000, 11, 12, 11, 12));
  const auto [low, high] = range(five);
  EXPECT_DOUBLE_EQ(low, 10 - 3.0 / 7);
  EXPECT_DOUBLE_EQ(high, 13 + 3.0 / 7);
  const auto [flatLow, flatHigh] = range({Candle(0, 5, 5, 5, 5), Candle(1000, 5, 5, 5, 5)});
  EXPECT_NEAR(flatLow, 4.9, 1e-12);
  EXPECT_NEAR(flatHigh, 5.1, 1e-12);
}

TEST_F(CandleChartTest, TheViewIsClampedToTheScrollableRange) {
  const struct {
    int64_t Asked, Elapsed;
    bool AtEnd;
  } cases[] = {{-10000, -4000, false}, {0, 0, false}, {14000, 14000, true}, {50000, 14000, true}};
  for (const auto& c : cases) {
    Chart.SetElapsed(c.Asked);
    EXPECT_EQ(Chart.Elapsed(), c.Elapsed) << c.Asked;
    EXPECT_EQ(Chart.EOE(), c.AtEnd) << c.Asked;
  }
  Chart.SetDuration(10);
  EXPECT_EQ(Chart.Duration(), 1000) << "at least one candle";
  Chart.SetDuration(90000);
  EXPECT_EQ(Chart.Duration(), 38000) << "at most the whole range";
}

TEST_F(CandleChartTest, ATapSelectsADragScrollsAndALongDragStopsTheOwnersScrolling) {
  const struct {
    const char* Case;
    int Move;  // pixels to the right before the release
    bool Selects;
    int GesturesRaised;
  } cases[] = {{"3 px is a tap", 3, true, 0},
               {"5 px starts a drag", 5, false, 0},
               {"15 px past the drag's start", 5 + 15, false, 0},
               {"16 px past the drag's start stops the owner's scrolling", 5 + 16, false, 1},
               {"a long drag tells the owner once", 60, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Chart.SetElapsed(14000);
    Selected.clear();
    Gestures = 0;
    const QPoint press = Middle(25);
    QTest::mousePress(Window(), Qt::LeftButton, {}, press);
    for (int dx = 1; dx <= c.Move; ++dx) QTest::mouseMove(Window(), press + QPoint(dx, 0));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, press + QPoint(c.Move, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(Selected, c.Selects ? std::vector<int64_t>{25000} : std::vector<int64_t>{});
    EXPECT_EQ(Chart.Candles.SelectedIndex, c.Selects ? 25 : -1);
    EXPECT_EQ(Gestures, c.GesturesRaised);
    if (c.Move > 5) {
      EXPECT_LT(Chart.Elapsed(), 14000) << "dragging right goes back in time";
    }
  }
}

TEST_F(CandleChartTest, TheVolumeStripSelectsItsCandleAndEmptySpaceOnlyDeselects) {
  const QRectF bar = Chart.Volumes.GetVolumeRect(Chart.Candles.Data[28], Chart.VolumeArea()).normalized();
  QTest::mouseClick(Window(), Qt::LeftButton, {}, bar.center().toPoint() + QPoint(0, 1));
  EXPECT_EQ(Selected, std::vector<int64_t>{28000});
  const QRectF high = Chart.GetCandleRect(Chart.Candles.Data[20], false);
  QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(static_cast<int>(high.center().x()), 2));
  EXPECT_EQ(Selected.size(), 1u) << "nothing above the candle";
  EXPECT_EQ(Chart.Candles.SelectedIndex, -1);
  EXPECT_EQ(Deselected, 1);
}

TEST_F(CandleChartTest, APinchKeepsTheTimeUnderTheLeftFingerAndFollowsTheDistance) {
  // Qt keeps the devices it is given until it ends.
  static QPointingDevice* const screen = QTest::createTouchDevice();
  Chart.SetElapsed(4000);
  const QRectF area = Chart.CandleArea();
  const QPoint left(static_cast<int>(area.left() + 60), 80);
  const auto timeAt = [&](qreal x) {
    return Chart.Elapsed() + PixelToTime(0, Chart.Duration(), static_cast<float>(x - area.left()), 0,
                                         static_cast<float>(area.width()));
  };
  const int64_t leftTime = timeAt(left.x());
  QTest::touchEvent(Window(), screen).press(0, left).press(1, left + QPoint(40, 0));
  EXPECT_EQ(Gestures, 1);
  QTest::touchEvent(Window(), screen).move(0, left).move(1, left + QPoint(80, 0));
  EXPECT_EQ(Chart.Duration(), 10000) << "twice the distance, half the span";
  EXPECT_NEAR(static_cast<double>(timeAt(left.x())), static_cast<double>(leftTime), 60);
  // Fingers at one point change nothing.
  QTest::touchEvent(Window(), screen).move(0, left).move(1, left);
  EXPECT_EQ(Chart.Duration(), 10000);
  QTest::touchEvent(Window(), screen).release(0, left).release(1, left);
  EXPECT_TRUE(Selected.empty()) << "a pinch selects nothing";
}

TEST_F(CandleChartTest, ATouchpadPinchZoomsByItsScaleSteps) {
  const auto gesture = [&](Qt::NativeGestureType type, qreal value) {
    const QPointF at(Chart.CandleArea().center());
    QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                              Chart.mapToGlobal(at), value, QPointF());
    QApplication::sendEvent(&Chart, &event);
  };
  gesture(Qt::BeginNativeGesture, 0);
  EXPECT_EQ(Gestures, 1);
  gesture(Qt::ZoomNativeGesture, 1);
  EXPECT_EQ(Chart.Duration(), 10000) << "a doubled scale halves the span";
  gesture(Qt::ZoomNativeGesture, -0.5);
  EXPECT_NEAR(static_cast<double>(Chart.Duration()), 20000, 5) << "back to the starting scale";
  gesture(Qt::EndNativeGesture, 0);
  gesture(Qt::ZoomNativeGesture, -0.5);
  EXPECT_EQ(Gestures, 2) << "a step without a beginning begins a pinch";
  EXPECT_EQ(Chart.Duration(), 38000) << "at most the whole range";
}

TEST_F(CandleChartTest, AFlatCandleHasAOnePixelBodyOfTheFallingColour) {
  Chart.SetCandlesData({Candle(29000, 120, 120, 119, 121)});
  Chart.grab();
  ASSERT_FALSE(Chart.Candles.Drawn.empty());
  const TDrawnCandle& last = Chart.Candles.Drawn.back();
  EXPECT_EQ(last.Index, 29);
  EXPECT_GE(last.Body.height(), 1);
  EXPECT_LT(last.Body.height(), 1.5);
  EXPECT_EQ(last.Color, kChartBear);
}

// What the chart draws of few or flat candles fed as the pair chart feeds
// it (four candles of room each side, twenty shown at the newest): every
// candle a twentieth of the area wide inside it, every volume bar standing on
// the strip's bottom with its height.
TEST(CandleChartFew, CandlesAndVolumesOfFewOrFlatCandlesAreDrawnInTheirPlace) {
  const struct {
    const char* Case;
    TCandles Candles;
  } cases[] = {
      {"no candle", {}},
      {"one candle", {Candle(59000, 10, 11, 9, 12, 3)}},
      {"two candles", {Candle(58000, 10, 11, 9, 12, 3), Candle(59000, 11, 10, 9, 12, 4)}},
      {"equal prices",
       {Candle(57000, 5, 5, 5, 5, 1), Candle(58000, 5, 5, 5, 5, 2), Candle(59000, 5, 5, 5, 5, 3)}},
      {"equal volumes",
       {Candle(57000, 10, 11, 9, 12, 7), Candle(58000, 11, 12, 10, 13, 7), Candle(59000, 12, 11, 10, 13, 7)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TCandleChart chart;
    chart.resize(306, 200);
    chart.SetCandlesData(c.Candles);
    chart.AutoCalcRanges();
    chart.SetCandlesTimes(-4000, 64000);
    chart.SetDuration(20000);
    chart.SetElapsed(chart.Candles.Area.TimeTo);
    chart.grab();
    const QRectF area = chart.CandleArea();
    const QRectF strip = chart.VolumeArea();
    ASSERT_EQ(chart.Candles.Drawn.size(), c.Candles.size());
    for (const TDrawnCandle& drawn : chart.Candles.Drawn) {
      SCOPED_TRACE(drawn.Index);
      EXPECT_NEAR(drawn.Full.width(), area.width() / 20 - 1.5, 0.01);
      EXPECT_GE(drawn.Full.left(), area.left());
      EXPECT_LE(drawn.Full.right(), area.right());
      EXPECT_GE(drawn.Body.height(), 1);
      EXPECT_GE(drawn.Body.top(), area.top());
      EXPECT_LE(drawn.Body.bottom(), area.bottom());
      const QRectF bar =
          chart.Volumes.GetVolumeRect(chart.Volumes.Data[static_cast<size_t>(drawn.Index)], strip)
              .normalized();
      EXPECT_NEAR(bar.bottom(), strip.bottom(), 0.5) << "the bar stands on 0";
      EXPECT_GE(bar.height(), 1);
      EXPECT_LE(bar.height(), strip.height() + 0.5);
      EXPECT_GE(bar.left(), area.left());
      EXPECT_LE(bar.right(), area.right() + 0.5);
    }
  }
}

TEST_F(CandleChartTest, ATickWithoutTextShowsItsPosition) {
  TElapses ticks = ClockTicks();
  ticks[4].Text.clear();
  Chart.SetElapsesMeasure(ticks);
  Chart.grab();
  std::vector<std::string> shown;
  for (const TDrawnText& t : Chart.ElapsesMeasure.Shown) shown.push_back(t.Text);
  EXPECT_EQ(shown, (std::vector<std::string>{"09:15", "20000", "09:25", "09:30"}));
}

// The chart of thirty candles on a real display: what it drew where.
TEST(PaintedOnDisplay, TheThirtyCandleChartShowsTheNewestTwentyWithTheirAxes) {
  TCandleChart chart;
  chart.resize(306, 200);
  chart.show();
  ShowThirty(chart);
  ASSERT_TRUE(WaitForWindowShown(&chart));
  QImage picture = chart.grab().toImage();
  QDir().mkpath(ZT_ARTIFACTS);
  picture.save(QString(ZT_ARTIFACTS) + "/candle-chart.png");
  // Only candles that overlap the shown span, 14000..34000: 10 to 29.
  std::vector<int> drawn;
  for (const TDrawnCandle& c : chart.Candles.Drawn) drawn.push_back(c.Index);
  std::vector<int> expected;
  for (int i = 13; i < 30; ++i) expected.push_back(i);
  EXPECT_EQ(drawn, expected);
  const QRectF area = chart.CandleArea();
  for (const TDrawnCandle& c : chart.Candles.Drawn) {
    SCOPED_TRACE(c.Index);
    EXPECT_TRUE(c.Full.contains(c.Body.adjusted(0, 0.5, 0, -0.5))) << "the body inside the wick's range";
    if (c.Index >= 15) {
      EXPECT_GE(c.Full.left(), area.left());
      EXPECT_LE(c.Full.right(), area.right());
      EXPECT_NEAR(c.Full.width(), area.width() / 20 - 1.5, 0.01) << "a candle's width less the gap";
      const bool rising = c.Index % 3 != 0;
      EXPECT_EQ(c.Color, rising ? kChartBull : kChartBear);
      EXPECT_EQ(picture.pixelColor(c.Body.center().toPoint()).rgba(), c.Color);
    }
  }
  // The last price: its box on the price column at the last close.
  const QRectF box = chart.ValueMeasure.LastBox;
  EXPECT_EQ(box.left(), chart.width() - 65);
  EXPECT_EQ(box.width(), 65);
  const QRectF lastBody = chart.Candles.Drawn.back().Body;
  EXPECT_NEAR(box.center().y(), lastBody.top(), 1.5) << "the last candle rises to its close";
  EXPECT_EQ(picture.pixelColor(QPoint(static_cast<int>(box.right()) - 2, static_cast<int>(box.center().y())))
                .rgba(),
            kChartLastPrice);
  // The labels within the price range, and the ticks within the span.
  std::vector<std::string> prices, ticks;
  for (const TDrawnText& t : chart.ValueMeasure.Shown) prices.push_back(t.Text);
  for (const TDrawnText& t : chart.ElapsesMeasure.Shown) ticks.push_back(t.Text);
  // 130 and 135 would lie under the last price's box (132): they give way to it.
  EXPECT_EQ(prices, (std::vector<std::string>{"95", "100", "105", "110", "115", "120", "125"}));
  EXPECT_EQ(ticks, (std::vector<std::string>{"09:15", "09:20", "09:25", "09:30"}));
  for (const TDrawnText& t : chart.ValueMeasure.Shown) EXPECT_GE(t.Rect.left(), chart.width() - 65);
}

// A last price wider than the price column (12032.123456 in 65 px) is drawn
// whole: its text shrinks, then its box grows to the left, inside the chart;
// the labels it would cover are not drawn under it.
TEST(PaintedOnDisplay, ALongLastPriceIsDrawnWholeAndNoLabelUnderIt) {
  TCandleChart chart;
  chart.resize(306, 200);
  chart.show();
  TCandles candles;
  for (int i = 0; i < 20; ++i)
    candles.push_back(Candle(i * 1000, 12000.5L + i, 12012.123456L + i, 11999.0L + i, 12013.0L + i));
  chart.SetCandlesData(candles);
  chart.AutoCalcRanges();
  chart.SetCandlesTimes(-1000, 21000);
  TMeasures labels;
  for (int price = 11990; price <= 12040; price += 5)
    labels.push_back({{}, static_cast<long double>(price), std::to_string(price)});
  chart.SetValueMeasure(labels);
  chart.SetDuration(22000);
  chart.SetElapsed(chart.Candles.Area.TimeTo);
  ASSERT_TRUE(WaitForWindowShown(&chart));
  chart.grab();
  const TValueMeasure& measure = chart.ValueMeasure;
  const QRectF box = measure.LastBox;
  ASSERT_FALSE(box.isEmpty());
  const QString text = QString::fromStdString(FormatFixed(12031.123456L, 0, 8, LocaleDecimalSeparator()));
  EXPECT_LE(QFontMetricsF(ChartFont(measure.LastTextSize)).horizontalAdvance(text), box.width()) << "whole";
  // Never below the type floor of every other text of the screens.
  EXPECT_GE(measure.LastTextSize, kTypeFloor);
  EXPECT_LE(box.right(), chart.width() + 0.5);
  EXPECT_GE(box.left(), 0);
  EXPECT_FALSE(measure.Shown.empty());
  for (const TDrawnText& label : measure.Shown) EXPECT_FALSE(label.Rect.intersects(box)) << label.Text;
}

}  // namespace
