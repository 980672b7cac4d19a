/*
 * Turns the data ranges of the series into a laid-out and painted chart axis. Recalculate() works
 * in data units and fills FTicks; MeasureTickLabels() sizes the texts, UpdateBounds() sets the
 * axis strip, and Calculate() then needs both to fix the scale and place what Paint() draws. The
 * base class maps a value to a distance from the start of the visible window; the horizontal and
 * vertical classes turn that into canvas coordinates and build their own rectangles. Setters,
 * zooming and scrolling change state and report it through Changed(), without running these stages
 * themselves.
 */
#include "UI.xxChartAxis.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Lib.Format.h"
#include "UI.DesignTokens.h"
#include "UI.xxChartControl.h"
#include "UI.xxChartSeries.h"

namespace {

// The smallest n >= 1 for which v * 10^n has no fraction (0 without a
// fraction), at most the label bound.
int DecimalPlaces(double v) {
  double whole = 0;
  if (!std::isfinite(v) || std::modf(v, &whole) == 0) return 0;
  double power = 1;
  for (int n = 1; n <= TxxChartCustomAxis::kMaxLabelDecimals; ++n) {
    power *= 10;
    // Scales the original value each time instead of the previous product, so rounding errors do
    // not add up. 0.25 gives 2.5, then 25, hence 2 places if the bound allows them.
    if (std::modf(v * power, &whole) == 0) return n;
  }
  return TxxChartCustomAxis::kMaxLabelDecimals;
}

// Days since 30 December 1899 as a local date-time.
QDateTime LocalDateTime(double days) {
  const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  // About 8,000 years either way: beyond that the value is no date.
  if (!std::isfinite(days) || std::fabs(days) > 3e6) return epoch;
  return epoch.addMSecs(std::llround(days * 86400000.0));
}

QPen StrokePen(uint32_t color, float thickness, Qt::PenStyle dash) {
  QPen pen(QColor::fromRgba(color));
  pen.setWidthF(thickness);
  pen.setStyle(dash);
  return pen;
}

// Qt draws a line of width 0 one pixel wide; a thickness of 0 draws nothing.
void DrawLine(QPainter& canvas, const QRectF& line) {
  if (canvas.pen().widthF() <= 0) return;
  // The rectangles passed here are collapsed to zero width or height, so their diagonal is the
  // line itself.
  canvas.drawLine(line.topLeft(), line.bottomRight());
}

// Rectangles that only share an edge do not overlap.
bool Overlap(const QRectF& a, const QRectF& b) {
  return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

bool Contains(const QRectF& outer, const QRectF& inner) {
  return inner.left() >= outer.left() && inner.right() <= outer.right() && inner.top() >= outer.top() &&
         inner.bottom() <= outer.bottom();
}

// (left, top, right, bottom) as a rectangle that keeps its corners as given.
QRectF Corners(double left, double top, double right, double bottom) {
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

}  // namespace

// Rounds x up to 1, 2 or 5 times a power of ten; zero, negative and non-finite input gives 1. For
// x = 37, c is 10 and the result 50; for x = 70 no factor is enough and the result is 100.
double ChooseTickStep(double x) {
  if (x == 0 || !std::isfinite(x) || x < 0) return 1.0;
  const double c = std::pow(10.0, std::trunc(std::log10(x)));
  // The factors below 1 serve x < 1, where trunc() rounds the exponent towards zero and c comes
  // out above x: 0.037 gives c = 0.1 and the step 0.05.
  for (double factor : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0}) {
    if (factor * c >= x) return factor * c;
  }
  return 10 * c;
}

std::string xxFormatFixed(double value, int decimals) {
  decimals = std::clamp(decimals, 0, TxxChartCustomAxis::kMaxLabelDecimals);
  if (!std::isfinite(value)) value = 0;
  char text[64];
  // Passing through ten significant digits removes binary noise: 0.1 x 3 is held as
  // 0.30000000000000004 and comes back as 0.3. Both calls use the same C locale, so the decimal
  // separator survives the round trip.
  std::snprintf(text, sizeof text, "%.9e", value);
  return FormatFixed(std::strtod(text, nullptr), decimals, decimals, LocaleDecimalSeparator());
}

TxxChartCustomAxis::TxxChartCustomAxis(TxxChartControl* chart)
    : Color(kChartAxisLine),
      TickTextColor(kChartTickText),
      GridLineColor(kChartGridLine),
      HotTrackColor(kChartHotTrack),
      HotTrackTextColor(kChartHotTrackText),
      FChartControl(chart),
      FRange(this) {}

void TxxChartCustomAxis::Changed() {
  if (FChartControl != nullptr) FChartControl->Changed();
}

// Like the setters below, except SetFont(), it stays silent when the value is unchanged, so
// repeated assignments do not notify the chart.
void TxxChartCustomAxis::SetVisible(bool value) {
  if (FVisible == value) return;
  FVisible = value;
  Changed();
}

void TxxChartCustomAxis::SetAlignment(TxxChartAxisAlignment value) {
  if (FAlignment == value) return;
  FAlignment = value;
  Changed();
}

void TxxChartCustomAxis::SetDataType(TxxChartDataType value) {
  if (FDataType == value) return;
  FDataType = value;
  Changed();
}

void TxxChartCustomAxis::SetTickLabelVisible(bool value) {
  if (FTickLabelVisible == value) return;
  FTickLabelVisible = value;
  Changed();
}

void TxxChartCustomAxis::SetTickVisible(bool value) {
  if (FTickVisible == value) return;
  FTickVisible = value;
  Changed();
}

void TxxChartCustomAxis::SetGridLineVisible(bool value) {
  if (FGridLineVisible == value) return;
  FGridLineVisible = value;
  Changed();
}

void TxxChartCustomAxis::SetStep(double value) {
  if (FStep == value) return;
  FStep = value;
  Changed();
}

void TxxChartCustomAxis::SetFont(const QFont& font) {
  FFont = font;
  Changed();
}

// The step depends on the window's width and the default margin on the step, so this takes two
// rounds: first with no default margin, then with half the step just chosen. The step is not
// chosen again afterwards. For a window 100 wide, 100 / 11 gives the step 10 and a default margin
// of 5.
void TxxChartCustomAxis::Recalculate(const std::vector<std::unique_ptr<TxxChartCustomSeries>>& series) {
  FCalculatedStep = 0;
  RecalculateWholeRange(series);
  FRange.SetDefaultSideMargin(FCalculatedStep / 2);
  FRange.ClampVisualRange();
  ChooseStep();
  FRange.SetDefaultSideMargin(FCalculatedStep / 2);
  FRange.ClampVisualRange();
  PlaceTicks();
  BuildTicks();
}

void TxxChartCustomAxis::RecalculateWholeRange(
    const std::vector<std::unique_ptr<TxxChartCustomSeries>>& series) {
  // A side that was assigned is kept as it is; only the other side follows the data.
  const bool minAssigned = FRange.IsAssigned(TxxChartRangeAssignedValue::WholeMin);
  const bool maxAssigned = FRange.IsAssigned(TxxChartRangeAssignedValue::WholeMax);
  if (minAssigned && maxAssigned) return;
  TxxChartDataRange& whole = FRange.FWholeRange;
  bool counted = false;
  for (const auto& s : series) {
    if (!IsSeriesAxis(*s) || !s->RangeAssigned()) continue;
    const double low = GetSeriesMin(*s);
    const double high = GetSeriesMax(*s);
    // The first series that counts overwrites what the previous calculation left here; later ones
    // can only widen it.
    if (!minAssigned) whole.Min = counted ? std::min(whole.Min, low) : low;
    if (!maxAssigned) whole.Max = counted ? std::max(whole.Max, high) : high;
    counted = true;
  }
  if (counted) {
    // An assigned end can lie beyond all the data. With Min fixed at 50 and data up to 30, Max
    // becomes 50, so the range is empty but not inverted.
    if (minAssigned) whole.Max = std::max(whole.Min, whole.Max);
    if (maxAssigned) whole.Min = std::min(whole.Min, whole.Max);
  } else if (maxAssigned) {
    // Without data, a single assigned end stands for both.
    whole.Min = whole.Max;
  } else if (minAssigned) {
    whole.Max = whole.Min;
  } else {
    whole.Empty();
  }
}

void TxxChartCustomAxis::ChooseStep() {
  const double width = FRange.VisualMax() - FRange.VisualMin();
  // A fixed step that would crowd the window with ticks gives way to the
  // automatic one, so that a layout stays bounded.
  const bool crowded = FStep != 0 && std::fabs(width / FStep) > kMaxTickCount - 3;
  if (FStep != 0 && !crowded) {
    FCalculatedStep = FStep;
  } else {
    // The step is at least an eleventh of the window, so at most eleven steps fit: a width of 220
    // gives 20. A window without width gets 1, which keeps later divisions by the step valid.
    FCalculatedStep = xxIsZero(width) ? 1.0 : ChooseTickStep(width / 11);
  }
}

void TxxChartCustomAxis::PlaceTicks() {
  const TxxChartDataRange whole{FRange.WholeMin(), FRange.WholeMax()};
  // These values stand when a check below returns early: a single tick at the start of the whole
  // range.
  FTickStart = whole.Min;
  FTickCount = 1;
  FTickFinish = whole.Max;
  if (xxIsZero(whole.Range())) return;
  // Only the visible window and one step beyond each end of it: as many
  // ticks as the window shows, however far it is zoomed.
  const double step = FCalculatedStep;
  // Ticks are whole multiples of the step, so they keep their values while the window scrolls. A
  // window from 12 to 47 with step 10 gives first = 1 and last = 5, that is five ticks from 10 to
  // 50.
  const double first = std::floor(FRange.VisualMin() / step);
  const double last = std::ceil(FRange.VisualMax() / step);
  // Tested in double, before the cast below, because a huge or non-finite count does not fit an
  // int.
  if (!std::isfinite(first) || !std::isfinite(last) || last - first + 1 > kMaxTickCount) return;
  FTickStart = first * step;
  FTickCount = static_cast<int>(last - first) + 1;
  FTickFinish = (FTickCount - 1) * step + FTickStart;
}

void TxxChartCustomAxis::BuildTicks() {
  // One number of places for all labels, taken from the last tick and the step: a finish of 12 and
  // a step of 0.5 give one decimal.
  const int decimals = FDataType != TxxChartDataType::Float
                           ? 0
                           : std::max(DecimalPlaces(FTickFinish), DecimalPlaces(FCalculatedStep));
  // Tick objects are reused between layouts. If the count grows, the former crosshair tick becomes
  // an ordinary one, which is why the loop also sets its style and dash again.
  FTicks.resize(static_cast<size_t>(FTickCount));
  for (int i = 0; i < FTickCount; ++i) {
    auto& tick = FTicks[static_cast<size_t>(i)];
    if (!tick) tick = std::make_unique<TxxChartAxisTick>();
    tick->TickStyle = TxxTickStyle::Line;
    // Multiplied out from the start instead of added step by step, so errors do not build up along
    // the axis.
    SetupTick(*tick, decimals, i * FCalculatedStep + FTickStart);
    tick->GridLineColor = GridLineColor;
    tick->GridLineVisible = FGridLineVisible && tick->TickInVisibleRange;
    tick->GridLineStrokeDash = Qt::SolidLine;
  }
  if (FIsHot) {
    // The crosshair's tick comes after the FTickCount regular ones. It is therefore painted over
    // them, and HideOverlappingLabels() leaves it alone.
    auto& hot = FTicks.emplace_back(std::make_unique<TxxChartAxisTick>());
    SetupTick(*hot, decimals, FHotTrackDataValue);
    // Must follow SetupTick(), which has just filled in the ordinary colours.
    hot->TickColor = HotTrackColor;
    hot->TextColor = HotTrackTextColor;
    hot->GridLineColor = HotTrackColor;
    hot->GridLineStrokeDash = HotTrackStrokeDash;
    hot->TickStyle = TxxTickStyle::Rect;
    hot->GridLineVisible = hot->TickInVisibleRange;
  }
}

void TxxChartCustomAxis::SetupTick(TxxChartAxisTick& tick, int decimals, double value) {
  tick.TickValue = value;
  // Both ends are excluded: in a window from 0 to 100 the ticks at 0 and 100 exist but show no
  // mark, label or grid line.
  tick.TickInVisibleRange = FRange.VisualMin() < value && value < FRange.VisualMax();
  tick.TickVisible = FTickVisible && tick.TickInVisibleRange;
  tick.TickColor = Color;
  tick.Text = FormatTickLabel(decimals, value);
  tick.TextColor = TickTextColor;
  tick.TextVisible = FTickLabelVisible && tick.TickInVisibleRange;
}

QString TxxChartCustomAxis::FormatTickLabel(int decimals, double value) {
  QString text;
  const QLocale locale;
  switch (FDataType) {
    case TxxChartDataType::Float: text = QString::fromStdString(xxFormatFixed(value, decimals)); break;
    case TxxChartDataType::Date:
      text = locale.toString(LocalDateTime(value).date(), QLocale::ShortFormat);
      break;
    case TxxChartDataType::Time:
      text = locale.toString(LocalDateTime(value).time(), QLocale::ShortFormat);
      break;
    case TxxChartDataType::DateTime:
      text = locale.toString(LocalDateTime(value), QLocale::ShortFormat);
      break;
  }
  // The handler runs last, so it receives the finished default text; the label is measured only
  // later, by MeasureTickLabels().
  if (OnGetTickLabelText) OnGetTickLabelText(*this, value, text);
  return text;
}

void TxxChartCustomAxis::MeasureLabel(TxxChartAxisTick& tick) const {
  tick.TextSize = QFontMetricsF(FFont).size(Qt::TextSingleLine, tick.Text);
}

void TxxChartCustomAxis::MeasureTickLabels() {
  for (auto& tick : FTicks) MeasureLabel(*tick);
}

void TxxChartCustomAxis::UpdateBounds(const QRectF& rect, bool& changed) {
  const QRectF old = FBoundsRect;
  SetBoundsRect(rect);
  // Compared after SetBoundsRect() has cut the rectangle to the strip. The flag is raised but not
  // lowered, so one variable can collect the answer of several axes.
  if (old != FBoundsRect) changed = true;
}

void TxxChartCustomAxis::Calculate(const QRectF& diagramArea) {
  FStartPoint = FRange.VisualMin();
  const double width = FRange.VisualMax() - FRange.VisualMin();
  // Pixels per data unit: a window from 200 to 300 over 500 pixels gives 5, so 220 lies 100 pixels
  // from the start. A window without width gives 0, which puts every value at the start.
  FScale = xxIsZero(width) ? 0 : GetAxisLength(FBoundsRect.size()) / width;
  CalculateLineRect();
  CalculateTickRects(diagramArea);
  HideOverlappingLabels();
}

void TxxChartCustomAxis::CalculateTickRects(const QRectF&) {
  // The derived classes call this first and build their rectangles around TickPosition. Ticks out
  // of range keep old positions, so those classes skip them as well.
  for (auto& tick : FTicks)
    if (tick->TickInVisibleRange) tick->TickPosition = DataValueToCanvasValue(tick->TickValue);
}

// Goes through the ticks in order and compares each label with the last one kept, not with its
// neighbour. Labels 60 wide at 0, 40 and 80 lose the middle one, since the first ends at 30 and
// the third begins at 50. A label reaching outside the strip is hidden too.
void TxxChartCustomAxis::HideOverlappingLabels() {
  const TxxChartAxisTick* last = nullptr;
  for (int i = 0; i < FTickCount && i < static_cast<int>(FTicks.size()); ++i) {
    TxxChartAxisTick& tick = *FTicks[static_cast<size_t>(i)];
    if (!tick.TextVisible) continue;
    if (!Contains(FBoundsRect, tick.TextRect) ||
        (last != nullptr && Overlap(last->TextRect, tick.TextRect))) {
      tick.TextVisible = false;
      continue;
    }
    last = &tick;
  }
}

float TxxChartCustomAxis::DataValueToCanvasValue(double value) const {
  return static_cast<float>((value - FStartPoint) * FScale);
}

double TxxChartCustomAxis::CanvasValueToDataValue(float position) const {
  // With a scale of 0 there is nothing to invert, so each position answers with the window's
  // start.
  return FScale != 0 ? position / FScale + FStartPoint : FStartPoint;
}

void TxxChartCustomAxis::Paint(QPainter& canvas) const {
  if (FVisible) {
    canvas.setPen(StrokePen(Color, Thickness, Qt::SolidLine));
    DrawLine(canvas, FLineRect);
    canvas.setFont(FFont);
    for (const auto& tick : FTicks) {
      if (tick->TickVisible) {
        if (tick->TickStyle == TxxTickStyle::Rect) {
          canvas.fillRect(tick->TickRect, QColor::fromRgba(tick->TickColor));
        } else {
          canvas.setPen(StrokePen(tick->TickColor, TickThickness, Qt::SolidLine));
          DrawLine(canvas, tick->TickRect);
        }
      }
      if (tick->TextVisible) {
        canvas.setPen(QColor::fromRgba(tick->TextColor));
        canvas.drawText(tick->TextRect, static_cast<int>(tick->TextAlignment), tick->Text);
      }
    }
  }
  // Outside the visibility test, so a hidden axis still draws its grid lines; GridLineVisible
  // alone decides.
  for (const auto& tick : FTicks) {
    if (!tick->GridLineVisible) continue;
    canvas.setPen(StrokePen(tick->GridLineColor, GridLineThickness, tick->GridLineStrokeDash));
    DrawLine(canvas, tick->GridLineRect);
  }
}

void TxxChartCustomAxis::Zoom(float delta) {
  FRange.Zoom(delta);
  Changed();
}

void TxxChartCustomAxis::Scroll(float pixels) {
  const TxxChartDataRange& stored = FRange.StoredVisualRange();
  if (FScale == 0 || xxIsZero(stored.Range())) return;
  const double visualMin = FRange.VisualMin();
  const double visualMax = FRange.VisualMax();
  // Room is how many pixels the window can travel inside the extended range, and offset how far it
  // has come. With 0 to 100 extended, a window from 20 to 40 and a scale of 5, room is 400 and
  // offset 100; scrolling by 350 stops at 400, which moves the window by 60 to 80 to 100.
  const double room = ((FRange.ExtendedMax() - FRange.ExtendedMin()) - (visualMax - visualMin)) * FScale;
  const double offset = (visualMin - FRange.ExtendedMin()) * FScale;
  const double target = std::max(std::min(offset + pixels, room), 0.0);
  if (target == offset) return;
  const double d = (target - offset) / FScale;
  // The end that leads the movement is set first, so the minimum does not pass the maximum in
  // between: moving 20 to 40 by 60 the other way round would pair 80 with 40.
  if (d > 0) {
    FRange.SetVisualMax(visualMax + d);
    FRange.SetVisualMin(visualMin + d);
  } else {
    FRange.SetVisualMin(visualMin + d);
    FRange.SetVisualMax(visualMax + d);
  }
  Changed();
}

// Horizontal axes.

void TxxChartCustomAxisX::MeasureTickLabels() {
  TxxChartCustomAxis::MeasureTickLabels();
  // The first label's height is used for the whole row, as the labels are single lines in one
  // font.
  FTickLabelMaxSize = FTicks.empty() ? 0 : static_cast<float>(FTicks.front()->TextSize.height());
}

void TxxChartCustomAxisX::SetBoundsRect(const QRectF& rect) {
  QRectF bounds = rect;
  // Near puts the strip at the bottom of the rectangle, Far at the top; the width stays whole.
  if (Alignment() == TxxChartAxisAlignment::Near) {
    bounds.setTop(bounds.bottom() - StripThickness());
  } else {
    bounds.setBottom(bounds.top() + StripThickness());
  }
  TxxChartCustomAxis::SetBoundsRect(bounds);
}

bool TxxChartCustomAxisX::IsSeriesAxis(const TxxChartCustomSeries& series) const {
  // Matched by address: a series counts only for the axis object it points to.
  return series.AxisX() == this;
}

double TxxChartCustomAxisX::GetSeriesMin(const TxxChartCustomSeries& series) const {
  return series.ArgumentRange().Min;
}

double TxxChartCustomAxisX::GetSeriesMax(const TxxChartCustomSeries& series) const {
  return series.ArgumentRange().Max;
}

// Relies on FBoundsRect, so the bounds must be set before this is asked. A hidden axis takes no
// space.
QRectF TxxChartCustomAxisX::ExcludeFromRect(const QRectF& rect) const {
  if (!Visible()) return rect;
  QRectF result = rect;
  if (Alignment() == TxxChartAxisAlignment::Far) {
    result.setTop(result.top() + FBoundsRect.height());
  } else {
    result.setBottom(result.bottom() - FBoundsRect.height());
  }
  return result;
}

float TxxChartCustomAxisX::DataValueToCanvasValue(double value) const {
  return static_cast<float>(FBoundsRect.left() + TxxChartCustomAxis::DataValueToCanvasValue(value));
}

double TxxChartCustomAxisX::CanvasValueToDataValue(float position) const {
  return TxxChartCustomAxis::CanvasValueToDataValue(static_cast<float>(position - FBoundsRect.left()));
}

void TxxChartCustomAxisX::CalculateLineRect() {
  // The strip is collapsed onto the edge that faces the diagram.
  FLineRect = FBoundsRect;
  if (Alignment() == TxxChartAxisAlignment::Far) {
    FLineRect.setTop(FBoundsRect.bottom());
  } else {
    FLineRect.setBottom(FBoundsRect.top());
  }
}

void TxxChartCustomAxisX::CalculateTickRects(const QRectF& diagramArea) {
  TxxChartCustomAxis::CalculateTickRects(diagramArea);
  const double t = FBoundsRect.top();
  const double b = FBoundsRect.bottom();
  const double l = TickLength;
  const double o = TickLabelOffset;
  const double m = FTickLabelMaxSize;
  const bool nearSide = Alignment() == TxxChartAxisAlignment::Near;
  for (auto& tick : FTicks) {
    if (!tick->TickInVisibleRange) continue;
    const double p = tick->TickPosition;
    const double w = tick->TextSize.width();
    if (nearSide) {
      // With t = 300, a tick length of 5, a label offset of 3 and a label height of 14, the mark
      // runs from 300 to 305 and the text from 308 to 322.
      tick->TickRect = Corners(p, t, p, t + l);
      tick->GridLineRect = Corners(p, diagramArea.top(), p, t);
      tick->TextRect = Corners(p - w / 2, t + l + o, p + w / 2, t + l + o + m);
    } else {
      tick->TickRect = Corners(p, b - l, p, b);
      tick->GridLineRect = Corners(p, b, p, diagramArea.bottom());
      tick->TextRect = Corners(p - w / 2, b - o - m, p + w / 2, b - o);
    }
    tick->TextAlignment = Qt::AlignCenter;
    // The crosshair's mark is a filled box behind its text, so it takes the label's rectangle.
    if (tick->TickStyle == TxxTickStyle::Rect) tick->TickRect = tick->TextRect;
  }
}

// Vertical axes.

void TxxChartCustomAxisY::MeasureTickLabels() {
  FTickLabelMaxSize = 0;
  if (FTicks.empty()) return;
  if (HotTrack) {
    // The strip keeps its width while the crosshair's label changes.
    qsizetype n = 0;
    bool negative = false;
    for (const auto& tick : FTicks) {
      if (!tick->TickVisible) continue;
      n = std::max(n, tick->Text.size());
      negative = negative || tick->TickValue < 0;
    }
    // The crosshair can stand below zero although no visible tick does, so one more character is
    // kept for its minus sign: a longest text of two characters then reserves three.
    if (!negative && Range().VisualMin() < 0) ++n;
    TxxChartAxisTick& first = *FTicks.front();
    const QString own = first.Text;
    // The first tick is borrowed to measure the placeholder. Its text must be restored before
    // MeasureTickLabels() runs, which also replaces the placeholder's size.
    first.Text = QString(n, '#');
    MeasureLabel(first);
    FTickLabelMaxSize = static_cast<float>(first.TextSize.width());
    first.Text = own;
    TxxChartCustomAxis::MeasureTickLabels();
    return;
  }
  TxxChartCustomAxis::MeasureTickLabels();
  for (const auto& tick : FTicks)
    if (tick->TickVisible)
      FTickLabelMaxSize = std::max(FTickLabelMaxSize, static_cast<float>(tick->TextSize.width()));
}

void TxxChartCustomAxisY::SetBoundsRect(const QRectF& rect) {
  QRectF bounds = rect;
  if (Alignment() == TxxChartAxisAlignment::Near) {
    bounds.setRight(bounds.left() + StripThickness());
  } else {
    bounds.setLeft(bounds.right() - StripThickness());
  }
  TxxChartCustomAxis::SetBoundsRect(bounds);
}

bool TxxChartCustomAxisY::IsSeriesAxis(const TxxChartCustomSeries& series) const {
  return series.AxisY() == this;
}

double TxxChartCustomAxisY::GetSeriesMin(const TxxChartCustomSeries& series) const {
  return series.ValueRange().Min;
}

double TxxChartCustomAxisY::GetSeriesMax(const TxxChartCustomSeries& series) const {
  return series.ValueRange().Max;
}

QRectF TxxChartCustomAxisY::ExcludeFromRect(const QRectF& rect) const {
  if (!Visible()) return rect;
  QRectF result = rect;
  if (Alignment() == TxxChartAxisAlignment::Near) {
    result.setLeft(result.left() + FBoundsRect.width());
  } else if (TickAlign) {
    result.setRight(result.right() - FBoundsRect.width());
  }
  return result;
}

float TxxChartCustomAxisY::DataValueToCanvasValue(double value) const {
  // Canvas y grows downwards while values grow upwards, so the distance is taken off the bottom:
  // 100 pixels from the start with the bottom at 400 gives 300.
  return static_cast<float>(FBoundsRect.bottom() - TxxChartCustomAxis::DataValueToCanvasValue(value));
}

double TxxChartCustomAxisY::CanvasValueToDataValue(float position) const {
  return TxxChartCustomAxis::CanvasValueToDataValue(static_cast<float>(FBoundsRect.bottom() - position));
}

void TxxChartCustomAxisY::CalculateLineRect() {
  FLineRect = FBoundsRect;
  if (Alignment() == TxxChartAxisAlignment::Far) {
    FLineRect.setRight(FBoundsRect.left());
  } else {
    FLineRect.setLeft(FBoundsRect.right());
  }
}

void TxxChartCustomAxisY::CalculateTickRects(const QRectF& diagramArea) {
  TxxChartCustomAxis::CalculateTickRects(diagramArea);
  const double bl = FBoundsRect.left();
  const double be = FBoundsRect.right();
  const double l = TickLength;
  const double o = TickLabelOffset;
  const bool nearSide = Alignment() == TxxChartAxisAlignment::Near;
  for (auto& tick : FTicks) {
    if (!tick->TickInVisibleRange) continue;
    const double p = tick->TickPosition;
    const double h = tick->TextSize.height();
    if (nearSide) {
      tick->TickRect = Corners(be - l, p, be, p);
      tick->GridLineRect = Corners(be, p, diagramArea.right(), p);
      // The text rectangle spans the strip up to the label offset and the alignment pulls the text
      // towards the axis line, so labels of different widths line up there.
      tick->TextRect = Corners(bl, p - h / 2, be - o, p + h / 2);
      tick->TextAlignment = Qt::AlignRight | Qt::AlignVCenter;
    } else {
      tick->TickRect = Corners(bl, p, bl + l, p);
      tick->GridLineRect = Corners(diagramArea.left(), p, bl, p);
      tick->TextRect = Corners(bl + o, p - h / 2, be, p + h / 2);
      tick->TextAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    // Covers the full width of the strip, so the crosshair's box does not change width with its
    // text.
    if (tick->TickStyle == TxxTickStyle::Rect) tick->TickRect = Corners(bl, p - h / 2, be, p + h / 2);
  }
}

// The setters call the chart's Changed() when they alter a value, so a chart passed here must be
// able to take that call during this constructor.
TxxChartSecondaryAxisX::TxxChartSecondaryAxisX(TxxChartControl* chart) : TxxChartCustomAxisX(chart) {
  SetVisible(false);
  SetGridLineVisible(false);
}

TxxChartSecondaryAxisY::TxxChartSecondaryAxisY(TxxChartControl* chart) : TxxChartCustomAxisY(chart) {
  SetVisible(false);
  SetGridLineVisible(false);
}
