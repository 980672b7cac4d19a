// The chart control's layout, ranges, ticks, series geometry and pointer
// interaction, read from the geometry it keeps (no pixels).
#include "UI.xxChartControl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "Lib.Format.h"

namespace {

using TAssigned = TxxChartRangeAssignedValue;

// A line series that counts its paintings.
class TCountedLineSeries : public TxxChartLineSeries {
 public:
  using TxxChartLineSeries::TxxChartLineSeries;
  void Paint(QPainter& canvas) const override {
    ++Paintings;
    TxxChartLineSeries::Paint(canvas);
  }
  // Mutable because Paint is const.
  mutable int Paintings = 0;
};

// Gives each test a fresh chart of 300 x 200 and feeds it mouse and wheel events through
// QApplication::sendEvent. That call delivers at once, so a test can read the new geometry on the
// next line without running an event loop.
class ChartControl : public testing::Test {
 protected:
  void SetUp() override { Chart.resize(300, 200); }

  // The regular ticks whose labels show.
  static std::vector<double> ShownLabels(const TxxChartCustomAxis& axis) {
    // Counts up to TickCount() and not to Ticks().size(), because a hot axis appends its crosshair
    // tick after the regular ones.
    std::vector<double> values;
    for (int i = 0; i < axis.TickCount(); ++i)
      if (axis.Ticks()[static_cast<size_t>(i)]->TextVisible)
        values.push_back(axis.Ticks()[static_cast<size_t>(i)]->TickValue);
    return values;
  }
  void Press(QPointF at) { Send(QEvent::MouseButtonPress, at, Qt::LeftButton); }
  // A move is caused by no button, but Send still reports the left one as held.
  void Move(QPointF at) { Send(QEvent::MouseMove, at, Qt::NoButton); }
  void Release(QPointF at) { Send(QEvent::MouseButtonRelease, at, Qt::LeftButton); }
  // Sent at the middle of the widget. The delta is the vertical angle, 120 for one notch of a
  // common wheel; positive zooms in.
  void Wheel(int delta) {
    QWheelEvent wheel(QPointF(150, 100), Chart.mapToGlobal(QPointF(150, 100)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Chart, &wheel);
  }
  // The line series with points (0, 0) .. (10, 10).
  TxxChartLineSeries* AddLine() {
    // The update bracket turns eleven added points into a single layout. The chart keeps the
    // series; the returned pointer is for further changes by the test.
    Chart.BeginUpdate();
    auto* line = Chart.AddSeries<TxxChartLineSeries>();
    for (int i = 0; i <= 10; ++i) line->AddPoint({double(i), double(i)});
    Chart.EndUpdate();
    return line;
  }

  TxxChartControl Chart;

 private:
  void Send(QEvent::Type type, QPointF at, Qt::MouseButton button) {
    // Qt's list of held buttons leaves out the one just released, so a release reports none. Moves
    // report the left button even after a release, so a test that moves then relies on the chart's
    // own drag state.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, at, Chart.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&Chart, &event);
  }
};

// A width that is a nice step itself stays, as 10 does, while 7 passes over 5 and takes 10. Zero
// and negative widths have no step of their own and give 1.
TEST(ChartTickStep, IsTheFirstNiceStepNotBelowTheWidth) {
  const struct {
    double Width, Step;
  } cases[] = {{3, 5}, {30, 50}, {0.05, 0.05}, {0.0005, 0.0005}, {0, 1},
               {1, 1}, {10, 10}, {0.3, 0.5},   {7, 10},          {-1, 1}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ChooseTickStep(c.Width), c.Step) << c.Width;
}

// Twelve decimals are cut to ten, which leaves the trailing 0 of 0.1234567890, and -2 decimals
// count as none. The tie -3.25, exact in binary, goes away from zero to -3.3.
TEST(ChartTickStep, LabelsHaveTheirDecimalsAndNoMoreThanTen) {
  const struct {
    double Value;
    int Decimals;
    const char* Text;
  } cases[] = {{1.5, 2, "1.50"},
               {2, 0, "2"},
               {0.123456789012, 12, "0.1234567890"},
               {-3.25, 1, "-3.3"},
               {12345.678901234, 3, "12345.679"},
               {0.1, -2, "0"}};
  for (const auto& c : cases) {
    std::string expected = c.Text;
    // The table is written with points, so the expected text takes the locale's separator before
    // the comparison.
    for (char& ch : expected)
      if (ch == '.') ch = LocaleDecimalSeparator();
    EXPECT_EQ(xxFormatFixed(c.Value, c.Decimals), expected) << c.Value;
  }
}

// Without data the whole range is 0 .. 0 and the step 1. Half a step of margin on each side makes
// the visible range -0.5 .. 0.5, which leaves the tick at 0 inside it and not on its end.
TEST_F(ChartControl, AnEmptyChartLaysOutOneTickAtTheWholeMinimum) {
  Chart.Changed();
  for (TxxChartCustomAxis* axis : std::vector<TxxChartCustomAxis*>{Chart.AxisX(), Chart.AxisY()}) {
    ASSERT_EQ(axis->Ticks().size(), 1u);
    EXPECT_EQ(axis->Ticks()[0]->TickValue, 0);
    EXPECT_TRUE(axis->Ticks()[0]->TickInVisibleRange);
    EXPECT_EQ(axis->CalculatedStep(), 1.0);
    EXPECT_DOUBLE_EQ(axis->Range().VisualMin(), -0.5);
    EXPECT_DOUBLE_EQ(axis->Range().VisualMax(), 0.5);
  }
  EXPECT_FALSE(Chart.DiagramArea().isEmpty());
  EXPECT_LT(Chart.DiagramArea().width(), 300);
}

// One assigned end beyond the data pulls the automatic end along, so the range is empty and not
// inverted: a minimum of 0.01 over data at 0.005 gives 0.01 .. 0.01. With both ends assigned, data
// at 100 changes nothing, and the margin is half the step of 0.2, hence -1.1 .. 1.1.
TEST_F(ChartControl, WholeRangesFollowTheSeriesAndTheAssignedEnds) {
  const struct {
    const char* Case;
    bool AssignMin, AssignMax;
    double Min, Max, Value;
    double WholeMin, WholeMax, VisualMin, VisualMax;
  } cases[] = {
      {"all points equal", false, false, 0, 0, 7, 7, 7, 6.5, 7.5},
      {"only WholeMin 0.01 and data below it", true, false, 0.01, 0, 0.005, 0.01, 0.01, -0.49, 0.51},
      {"only WholeMax 2 and data above it", false, true, 0, 2, 5, 2, 2, 1.5, 2.5},
      {"both ends assigned", true, true, -1, 1, 100, -1, 1, -1.1, 1.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // A chart of its own for each case, as assigned ends would carry over to the next one.
    TxxChartControl chart;
    chart.resize(300, 200);
    chart.BeginUpdate();
    auto* line = chart.AddSeries<TxxChartLineSeries>();
    line->AddPoint({1, c.Value});
    // The second point repeats the value, so the data alone gives the Y axis a range of zero
    // width.
    line->AddPoint({2, c.Value});
    if (c.AssignMin) chart.AxisY()->Range().SetWholeMin(c.Min);
    if (c.AssignMax) chart.AxisY()->Range().SetWholeMax(c.Max);
    chart.EndUpdate();
    const TxxChartRange& range = chart.AxisY()->Range();
    EXPECT_DOUBLE_EQ(range.WholeMin(), c.WholeMin);
    EXPECT_DOUBLE_EQ(range.WholeMax(), c.WholeMax);
    EXPECT_NEAR(range.VisualMin(), c.VisualMin, 1e-12);
    EXPECT_NEAR(range.VisualMax(), c.VisualMax, 1e-12);
  }
}

TEST_F(ChartControl, ManyChangesInOneUpdateLayOutAndRepaintOnce) {
  Chart.Changed();
  // The counts are read after a first layout, so the checks below look at differences and not at
  // what building the chart cost.
  const int layouts = Chart.LayoutCount();
  const int repaints = Chart.RepaintCount();
  Chart.BeginUpdate();
  // Updates nest: the inner EndUpdate must not lay out, only the one that closes the outermost
  // level.
  Chart.BeginUpdate();
  auto* line = Chart.AddSeries<TxxChartLineSeries>();
  for (int i = 0; i < 50; ++i) line->AddPoint({double(i), double(i % 7)});
  Chart.AxisX()->SetStep(5);
  Chart.AxisY()->Range().SetWholeMin(-1);
  Chart.AxisY()->SetAlignment(TxxChartAxisAlignment::Far);
  line->DeletePoint(0);
  Chart.EndUpdate();
  EXPECT_EQ(Chart.LayoutCount(), layouts);
  Chart.EndUpdate();
  EXPECT_EQ(Chart.LayoutCount(), layouts + 1);
  EXPECT_EQ(Chart.RepaintCount(), repaints + 1);
  // Fifty points added and one deleted, all before the single layout.
  EXPECT_EQ(line->CanvasPoints().size(), 49u);
  // Outside an update each change is one layout.
  line->AddPoint({60, 1});
  EXPECT_EQ(Chart.LayoutCount(), layouts + 2);
}

TEST_F(ChartControl, TicksAtTheVisibleEndsShowNothing) {
  Chart.BeginUpdate();
  AddLine();
  // Without a margin the visible range is exactly 0 .. 10, which puts the first and last ticks on
  // its ends.
  Chart.AxisX()->Range().SetSideMargin(0);
  Chart.AxisX()->SetStep(1);
  Chart.EndUpdate();
  const TxxChartCustomAxis& axis = *Chart.AxisX();
  // Fatal, so the loop below is sure to meet both end ticks: 10 / 1 steps make 11 ticks.
  ASSERT_EQ(axis.TickCount(), 11);
  for (const auto& tick : axis.Ticks()) {
    const bool end = tick->TickValue == 0 || tick->TickValue == 10;
    EXPECT_EQ(tick->TickInVisibleRange, !end) << tick->TickValue;
    if (end) {
      EXPECT_FALSE(tick->TickVisible || tick->TextVisible || tick->GridLineVisible) << tick->TickValue;
    }
  }
}

TEST_F(ChartControl, LabelsThatTouchStayAndLabelsThatOverlapAreHidden) {
  Chart.BeginUpdate();
  AddLine();
  TxxChartCustomAxis& axis = *Chart.AxisX();
  axis.Range().SetSideMargin(0);
  axis.SetStep(1);
  // Every tick gets the same text, so all labels are equally wide and only the spacing decides
  // which ones overlap.
  axis.OnGetTickLabelText = [](TxxChartCustomAxis&, double, QString& text) { text = "WWWW"; };
  // Hiding the Y axis frees its strip; the width of the diagram then depends on the right padding
  // alone.
  Chart.AxisY()->SetVisible(false);
  Chart.EndUpdate();
  const double w = QFontMetricsF(axis.Font()).size(Qt::TextSingleLine, "WWWW").width();
  // Ten labels must fit into the 600 pixels set next, or the padding computed below would be
  // negative.
  ASSERT_LT(10 * w, 600);
  Chart.resize(600, 200);
  // At spacing w neighbours just touch and all inner labels stay. At w - 1 label 2 overlaps label
  // 1 and is hidden, and 3 is then measured against 1, the last one shown, so every second label
  // remains. The labels at 0 and 10 are missing in both cases because they sit on the visible
  // ends.
  const struct {
    double Spacing;
    std::vector<double> Shown;
  } cases[] = {{w, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {w - 1, {1, 3, 5, 7, 9}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Spacing);
    // The range is 10 units wide with a tick at each, so a diagram of 10 * Spacing pixels puts the
    // ticks Spacing apart.
    Chart.SetPadding(QMarginsF(0, 0, 600 - 10 * c.Spacing, 0));
    ASSERT_DOUBLE_EQ(Chart.DiagramArea().width(), 10 * c.Spacing);
    EXPECT_EQ(ShownLabels(axis), c.Shown);
  }
}

TEST_F(ChartControl, TheDiagramLiesInsideTheAxesStrips) {
  AddLine();
  const QRectF d = Chart.DiagramArea();
  const TxxChartCustomAxis& x = *Chart.AxisX();
  const TxxChartCustomAxis& y = *Chart.AxisY();
  EXPECT_DOUBLE_EQ(d.bottom(), x.BoundsRect().top());
  EXPECT_DOUBLE_EQ(d.left(), y.BoundsRect().right());
  // The strip's height is the sum of the tick, the gap and the largest label, so a change to one
  // of them moves the diagram's edge.
  EXPECT_DOUBLE_EQ(x.BoundsRect().height(), x.TickLength + x.TickLabelOffset + x.TickLabelMaxSize());
  EXPECT_DOUBLE_EQ(x.BoundsRect().width(), d.width());
  EXPECT_DOUBLE_EQ(y.BoundsRect().height(), d.height());
  // The data's ends map to the visible window's ends and back.
  EXPECT_FLOAT_EQ(x.DataValueToCanvasValue(x.Range().VisualMin()), float(d.left()));
  // The smallest value lies at the bottom, since canvas y grows downwards.
  EXPECT_FLOAT_EQ(y.DataValueToCanvasValue(y.Range().VisualMin()), float(d.bottom()));
  // The tolerance allows for canvas values in single precision, which lose digits on the way there
  // and back.
  EXPECT_NEAR(x.CanvasValueToDataValue(x.DataValueToCanvasValue(3.25)), 3.25, 1e-4);
  EXPECT_NEAR(y.CanvasValueToDataValue(y.DataValueToCanvasValue(3.25)), 3.25, 1e-4);
}

TEST_F(ChartControl, AFarAxisWithoutTickAlignReservesNoStrip) {
  AddLine();
  const double right = Chart.DiagramArea().right();
  // SetAlignment lays the chart out by itself, while TickAlign below is a plain field and takes
  // effect only with Changed().
  Chart.AxisY()->SetAlignment(TxxChartAxisAlignment::Far);
  EXPECT_LT(Chart.DiagramArea().right(), 300);
  Chart.AxisY()->TickAlign = false;
  Chart.Changed();
  EXPECT_DOUBLE_EQ(Chart.DiagramArea().right(), 300);
  // The axis still ends at the widget's right edge, the same edge the diagram now reaches.
  EXPECT_DOUBLE_EQ(Chart.AxisY()->BoundsRect().right(), 300);
  EXPECT_GT(right, 0);
}

TEST_F(ChartControl, AWheelZoomsOnlyTheAxesThatAllowIt) {
  AddLine();
  Chart.AxisX()->AllowScale = true;
  const double yMin = Chart.AxisY()->Range().VisualMin();
  const double yMax = Chart.AxisY()->Range().VisualMax();
  Wheel(120);
  // A tenth of the whole range 0 .. 10, half from each end.
  EXPECT_DOUBLE_EQ(Chart.AxisX()->Range().VisualMin(), -0.5 + 0.5);
  EXPECT_DOUBLE_EQ(Chart.AxisX()->Range().VisualMax(), 10.5 - 0.5);
  EXPECT_EQ(Chart.AxisY()->Range().VisualMin(), yMin);
  EXPECT_EQ(Chart.AxisY()->Range().VisualMax(), yMax);
  // Equal numbers are not enough: an assigned end would no longer follow the data, so the wheel
  // must leave the Y axis automatic.
  EXPECT_FALSE(Chart.AxisY()->Range().IsAssigned(TAssigned::VisualMin));
  // Zooming out past the extended range makes both ends automatic again.
  Wheel(-120);
  // Two notches out against one in, so the window is sure to reach the extended range.
  Wheel(-120);
  EXPECT_FALSE(Chart.AxisX()->Range().IsAssigned(TAssigned::VisualMin));
  EXPECT_FALSE(Chart.AxisX()->Range().IsAssigned(TAssigned::VisualMax));
  EXPECT_DOUBLE_EQ(Chart.AxisX()->Range().VisualMin(), -0.5);
  Chart.AxisX()->AllowScale = false;
  // With no axis left to zoom, a wheel event must not cost a layout either.
  const int layouts = Chart.LayoutCount();
  Wheel(120);
  EXPECT_EQ(Chart.LayoutCount(), layouts);
}

TEST_F(ChartControl, ZoomedInAThousandTimesTheTicksStayFew) {
  AddLine();
  Chart.AxisX()->AllowScale = true;
  // Step 0 asks for the automatic step, which is chosen from the visible window and not from the
  // whole range.
  Chart.AxisX()->SetStep(0);
  TxxChartRange& range = Chart.AxisX()->Range();
  range.SetVisualMin(5);
  // A thousandth of the whole range 0 .. 10. A step that still suited the whole range would leave
  // at most one tick in this window.
  range.SetVisualMax(5 + 10.0 / 1000);
  ASSERT_NEAR(range.VisualMax() - range.VisualMin(), 0.01, 1e-12);
  EXPECT_LE(Chart.AxisX()->TickCount(), 14);
  EXPECT_GE(Chart.AxisX()->TickCount(), 10);
  // A fixed step that would crowd the window gives way to the automatic one.
  Chart.AxisX()->SetStep(1e-9);
  EXPECT_LE(Chart.AxisX()->TickCount(), 14);
  // Zoomed to nothing: scale 0, and scrolling does nothing.
  range.SetVisualMax(5);
  EXPECT_EQ(Chart.AxisX()->Scale(), 0);
  Chart.AxisX()->Scroll(50);
  EXPECT_EQ(range.VisualMin(), 5);
}

TEST_F(ChartControl, ScrollingStopsAtTheExtendedRangeAndFreesThatEnd) {
  AddLine();
  TxxChartRange& range = Chart.AxisX()->Range();
  // At the full extent there is nothing to scroll.
  Chart.AxisX()->Scroll(40);
  EXPECT_FALSE(range.IsAssigned(TAssigned::VisualMin) || range.IsAssigned(TAssigned::VisualMax));
  range.SetVisualMin(2);
  range.SetVisualMax(4);
  // The scale is pixels per data unit, so scrolling by it moves the window one unit, from 2 .. 4
  // to 3 .. 5.
  const double scale = Chart.AxisX()->Scale();
  Chart.AxisX()->Scroll(static_cast<float>(scale));
  EXPECT_NEAR(range.VisualMin(), 3, 1e-6);
  EXPECT_NEAR(range.VisualMax(), 5, 1e-6);
  // Far past the end the window stops with its width of 2 kept: 10.1 - 2 = 8.1. The end that hit
  // the limit becomes automatic, while the other stays assigned.
  Chart.AxisX()->Scroll(static_cast<float>(1000 * scale));
  // The margin is half the zoomed window's step (0.2).
  EXPECT_DOUBLE_EQ(range.ExtendedMax(), 10.1);
  EXPECT_NEAR(range.VisualMin(), 8.1, 1e-6);
  EXPECT_DOUBLE_EQ(range.VisualMax(), 10.1);
  EXPECT_FALSE(range.IsAssigned(TAssigned::VisualMax));
  EXPECT_TRUE(range.IsAssigned(TAssigned::VisualMin));
  // Following the data's end: a new point moves the window's right end.
  static_cast<TxxChartLineSeries*>(Chart.GetSeries(0))->AddPoint({20, 1});
  EXPECT_DOUBLE_EQ(range.VisualMax(), Chart.AxisX()->Range().ExtendedMax());
  Chart.AxisX()->Scroll(static_cast<float>(-1e6 * scale));
  EXPECT_FALSE(range.IsAssigned(TAssigned::VisualMin));
  EXPECT_DOUBLE_EQ(range.VisualMin(), range.ExtendedMin());
}

TEST_F(ChartControl, APressWithoutHotTrackingDragsWithoutCrosshairOrCapture) {
  // Qt lets only a visible widget grab the mouse, so without this the check for no grabber would
  // prove nothing.
  Chart.show();
  AddLine();
  TxxChartRange& range = Chart.AxisX()->Range();
  range.SetVisualMin(2);
  range.SetVisualMax(4);
  Press({100, 100});
  EXPECT_TRUE(Chart.IsDragging());
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  // Dragging left by one unit's worth of pixels moves the window one unit to the right, from 2 to
  // 3.
  Move({100 - Chart.AxisX()->Scale(), 100});
  EXPECT_NEAR(range.VisualMin(), 3, 1e-5);
  EXPECT_FALSE(Chart.AxisX()->IsHot() || Chart.AxisY()->IsHot());
  // No crosshair tick has been appended to the regular ones.
  EXPECT_EQ(Chart.AxisX()->Ticks().size(), size_t(Chart.AxisX()->TickCount()));
  Release({100, 100});
  EXPECT_FALSE(Chart.IsDragging());
  // This move still reports the left button as held, so the window stays put only because the
  // release ended the drag.
  Move({10, 100});
  EXPECT_NEAR(range.VisualMin(), 3, 1e-5);
  EXPECT_FALSE(Chart.SwallowsPan());
}

TEST_F(ChartControl, APressWithHotTrackingShowsTheCrosshairUntilReleased) {
  Chart.show();
  AddLine();
  Chart.AxisX()->HotTrack = true;
  Chart.AxisY()->HotTrack = true;
  EXPECT_TRUE(Chart.SwallowsPan());
  // The pixel is computed from the values 4 and 6, so the crosshair must read those same values
  // back.
  const QPointF at(Chart.AxisX()->DataValueToCanvasValue(4), Chart.AxisY()->DataValueToCanvasValue(6));
  Press(at);
  EXPECT_EQ(QWidget::mouseGrabber(), &Chart);
  for (TxxChartCustomAxis* axis : std::vector<TxxChartCustomAxis*>{Chart.AxisX(), Chart.AxisY()}) {
    ASSERT_TRUE(axis->IsHot());
    // The crosshair's tick comes last, after the regular ones, which is why back() finds it below.
    ASSERT_EQ(axis->Ticks().size(), size_t(axis->TickCount() + 1));
    const TxxChartAxisTick& hot = *axis->Ticks().back();
    EXPECT_EQ(hot.TickStyle, TxxTickStyle::Rect);
    EXPECT_TRUE(hot.GridLineVisible);
    EXPECT_EQ(hot.GridLineStrokeDash, Qt::DashLine);
    EXPECT_EQ(hot.TickColor, axis->HotTrackColor);
  }
  EXPECT_NEAR(Chart.AxisX()->HotTrackDataValue(), 4, 1e-4);
  EXPECT_NEAR(Chart.AxisY()->HotTrackDataValue(), 6, 1e-4);
  // A value outside the visible range shows no box, label or line.
  Move({-50, at.y()});
  EXPECT_FALSE(Chart.AxisX()->Ticks().back()->TickInVisibleRange ||
               Chart.AxisX()->Ticks().back()->GridLineVisible);
  Release(at);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  EXPECT_FALSE(Chart.AxisX()->IsHot());
  EXPECT_EQ(Chart.AxisX()->Ticks().size(), size_t(Chart.AxisX()->TickCount()));
}

// The hidden points reach 50 on X and 200 on Y, so counting them would show at once in whole
// ranges that should end at 1. Their canvas points are still computed.
TEST_F(ChartControl, AHiddenSeriesHasGeometryButIsNeitherPaintedNorCounted) {
  Chart.BeginUpdate();
  auto* shown = Chart.AddSeries<TCountedLineSeries>();
  auto* hidden = Chart.AddSeries<TCountedLineSeries>();
  shown->AddPoint({0, 0});
  shown->AddPoint({1, 1});
  hidden->AddPoint({0, 100});
  hidden->AddPoint({50, 200});
  hidden->SetVisible(false);
  Chart.EndUpdate();
  EXPECT_EQ(hidden->PointCount(), 2);
  EXPECT_FALSE(hidden->RangeAssigned());
  EXPECT_DOUBLE_EQ(Chart.AxisY()->Range().WholeMax(), 1);
  EXPECT_EQ(hidden->CanvasPoints().size(), 2u);
  // Only a target for the painting; its pixels are not read, just the series' counters.
  QImage picture(Chart.size(), QImage::Format_ARGB32);
  Chart.render(&picture);
  EXPECT_EQ(shown->Paintings, 1);
  EXPECT_EQ(hidden->Paintings, 0);
  // An empty series paints nothing and widens no axis.
  auto* empty = Chart.AddSeries<TxxChartLineSeries>();
  Chart.Changed();
  EXPECT_TRUE(empty->CanvasPoints().empty());
  EXPECT_DOUBLE_EQ(Chart.AxisX()->Range().WholeMax(), 1);
}

// A candle is half as wide as the distance to its neighbour, so 5 and 7 give a body one unit wide.
// A single candle, or a neighbour at distance 0, gives nothing to measure, and the width is then
// one full axis step, 2 units here.
TEST_F(ChartControl, CandleWidthsComeFromTheNeighbourOrTheAxisStep) {
  const struct {
    const char* Case;
    std::vector<double> Arguments;
    bool FromStep;
  } cases[] = {
      {"one candle", {5}, true}, {"two at the same time", {5, 5}, true}, {"two apart", {5, 7}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TxxChartControl chart;
    chart.resize(300, 200);
    chart.BeginUpdate();
    chart.AxisX()->SetStep(2);
    // Fixed whole ends give the same X range in each case, whatever the arguments are.
    chart.AxisX()->Range().SetWholeMin(0);
    chart.AxisX()->Range().SetWholeMax(10);
    auto* candles = chart.AddSeries<TxxChartCandleSeries>();
    // The order is argument, low, high, open, close.
    for (double argument : c.Arguments) candles->AddPoint({argument, 1, 4, 2, 3});
    chart.EndUpdate();
    const TxxChartCustomAxis& x = *chart.AxisX();
    const double expected = c.FromStep ? x.DataValueToCanvasValue(2) - x.DataValueToCanvasValue(0)
                                       : (x.DataValueToCanvasValue(7) - x.DataValueToCanvasValue(5)) / 2;
    const TxxChartCandleStick& stick = candles->CanvasPoints().front();
    EXPECT_NEAR(stick.Body.width(), expected, 1e-3);
    EXPECT_NEAR(stick.Body.center().x(), x.DataValueToCanvasValue(5), 1e-3);
    EXPECT_NEAR(stick.Stick.width(), 1, 1e-4);
  }
}

TEST_F(ChartControl, CandlesTakeTheirTrendColourAndAFlatOneIsAHalfPixelBearishLine) {
  Chart.BeginUpdate();
  auto* candles = Chart.AddSeries<TxxChartCandleSeries>();
  // Arbitrary but distinct colours, so that a mix-up of the two trends shows.
  candles->BearishColor = 1;
  candles->BullishColor = 2;
  candles->AddPoint({0, 1, 5, 2, 4});
  candles->AddPoint({1, 1, 5, 4, 2});
  candles->AddPoint({2, 1, 5, 3, 3});
  Chart.EndUpdate();
  const auto& sticks = candles->CanvasPoints();
  const TxxChartCustomAxis& y = *Chart.AxisY();
  EXPECT_EQ(sticks[0].Color, 2u);
  EXPECT_EQ(sticks[1].Color, 1u);
  EXPECT_EQ(sticks[2].Color, 1u);
  // The top of a rising body is its open, the lower price, so top() is the larger y and the
  // rectangle is upside down. The stick's top is the high.
  EXPECT_FLOAT_EQ(float(sticks[0].Body.top()), y.DataValueToCanvasValue(2));
  EXPECT_FLOAT_EQ(float(sticks[0].Body.bottom()), y.DataValueToCanvasValue(4));
  // Open equals close, so the body would have no height. Its bottom is set half a pixel above the
  // price line, which keeps it visible.
  EXPECT_DOUBLE_EQ(sticks[2].Body.top() - sticks[2].Body.bottom(), 0.5);
  EXPECT_FLOAT_EQ(float(sticks[2].Body.top()), y.DataValueToCanvasValue(3));
  EXPECT_FLOAT_EQ(float(sticks[1].Stick.top()), y.DataValueToCanvasValue(5));
  EXPECT_FLOAT_EQ(float(sticks[1].Stick.bottom()), y.DataValueToCanvasValue(1));
  EXPECT_DOUBLE_EQ(y.Range().WholeMin(), 1);
  EXPECT_DOUBLE_EQ(y.Range().WholeMax(), 5);
}

TEST_F(ChartControl, BarsAndAreasStandOnTheBottomOfTheirOwnYAxis) {
  Chart.BeginUpdate();
  auto* area = Chart.AddSeries<TxxChatAreaSeries>();
  for (int i = 0; i < 4; ++i) area->AddPoint({double(i), double(i * i)});
  auto* bars = Chart.AddSeries<TxxChartTrendBarSeries>();
  bars->SetAxisY(Chart.SecondaryAxisY());
  bars->BarWidth = 6;
  bars->BullishColor = 3;
  bars->AddPoint({1, 50, TxxChartCandleStickTrend::Bullish});
  bars->AddPoint({2, 100, TxxChartCandleStickTrend::Bearish});
  // Sets the axis maximum to 500, five times the tallest volume, so the bars stay low in the
  // diagram.
  Chart.SecondaryAxisY()->Range().SetWholeMax(100 / 0.2);
  Chart.EndUpdate();
  const QPolygonF& polygon = area->Poligon();
  // Four data points and two feet, one below the first point and one below the last, which close
  // the area down to the axis.
  ASSERT_EQ(polygon.size(), 4 + 2);
  const float bottom = Chart.AxisY()->DataValueToCanvasValue(Chart.AxisY()->StartPoint());
  EXPECT_FLOAT_EQ(float(polygon.front().y()), bottom);
  EXPECT_FLOAT_EQ(float(polygon.back().y()), bottom);
  EXPECT_EQ(polygon.front().x(), polygon[1].x());
  EXPECT_EQ(polygon.back().x(), polygon[4].x());
  // The volumes do not widen the price axis; they have a scale of their own.
  EXPECT_DOUBLE_EQ(Chart.AxisY()->Range().WholeMax(), 9);
  const TxxChartCustomAxis& secondary = *Chart.SecondaryAxisY();
  const TxxChartBar& tallest = bars->CanvasPoints()[1];
  EXPECT_DOUBLE_EQ(tallest.Rect.width(), 6);
  EXPECT_FLOAT_EQ(float(tallest.Rect.bottom()), secondary.DataValueToCanvasValue(secondary.StartPoint()));
  EXPECT_FLOAT_EQ(float(tallest.Rect.top()), secondary.DataValueToCanvasValue(100));
  EXPECT_EQ(bars->CanvasPoints()[0].Color, 3u);
  Chart.BeginUpdate();
  area->Clear();
  Chart.EndUpdate();
  // The feet must go with the points, or an empty area would leave a line behind.
  EXPECT_TRUE(area->Poligon().isEmpty());
}

TEST_F(ChartControl, DeletingThenAddingRecomputesTheRanges) {
  Chart.BeginUpdate();
  auto* candles = Chart.AddSeries<TxxChartCandleSeries>();
  candles->AddPoint({0, 1, 5, 2, 4});
  candles->AddPoint({1, 2, 9, 3, 8});
  Chart.EndUpdate();
  EXPECT_DOUBLE_EQ(Chart.AxisY()->Range().WholeMax(), 9);
  // Removes the candle with the high of 9. The new high is only 6, so the range has to shrink; a
  // range that merely widened with each point would stay at 9.
  candles->DeletePoint(1);
  candles->AddPoint({1, 2, 6, 3, 5});
  EXPECT_DOUBLE_EQ(candles->ValueRange().Max, 6);
  EXPECT_DOUBLE_EQ(Chart.AxisY()->Range().WholeMax(), 6);
  // Two points are left, with indexes 0 and 1, so 2 is the first one out of range.
  EXPECT_THROW(candles->DeletePoint(2), std::out_of_range);
  EXPECT_THROW(Chart.GetSeries(1), std::out_of_range);
}

TEST_F(ChartControl, ASeriesFreedOnItsOwnLeavesTheChart) {
  AddLine();
  auto* extra = Chart.AddSeries<TxxChartLineSeries>();
  extra->AddPoint({100, 100});
  Chart.Changed();
  ASSERT_EQ(Chart.SeriesCount(), 2);
  EXPECT_DOUBLE_EQ(Chart.AxisX()->Range().WholeMax(), 100);
  // The series takes itself out of the chart as it is destroyed. No Changed() follows, so the
  // range must fall from 100 back to 10 by that alone.
  delete extra;
  EXPECT_EQ(Chart.SeriesCount(), 1);
  EXPECT_DOUBLE_EQ(Chart.AxisX()->Range().WholeMax(), 10);
}

}  // namespace
