/*
 * Keeps candles merged in time order, draws them as bodies with wicks and as volume bars, and
 * finds the one under a point. Both layers first build a candle's rectangle in time and value
 * units; hit tests use it directly, while drawing converts it to pixels. The candle layer keeps
 * its shown span in FElapsed and FDuration and uses Area for scroll limits and prices. The volume
 * layer's Area is the shown span itself, so it needs SetRange after each scroll or zoom.
 */
#include "UI.CandleLayers.h"

#include <algorithm>

#include "UI.Chart.Measures.h"
#include "UI.DesignTokens.h"

namespace {

// The lower bound first: an upper bound below the lower one wins for every
// value at or above the lower one.
int64_t Clamp(int64_t value, int64_t lower, int64_t upper) {
  if (value < lower) return lower;
  if (value > upper) return upper;
  return value;
}

// Neighbouring candles keep a gap between them.
QRectF WithGap(QRectF rect) {
  // A 10 px candle is drawn 8.5 px wide; one of 2 px or less keeps its full width, or little of it
  // would be left.
  if (rect.width() > 2) rect.setRight(rect.right() - 1.5);
  return rect;
}

QRectF SnappedVertically(const QPainter& painter, QRectF rect) {
  rect.setTop(SnapToPainter(painter, rect.top(), false));
  rect.setBottom(SnapToPainter(painter, rect.bottom(), false));
  return rect;
}

}  // namespace

// Searches from the back, so a repeat of the last candle or a newer one is placed at the first
// step. The search relies on `data` being in ascending Time.
void AddCandleInOrder(TCandles& data, const TCandle& candle) {
  for (auto it = data.rbegin(); it != data.rend(); ++it) {
    if (it->Time == candle.Time) {
      *it = candle;
      return;
    }
    if (it->Time < candle.Time) {
      // base() points just behind the candle found: adding 2000 to 0, 1000, 3000 stops at 1000 and
      // inserts before 3000.
      data.insert(it.base(), candle);
      return;
    }
  }
  data.insert(data.begin(), candle);
}

void SetCandlesInOrder(TCandles& data, const TCandles& candles) {
  // The first batch must already be in ascending Time, since the later merges search by that
  // order.
  if (data.empty()) {
    data = candles;
    return;
  }
  for (const TCandle& candle : candles) AddCandleInOrder(data, candle);
}

void TCandlesIndicator::CalcRanges() {
  if (Data.empty()) return;
  auto lowest = Data.begin();
  auto highest = Data.begin();
  for (auto it = Data.begin(); it != Data.end(); ++it) {
    if (it->Min < lowest->Min) lowest = it;
    if (it->Max > highest->Max) highest = it;
  }
  // Four candles between 100 and 130 get a margin of 10 and the range 90..140; from five candles
  // on, the margin is a seventh of the spread.
  long double margin = (highest->Max - lowest->Min) / (Data.size() < 5 ? 3 : 7);
  // Flat prices would leave a range of no height: 50 alone becomes 49.9..50.1.
  if (margin == 0) margin = 0.1L;
  Area.ValueMax = highest->Max + margin;
  Area.ValueMin = lowest->Min - margin;
}

int32_t TCandlesIndicator::Get(const TPointA& p) const {
  // The test runs in time and price units, so the pixel gap drawn after a candle still belongs to
  // it.
  for (size_t i = 0; i < Data.size(); ++i)
    if (GetCandleSourceRect(Data[i], false).Contains(p)) return static_cast<int32_t>(i);
  return -1;
}

TRectA TCandlesIndicator::GetCandleSourceRect(const TCandle& candle, bool body) const {
  const long double low = body ? std::min(candle.Open, candle.Close) : candle.Min;
  const long double high = body ? std::max(candle.Open, candle.Close) : candle.Max;
  return RectA(candle.Time, candle.Time + candle.Duration, low, high);
}

QRectF TCandlesIndicator::GetCandleRect(const TCandle& candle, const QRectF& area, bool body) const {
  const TRectA view = RectA(FElapsed, FElapsed + FDuration, Area.ValueMin, Area.ValueMax);
  // Normalising comes before the gap, so that the gap is taken off the right edge.
  return WithGap(RectAToRectF(GetCandleSourceRect(candle, body), view, area).normalized());
}

