/*
 * Converts between chart positions and pixels by linear interpolation, and rounds to multiples or
 * device pixels. MapValue() serves prices in both directions, while PixelToTime() and
 * TimeToPixel() are the pair for integer times. Nothing is stored, so callers pass the view and
 * box each time.
 */
#include "UI.Chart.Math.h"

#include <cmath>

TPointA PointA(int64_t time, long double value) { return {time, value}; }

TRectA RectA(int64_t timeFrom, int64_t timeTo, long double valueMin, long double valueMax) {
  return {timeFrom, timeTo, valueMin, valueMax};
}

float MapValue(float x, float x0, float x1, float y0, float y1) {
  if (x == x0 || x1 == x0) return y0;
  return y0 + (x - x0) / (x1 - x0) * (y1 - y0);
}

int64_t PixelToTime(int64_t t0, int64_t t1, float x, float x0, float x1) {
  if (x == x0 || x1 == x0) return t0;
  // Worked out in double, as a float holds only about seven digits. With t0 = 0, t1 = 5 and x
  // halfway, 2.5 becomes 2.
  const double share = (static_cast<double>(x) - x0) / (static_cast<double>(x1) - x0);
  // The default rounding mode rounds halves to even.
  return t0 + static_cast<int64_t>(std::nearbyint(share * static_cast<double>(t1 - t0)));
}

float TimeToPixel(int64_t t, int64_t t0, int64_t t1, float x0, float x1) {
  if (t1 == t0) return x0;
  return static_cast<float>(x0 + static_cast<double>(t - t0) / static_cast<double>(t1 - t0) * (x1 - x0));
}

QPointF PointAToPixel(const TPointA& p, const TRectA& view, const QRectF& box) {
  const float x = TimeToPixel(p.Time, view.TimeFrom, view.TimeTo, static_cast<float>(box.left()),
                              static_cast<float>(box.right()));
  // The box's bottom goes first, so ValueMin lands there: with prices 100 to 200 and a box from 0
  // to 400, price 175 gives 100.
  const float y = MapValue(static_cast<float>(p.Value), static_cast<float>(view.ValueMin),
                           static_cast<float>(view.ValueMax), static_cast<float>(box.bottom()),
                           static_cast<float>(box.top()));
  return {x, y};
}

TPointA PixelToPointA(const QPointF& p, const QRectF& box, const TRectA& view) {
  const int64_t time = PixelToTime(view.TimeFrom, view.TimeTo, static_cast<float>(p.x()),
                                   static_cast<float>(box.left()), static_cast<float>(box.right()));
  const float value =
      MapValue(static_cast<float>(p.y()), static_cast<float>(box.top()), static_cast<float>(box.bottom()),
               static_cast<float>(view.ValueMax), static_cast<float>(view.ValueMin));
  return {time, value};
}

QRectF RectAToRectF(const TRectA& a, const TRectA& view, const QRectF& box) {
  const QPointF first = PointAToPixel(PointA(a.TimeFrom, a.ValueMin), view, box);
  const QPointF second = PointAToPixel(PointA(a.TimeTo, a.ValueMax), view, box);
  return QRectF(first, second);
}

long double FloatMod(long double a, long double b) { return std::fmod(a, b); }

// For a = -7 and b = 5 the remainder is -2 and the result -5.
long double FloorToMultiple(long double a, long double b) { return a - FloatMod(a, b); }

qreal SnapToPixelGrid(qreal value, qreal scale, qreal offset) {
  if (scale == 0) return value;
  // The small addition lifts values just short of a half, and sends negative halves up too: -0.5
  // becomes 0, not -1.
  return (std::round(value * scale + offset + 0.0001) - offset) / scale;
}
