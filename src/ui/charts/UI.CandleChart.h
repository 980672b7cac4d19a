#pragma once
// A self-drawn candlestick chart: candles over a strip of volume bars, the
// price axis on the right and the time axis along the bottom. Dragging
// scrolls it in time, a two-finger pinch (touch screen or touchpad) zooms
// it, and a tap selects the candle (or volume bar) under it. The candles,
// labels and ticks come from outside. Main thread only.
//
// The visible window is [Elapsed, Elapsed + Duration] in positions; the
// scrollable range is Candles.Area.TimeFrom..TimeTo.

#include <QWidget>
#include <functional>

#include "UI.CandleLayers.h"
#include "UI.Chart.Measures.h"

class QNativeGestureEvent;
class QTouchEvent;

class TCandleChart : public QWidget {
 public:
  // The pointer travels this far before a press becomes a drag, and this
  // far before the owner is told to stop its own scrolling.
  static constexpr qreal kDragDistance = 4;
  static constexpr qreal kGestureDistance = 15;
  // The free strip at the left of the plot.
  static constexpr qreal kLeftMargin = 20;

  explicit TCandleChart(QWidget* parent = nullptr);

  TCandlesIndicator Candles;
  TVolumesIndicator Volumes;
  TValueMeasure ValueMeasure;
  TElapsesMeasure ElapsesMeasure;

  std::function<void(const TCandle& candle)> OnCandleSelect;
  std::function<void()> OnCandleDeselect;
  // Once per drag (past kGestureDistance) and once per pinch start.
  std::function<void()> OnGestureHandled;

  void ClearData();
  // Deselects, then merges `candles` into both layers.
  void SetCandlesData(const TCandles& candles);
  void SetValueMeasure(const TMeasures& labels) { ValueMeasure.SetData(labels); }
  void SetElapsesMeasure(const TElapses& ticks) { ElapsesMeasure.SetData(ticks); }
  void SetCandlesTimes(int64_t timeFrom, int64_t timeTo);
  void SetCandlesRange(long double valueMin, long double valueMax);
  void AutoCalcRanges();
  // In the candle area: the body (open..close) or the whole high..low range.
  QRectF GetCandleRect(const TCandle& candle, bool body) const;
  // The view is scrolled to the right end.
  bool EOE() const;
  void Deselect();

  int64_t Elapsed() const { return Candles.Elapsed(); }
  int64_t Duration() const { return Candles.Duration(); }
  void SetElapsed(int64_t value);
  void SetDuration(int64_t value);
  void SetBullColor(uint32_t color);
  void SetBearColor(uint32_t color);
  void SetSelectedColor(uint32_t color);
  void SetMeasureLastColor(uint32_t color);
  void SetMeasureWidth(float width);
  void SetMeasureHeight(float height);

  // The areas in local pixels: the plot (left margin, price column and time
  // strip taken off), its upper nine tenths for the candles, the rest for
  // the volumes.
  QRectF PlotRect() const;
  QRectF CandleArea() const;
  QRectF VolumeArea() const;

  // A pinch with the fingers `distance` apart around `centre` (local
  // pixels): it begins, changes or ends. The time under the left finger
  // stays put while the span follows the distance inversely.
  enum class TZoomPhase { Begin, Update, End };
  void Zoom(TZoomPhase phase, QPointF centre, qreal distance);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // A press, a move and a release of the mouse or of one finger.
  void PressAt(QPointF point);
  void MoveTo(QPointF point);
  void ReleaseAt(QPointF point);
  void Click();
  void Touch(QTouchEvent* event);
  void TouchpadZoom(QNativeGestureEvent* event);

  int64_t FElapsedDownX = 0;
  int64_t FZoomDuration = 0;
  int64_t FZoomElapsed = 0;
  bool FPressed = false;
  bool FMouseMoved = false;
  bool FMouseGesture = false;
  bool FZooming = false;
  QPointF FPressPoint;
  // The touchpad reports scale steps: they stand in for a finger distance
  // growing from this one.
  static constexpr qreal kTouchpadDistance = 100;
  qreal FTouchpadDistance = kTouchpadDistance;
};