void TCandlesIndicator::SetElapsed(int64_t value) {
  // With a range of 0..60000 and a Duration of 20000, 50000 becomes 40000.
  FElapsed = Clamp(value, Area.TimeFrom, Area.TimeTo - FDuration);
}

void TCandlesIndicator::SetDuration(int64_t value) {
  // Widening can push the window past the end: at Elapsed 40000 with TimeTo 60000, a Duration of
  // 30000 reaches 70000 until the next SetElapsed, so callers set Elapsed afterwards.
  FDuration = Clamp(value, Data.empty() ? 1000 : Data.front().Duration, Area.TimeTo - Area.TimeFrom);
}

void TCandlesIndicator::DrawTo(QPainter& painter, const QRectF& area) {
  Drawn.clear();
  for (size_t i = 0; i < Data.size(); ++i) {
    const TCandle& candle = Data[i];
    // Only candles that overlap or touch the shown span.
    if (candle.Time < FElapsed - candle.Duration || candle.Time > FElapsed + FDuration) continue;
    QRectF body = SnappedVertically(painter, GetCandleRect(candle, area, true));
    const QRectF full = SnappedVertically(painter, GetCandleRect(candle, area, false));
    // The highlight is painted first and lies behind the wick and body.
    if (static_cast<int32_t>(i) == SelectedIndex) painter.fillRect(full, ChartColor(SelectedColor));
    QPen pen(ChartColor(kBlack));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setWidthF(2);
    painter.setPen(pen);
    if (full.height() > 1)
      painter.drawLine(QPointF(full.center().x(), full.top()), QPointF(full.center().x(), full.bottom()));
    // Equal prices are drawn as a fall.
    const uint32_t color = candle.Close > candle.Open ? BullColor : BearColor;
    pen.setWidthF(1);
    painter.setPen(pen);
    // Equal open and close give a body without height; one pixel keeps it visible.
    if (body.height() < 1) body.setHeight(1);
    painter.fillRect(body, ChartColor(color));
    // Half the pen width comes off each side, so the stroke stays within the body's width.
    QRectF outline = body.adjusted(pen.widthF() / 2, 0, -pen.widthF() / 2, 0);
    outline = SnappedVertically(painter, outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline);
    Drawn.push_back({static_cast<int>(i), body, full, color});
  }
}

void TVolumesIndicator::SetRange(int64_t elapsed, int64_t duration) {
  Area.TimeFrom = elapsed;
  Area.TimeTo = elapsed + duration;
}

void TVolumesIndicator::CalcRanges() {
  if (Data.empty()) return;
  long double largest = Data.front().Volume;
  // Bars start from zero, so their heights compare as the volumes do. The time span below takes
  // the first and last candle, which relies on ascending Time.
  for (const TCandle& candle : Data) largest = std::max(largest, candle.Volume);
  Area.ValueMax = largest;
  Area.ValueMin = 0;
  Area.TimeFrom = Data.front().Time;
  Area.TimeTo = Data.back().Time + Data.back().Duration;
}

int32_t TVolumesIndicator::Get(const TPointA& p) const {
  for (size_t i = 0; i < Data.size(); ++i)
    if (GetVolumeSourceRect(Data[i]).Contains(p)) return static_cast<int32_t>(i);
  return -1;
}

TRectA TVolumesIndicator::GetVolumeSourceRect(const TCandle& candle) const {
  // The rectangle ends at the candle's own volume, so a point above a low bar misses it.
  return RectA(candle.Time, candle.Time + candle.Duration, Area.ValueMin, candle.Volume);
}

QRectF TVolumesIndicator::GetVolumeRect(const TCandle& candle, const QRectF& area) const {
  return WithGap(RectAToRectF(GetVolumeSourceRect(candle), Area, area));
}

void TVolumesIndicator::DrawTo(QPainter& painter, const QRectF& area) {
  for (const TCandle& candle : Data) {
    // With candles 1000 wide and a span from 5000, the one at 4000 only touches the edge and is
    // still drawn.
    if (candle.Time < Area.TimeFrom - candle.Duration || candle.Time > Area.TimeTo) continue;
    painter.fillRect(GetVolumeRect(candle, area).normalized(),
                     ChartColor(candle.Open < candle.Close ? BullColor : BearColor));
  }
}
