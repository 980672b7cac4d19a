/*
 * Paints the price axis and the time axis of the chart from data and ranges set beforehand. Each
 * DrawTo() drops the record of the previous painting, skips entries outside the range, maps the
 * rest to pixels, snaps them to the device grid and fades them near the edges. The price axis also
 * sizes the last price's box before it draws any label, but paints that box at the end, on top.
 * Both leave the painter at full opacity, though with their own pen and font.
 */
#include "UI.Chart.Measures.h"

#include <QApplication>
#include <QFontMetricsF>
#include <algorithm>

#include "UI.Chart.Math.h"
#include "UI.DesignTokens.h"
#include "UI.KitLabel.h"

namespace {

constexpr qreal kValueFontSize = 12;
constexpr qreal kElapseFontSize = 10;
// The last price shrinks this far, to the floor of every text of the
// screens, before its box grows; its text keeps this much from the box's sides.
constexpr qreal kLastFontFloor = kTypeFloor;
constexpr qreal kLastTextInset = 2;
// Thin lines fall on pixel centres.
constexpr qreal kHalfPixel = 0.5;

// Called again for each label, because the loops switch the pen to black for the text.
void SetThinStroke(QPainter& painter) {
  QPen pen(ChartColor(kChartGrid));
  pen.setWidthF(0.5);
  pen.setStyle(Qt::SolidLine);
  painter.setPen(pen);
}

}  // namespace

QColor ChartColor(uint32_t argb) { return QColor::fromRgba(argb); }

QFont ChartFont(qreal size) {
  QFont font = QApplication::font();
  SetFontSize(font, size);
  return font;
}

// With lo = 0, hi = 400 and m = 30, both v = 15 and v = 385 give 0.5. In a span shorter than 2m
// the rising branch is tested first and wins.
float EdgeOpacity(float v, float lo, float hi, float m) {
  if (v < lo) return 0;
  if (v < lo + m) return MapValue(v, lo, lo + m, 0, 1);
  if (v < hi - m) return 1;
  if (v < hi) return MapValue(v, hi - m, hi, 1, 0);
  return 0;
}

qreal SnapToPainter(const QPainter& painter, qreal value, bool vertical) {
  // Only the scale and shift of the transform are used, so the result fits a painter that is not
  // rotated or sheared.
  const QTransform device = painter.deviceTransform();
  return vertical ? SnapToPixelGrid(value, device.m11(), device.dx())
                  : SnapToPixelGrid(value, device.m22(), device.dy());
}

void TValueMeasure::SetRange(long double valueMin, long double valueMax) {
  ValueMin = valueMin;
  ValueMax = valueMax;
}

// DrawTo() looks only at the width of `candleRect`: a width of zero switches the marker off.
void TValueMeasure::SetLastValue(const QRectF& candleRect, long double value, const std::string& text) {
  FLast.CandleRect = candleRect;
  FLast.Value = value;
  FLast.Text = text;
}

