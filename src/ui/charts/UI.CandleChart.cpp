/*
 * Paints one chart widget and turns mouse, touch and touchpad input into scrolling, zooming and
 * selection. The candle layer holds the window in time and price, and each paint copies it to the
 * volume layer and both axes, so a scroll or zoom changes the candle layer alone and asks for a
 * repaint. Mouse events and single-finger touches meet in PressAt, MoveTo and ReleaseAt;
 * two-finger touches and touchpad gestures meet in Zoom. The selection is an index into the candle
 * data, so it is dropped before that data is cleared or merged.
 */
#include "UI.CandleChart.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QTouchEvent>
#include <cmath>

#include "Lib.Format.h"
#include "UI.DesignTokens.h"

namespace {

constexpr int kLastPriceDecimals = 8;

qreal Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

}  // namespace

TCandleChart::TCandleChart(QWidget* parent) : QWidget(parent) {
  // Without this attribute Qt delivers touches as mouse events, and a pinch would never reach
  // Touch.
  setAttribute(Qt::WA_AcceptTouchEvents);
  Candles.BullColor = Volumes.BullColor = kChartBull;
  Candles.BearColor = Volumes.BearColor = kChartBear;
  Candles.SelectedColor = kChartSelected;
  ValueMeasure.LastColor = kChartLastPrice;
  ValueMeasure.Width = 65;
  ElapsesMeasure.Height = 20;
}

// With the default 65 px price column and 20 px time strip, a 500 x 320 widget has its plot from
// (20, 0) to (435, 300).
QRectF TCandleChart::PlotRect() const {
  return QRectF(QPointF(kLeftMargin, 0),
                QPointF(width() - ValueMeasure.Width, height() - ElapsesMeasure.Height));
}

QRectF TCandleChart::CandleArea() const {
  QRectF area = PlotRect();
  // Rounding puts the border between candles and volumes on a whole pixel: a plot 301 px high
  // gives 271 px to the candles and 30 to the volumes.
  area.setHeight(std::round(0.9 * area.height()));
  return area;
}

QRectF TCandleChart::VolumeArea() const {
  QRectF area = PlotRect();
  area.setTop(CandleArea().bottom());
  return area;
}

void TCandleChart::ClearData() {
  // Deselecting comes first so that OnCandleDeselect still finds the data in place. The layers
  // drop only their candles here; the time window, price range and colours stay.
  Deselect();
  Candles.Clear();
  Volumes.Clear();
  ValueMeasure.Clear();
  ElapsesMeasure.Clear();
  update();
}

void TCandleChart::SetCandlesData(const TCandles& candles) {
  // A merge can insert candles before the selected one and shift its index, so no selection
  // survives it. Both layers must get the same candles, since Click uses an index found in the
  // volumes to read Candles.Data.
  Deselect();
  Candles.SetData(candles);
  Volumes.SetData(candles);
  update();
}

void TCandleChart::SetCandlesTimes(int64_t timeFrom, int64_t timeTo) {
  // Only the limits change here. Elapsed and Duration are checked against them at the next
  // SetElapsed or SetDuration.
  Candles.Area.TimeFrom = timeFrom;
  Candles.Area.TimeTo = timeTo;
  update();
}

void TCandleChart::SetCandlesRange(long double valueMin, long double valueMax) {
  Candles.Area.ValueMin = valueMin;
  Candles.Area.ValueMax = valueMax;
  update();
}

void TCandleChart::AutoCalcRanges() {
  Candles.CalcRanges();
  ValueMeasure.SetRange(Candles.Area.ValueMin, Candles.Area.ValueMax);
  // Of the volume layer's new ranges only the volume maximum lasts: the next paint replaces the
  // time span with the shown window.
  Volumes.CalcRanges();
  update();
}

QRectF TCandleChart::GetCandleRect(const TCandle& candle, bool body) const {
  return Candles.GetCandleRect(candle, CandleArea(), body);
}

// The exact comparison works because SetElapsed clamps to this same value: with TimeTo 60000 and
// Duration 20000 it holds at 40000.
bool TCandleChart::EOE() const { return Elapsed() == Candles.Area.TimeTo - Duration(); }

void TCandleChart::Deselect() {
  if (Candles.SelectedIndex < 0) return;
  // The callback runs before the index is reset, so the owner can still read which candle was
  // selected.
  if (OnCandleDeselect) OnCandleDeselect();
  Candles.SelectedIndex = -1;
  update();
}

void TCandleChart::SetElapsed(int64_t value) {
  Candles.SetElapsed(value);
  update();
}

void TCandleChart::SetDuration(int64_t value) {
  Candles.SetDuration(value);
  update();
}

void TCandleChart::SetBullColor(uint32_t color) {
  Candles.BullColor = Volumes.BullColor = color;
  update();
}

