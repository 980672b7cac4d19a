#pragma once
// The chart's two axes: the price column on the right with its grid lines
// and the marker of the last price, and the time strip along the bottom with
// its ticks. Labels fade out near the edges of the plot and are not drawn
// outside the shown range. Neither axis repaints by itself; the chart does.
// Each keeps what it last drew, so that the painted chart can be checked.

#include <QPainter>
#include <QRectF>
#include <cstdint>

#include "UI.Chart.Types.h"

// The opacity of a label at v between the edges lo and hi: 0 outside, rising
// from 0 at lo to 1 at lo + m, 1 in the middle, falling to 0 at hi.
float EdgeOpacity(float v, float lo, float hi, float m);

// A horizontal line's y (vertical false) or a vertical line's x on the
// painter's device pixel grid.
qreal SnapToPainter(const QPainter& painter, qreal value, bool vertical);

// The price axis.
class TValueMeasure {
 public:
  static constexpr float kFadeMargin = 30;
  TMeasures Data;
  uint32_t LastColor = 0;
  float Width = 0;  // the price column at the right edge

  void Clear() { Data.clear(); }
  void SetData(const TMeasures& data) { Data = data; }
  void SetRange(long double valueMin, long double valueMax);
  void SetLastValue(const QRectF& candleRect, long double value, const std::string& text);
  // `box`: the candle area widened to the control's right edge.
  void DrawTo(QPainter& painter, const QRectF& box);

  // What the last DrawTo drew: the labels, and the box of the last price
  // (empty when there was none) with the pixel size of its text. The price
  // is drawn whole: its text shrinks to fit the column, then the box grows
  // to the left; a label the box would cover is not drawn.
  std::vector<TDrawnText> Shown;
  QRectF LastBox;
  qreal LastTextSize = 0;

 private:
  long double ValueMin = 0;
  long double ValueMax = 0;
  TMeasure FLast;
};

// The time axis.
class TElapsesMeasure {
 public:
  static constexpr float kFadeMargin = 20;
  TElapses Data;
  float Height = 0;  // the time strip at the bottom

  void Clear() { Data.clear(); }
  void SetData(const TElapses& data) { Data = data; }
  void SetRange(int64_t elapsed, int64_t duration);
  // `box`: the candle area lengthened to the control's bottom edge.
  void DrawTo(QPainter& painter, const QRectF& box);

  std::vector<TDrawnText> Shown;

 private:
  int64_t FElapsed = 0;
  int64_t FDuration = 0;
};

// The font of the axes at `size` layout pixels.
QFont ChartFont(qreal size);
QColor ChartColor(uint32_t argb);