void TValueMeasure::DrawTo(QPainter& painter, const QRectF& box) {
  Shown.clear();
  LastBox = {};
  LastTextSize = 0;
  const auto top = static_cast<float>(box.top());
  const auto bottom = static_cast<float>(box.bottom());
  const auto yOf = [&](long double value) {
    const float y = MapValue(static_cast<float>(value), static_cast<float>(ValueMax),
                             static_cast<float>(ValueMin), top, bottom);
    return SnapToPainter(painter, y, false) + kHalfPixel;
  };
  // The last price's box first: the labels it would cover give way to it.
  // No last candle: its rectangle has no width.
  const bool last = FLast.CandleRect.width() != 0;
  const QString lastText = QString::fromStdString(FLast.Text);
  QFont lastFont = ChartFont(kValueFontSize);
  if (last) {
    const qreal room = Width - 2 * kLastTextInset;
    qreal size = kValueFontSize;
    // Tries whole steps down from the normal size and stops at the first that fits. With a Width
    // of 60 the room is 56; a text still 70 wide at the final size makes the box 74 wide.
    for (; size > kLastFontFloor; --size) {
      SetFontSize(lastFont, size);
      if (QFontMetricsF(lastFont).horizontalAdvance(lastText) <= room) break;
    }
    // Needed when the loop runs out without a fit: the font then still has the size tried last,
    // one step larger.
    SetFontSize(lastFont, size);
    LastTextSize = size;
    const QFontMetricsF metrics(lastFont);
    const qreal width = std::max<qreal>(Width, metrics.horizontalAdvance(lastText) + 2 * kLastTextInset);
    const qreal height = metrics.height() + 4;
    LastBox = QRectF(box.right() - width, yOf(FLast.Value) - height / 2, width, height);
  }
  // Must be set before the loop, since boundingRect() measures with the painter's current font.
  painter.setFont(ChartFont(kValueFontSize));
  for (const TMeasure& label : Data) {
    if (label.Value < ValueMin || label.Value > ValueMax) continue;
    const qreal y = yOf(label.Value);
    const QString text = QString::fromStdString(label.Text);
    const QRectF place(QPointF(box.right() - Width + 2, y - 20), QPointF(box.right(), y + 20));
    const QRectF bounds =
        painter.boundingRect(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    // The grid line goes together with its label, and neither enters Shown.
    if (last && bounds.intersects(LastBox)) continue;
    SetThinStroke(painter);
    const qreal opacity = EdgeOpacity(static_cast<float>(y), top, bottom, kFadeMargin);
    painter.setOpacity(opacity);
    painter.drawLine(QPointF(box.left(), y), QPointF(box.right() - Width, y));
    painter.setPen(ChartColor(kBlack));
    QRectF drawn;
    painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text, &drawn);
    Shown.push_back({label.Text, drawn, opacity});
  }
  // The marker below, and whatever is painted next, must not inherit the last label's fading.
  painter.setOpacity(1);
  if (!last) return;
  QPen dashed(ChartColor(LastColor));
  dashed.setWidthF(2);
  dashed.setStyle(Qt::DashLine);
  painter.setPen(dashed);
  const qreal y = yOf(FLast.Value);
  // Ends at the box rather than at the column, as a long price can push the box further left.
  painter.drawLine(QPointF(box.left(), y), QPointF(LastBox.left(), y));
  painter.fillRect(LastBox, ChartColor(LastColor));
  painter.setPen(ChartColor(kBlack));
  painter.setFont(lastFont);
  painter.drawText(LastBox, Qt::AlignCenter | Qt::TextSingleLine, lastText);
}

void TElapsesMeasure::SetRange(int64_t elapsed, int64_t duration) {
  FElapsed = elapsed;
  FDuration = duration;
}

void TElapsesMeasure::DrawTo(QPainter& painter, const QRectF& box) {
  Shown.clear();
  const int64_t to = FElapsed + FDuration;
  painter.setFont(ChartFont(kElapseFontSize));
  for (const TElapse& tick : Data) {
    if (tick.Time < FElapsed || tick.Time > to) continue;
    SetThinStroke(painter);
    const std::string text = tick.Text.empty() ? std::to_string(tick.Time) : tick.Text;
    // With FElapsed = 5000, FDuration = 10000 and a box from 0 to 500, a tick at 7000 lands on x =
    // 100.
    const float x =
        TimeToPixel(tick.Time, FElapsed, to, static_cast<float>(box.left()), static_cast<float>(box.right()));
    const qreal snapped = SnapToPainter(painter, x, true) + kHalfPixel;
    const qreal opacity = EdgeOpacity(static_cast<float>(snapped), static_cast<float>(box.left()),
                                      static_cast<float>(box.right()), kFadeMargin);
    painter.setOpacity(opacity);
    // The line reaches 6 into the time strip, towards the text at its bottom.
    painter.drawLine(QPointF(snapped, box.top()), QPointF(snapped, box.bottom() - Height + 6));
    painter.setPen(ChartColor(kBlack));
    QRectF drawn;
    painter.drawText(QRectF(QPointF(snapped - 100, box.bottom() - 100), QPointF(snapped + 100, box.bottom())),
                     Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, QString::fromStdString(text),
                     &drawn);
    Shown.push_back({text, drawn, opacity});
  }
  painter.setOpacity(1);
}