void TCandleChart::SetBearColor(uint32_t color) {
  Candles.BearColor = Volumes.BearColor = color;
  update();
}

void TCandleChart::SetSelectedColor(uint32_t color) {
  Candles.SelectedColor = color;
  update();
}

void TCandleChart::SetMeasureLastColor(uint32_t color) {
  ValueMeasure.LastColor = color;
  update();
}

void TCandleChart::SetMeasureWidth(float width) {
  ValueMeasure.Width = width;
  update();
}

void TCandleChart::SetMeasureHeight(float height) {
  ElapsesMeasure.Height = height;
  update();
}

void TCandleChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  ElapsesMeasure.SetRange(Elapsed(), Duration());
  ValueMeasure.SetRange(Candles.Area.ValueMin, Candles.Area.ValueMax);
  Volumes.SetRange(Elapsed(), Duration());
  painter.save();
  const QRectF candleArea = CandleArea();
  const QRectF volumeArea = VolumeArea();
  // Without candles the zero candle has no width: no last-price marker.
  const TCandle last = Candles.Data.empty() ? TCandle{} : Candles.Data.back();
  const QRectF lastRect = Candles.Data.empty() ? QRectF() : Candles.GetCandleRect(last, candleArea, true);
  ValueMeasure.SetLastValue(lastRect, last.Close,
                            FormatFixed(last.Close, 0, kLastPriceDecimals, LocaleDecimalSeparator()));
  // The price axis gets the candle area widened to the widget's right edge, to take in the label
  // column. The time axis gets it stretched to the bottom edge, across the volume strip.
  QRectF priceBox = candleArea;
  priceBox.setRight(width());
  ValueMeasure.DrawTo(painter, priceBox);
  QRectF timeBox = candleArea;
  timeBox.setBottom(height());
  ElapsesMeasure.DrawTo(painter, timeBox);
  // The clip comes after the axes, which need the space outside the plot. It cuts off candles that
  // reach only partly into the window and would otherwise spill into the margins.
  painter.setClipRect(candleArea.united(volumeArea));
  Volumes.DrawTo(painter, volumeArea);
  Candles.DrawTo(painter, candleArea);
  painter.restore();
}

void TCandleChart::PressAt(QPointF point) {
  FPressed = true;
  FPressPoint = point;
  Deselect();
  FMouseMoved = false;
  FMouseGesture = false;
}

void TCandleChart::MoveTo(QPointF point) {
  if (!FPressed) return;
  // Up to kDragDistance the press can still become a tap. Past it the anchor moves to the current
  // point, so the view starts from a shift of zero instead of jumping by the distance already
  // travelled.
  if (!FMouseMoved && Distance(point, FPressPoint) > kDragDistance) {
    FMouseMoved = true;
    FElapsedDownX = Elapsed();
    FPressPoint = point;
  }
  // Each move is reckoned from the anchor, not from the move before, so rounding does not add up.
  // With a Duration of 40000 over 400 px, 10 px to the right takes 1000 off the starting Elapsed.
  if (!FMouseMoved) return;
  // Dragging right moves the view back in time by the same share of the span.
  SetElapsed(FElapsedDownX - PixelToTime(0, Duration(), static_cast<float>(point.x() - FPressPoint.x()), 0,
                                         static_cast<float>(CandleArea().width())));
  // The distance counts from the moved anchor: a press at x = 100 that becomes a drag at 105
  // reports the gesture only beyond 120.
  if (!FMouseGesture && Distance(point, FPressPoint) > kGestureDistance) {
    FMouseGesture = true;
    if (OnGestureHandled) OnGestureHandled();
  }
}

void TCandleChart::ReleaseAt(QPointF point) {
  if (!FPressed) return;
  FPressed = false;
  // Letting go outside the widget cancels the tap.
  if (!FMouseMoved && rect().contains(point.toPoint())) Click();
}

void TCandleChart::Click() {
  Deselect();
  if (!OnCandleSelect) return;
  const TRectA view = RectA(Elapsed(), Elapsed() + Duration(), Candles.Area.ValueMin, Candles.Area.ValueMax);
  int32_t index = Candles.Get(PixelToPointA(FPressPoint, CandleArea(), view));
  // The volume bars are tried second, in the span and scale that the volume layer last got.
  if (index < 0) index = Volumes.Get(PixelToPointA(FPressPoint, VolumeArea(), Volumes.Area));
  if (index < 0) return;
  // The index is set before the callback, so the owner sees the new selection. The candle is
  // passed as a reference into Candles.Data and holds only until that data changes.
  Candles.SelectedIndex = index;
  update();
  OnCandleSelect(Candles.Data[static_cast<size_t>(index)]);
}

void TCandleChart::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  PressAt(event->position());
}

void TCandleChart::mouseMoveEvent(QMouseEvent* event) {
  // Qt reports no single button for a move, so the set of held buttons is tested.
  if (event->buttons() & Qt::LeftButton) MoveTo(event->position());
}

void TCandleChart::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  ReleaseAt(event->position());
}

// Begin stores the time span between the fingers and the time under the left one; Update solves
// for the window that keeps both. Over 400 px with Duration 40000, fingers 100 px apart hold
// 10000. Spread to 200 px they give a Duration of 10000 * 400 / 200 = 20000. Each phase also
// cancels the press, so lifting the fingers is not taken for a tap.
void TCandleChart::Zoom(TZoomPhase phase, QPointF centre, qreal distance) {
  // A running drag ends.
  FPressed = false;
  const QRectF area = CandleArea();
  const auto areaWidth = static_cast<float>(area.width());
  // The left finger, from the candle area's left edge.
  const auto x = static_cast<float>(centre.x() - distance / 2 - area.left());
  switch (phase) {
    case TZoomPhase::End: FZooming = false; return;
    case TZoomPhase::Begin:
      FZooming = true;
      if (OnGestureHandled) OnGestureHandled();
      FZoomDuration = PixelToTime(0, Duration(), static_cast<float>(distance), 0, areaWidth);
      FZoomElapsed = Elapsed() + PixelToTime(0, Duration(), x, 0, areaWidth);
      return;
    case TZoomPhase::Update:
      // Fingers at one point give no span.
      if (!FZooming || distance <= 0) return;
      // The span must be set first: SetElapsed clamps against it, and the shift below needs the
      // Duration as clamped.
      SetDuration(std::llround(static_cast<double>(FZoomDuration) * areaWidth / distance));
      SetElapsed(FZoomElapsed - PixelToTime(0, Duration(), x, 0, areaWidth));
      return;
  }
}

void TCandleChart::Touch(QTouchEvent* event) {
  const QList<QEventPoint>& points = event->points();
  if (points.size() >= 2) {
    const QPointF a = points[0].position();
    const QPointF b = points[1].position();
    const QPointF centre = (a + b) / 2;
    // One finger can lift while the other stays down, which arrives as an update with a released
    // point, not as TouchEnd.
    const bool ending = event->type() == QEvent::TouchEnd || points[0].state() == QEventPoint::Released ||
                        points[1].state() == QEventPoint::Released;
    if (ending) {
      if (FZooming) Zoom(TZoomPhase::End, centre, Distance(a, b));
    } else {
      // The second finger usually lands during an update, so FZooming picks the phase, not the
      // event type.
      Zoom(FZooming ? TZoomPhase::Update : TZoomPhase::Begin, centre, Distance(a, b));
    }
    return;
  }
  // After a pinch the finger left on the screen reaches MoveTo, which ignores it because Zoom has
  // cleared FPressed; scrolling needs a new touch.
  if (points.isEmpty() || FZooming) {
    if (event->type() == QEvent::TouchEnd) FZooming = false;
    return;
  }
  // One finger presses, drags and taps as the mouse does.
  const QPointF point = points[0].position();
  if (event->type() == QEvent::TouchBegin)
    PressAt(point);
  else if (event->type() == QEvent::TouchEnd)
    ReleaseAt(point);
  else
    MoveTo(point);
}

void TCandleChart::TouchpadZoom(QNativeGestureEvent* event) {
  switch (event->gestureType()) {
    case Qt::BeginNativeGesture:
      FTouchpadDistance = kTouchpadDistance;
      Zoom(TZoomPhase::Begin, event->position(), FTouchpadDistance);
      break;
    case Qt::ZoomNativeGesture:
      // A zoom step that comes without a begin opens the pinch itself.
      if (!FZooming) {
        FTouchpadDistance = kTouchpadDistance;
        Zoom(TZoomPhase::Begin, event->position(), FTouchpadDistance);
      }
      // Steps multiply: two of 0.1 take the distance from 100 to 110 to 121. As the imagined
      // fingers spread evenly around the cursor, the time under a resting cursor stays put until a
      // limit is met.
      FTouchpadDistance *= 1 + event->value();
      Zoom(TZoomPhase::Update, event->position(), FTouchpadDistance);
      break;
    case Qt::EndNativeGesture: Zoom(TZoomPhase::End, event->position(), FTouchpadDistance); break;
    default: return;
  }
  event->accept();
}

bool TCandleChart::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      Touch(static_cast<QTouchEvent*>(event));
      // Accepting TouchBegin makes Qt send this widget the updates and the end that follow.
      event->accept();
      return true;
    // A cancelled touch clears both states without passing ReleaseAt, so it selects nothing.
    case QEvent::TouchCancel:
      FPressed = false;
      FZooming = false;
      event->accept();
      return true;
    case QEvent::NativeGesture: TouchpadZoom(static_cast<QNativeGestureEvent*>(event)); return true;
    default: return QWidget::event(event);
  }
}
