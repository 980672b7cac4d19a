#pragma once
// The chart's two coordinate systems and the maps between them. Chart space:
// x is an integer position on the time axis (one candle is 1000 wide), y a
// price. Pixel space: the chart control's local coordinates.

#include <QPointF>
#include <QRectF>
#include <cstdint>

struct TPointA {
  int64_t Time = 0;
  long double Value = 0;
};

struct TRectA {
  int64_t TimeFrom = 0;
  int64_t TimeTo = 0;
  long double ValueMin = 0;
  long double ValueMax = 0;
  // All four sides count as inside.
  bool Contains(const TPointA& p) const {
    return TimeFrom <= p.Time && p.Time <= TimeTo && ValueMin <= p.Value && p.Value <= ValueMax;
  }
};

TPointA PointA(int64_t time, long double value);
TRectA RectA(int64_t timeFrom, int64_t timeTo, long double valueMin, long double valueMax);

// y0 + (x - x0) / (x1 - x0) x (y1 - y0); y0 when x = x0 or when x1 = x0
// (an empty span maps everything to its start).
float MapValue(float x, float x0, float x1, float y0, float y1);
// t0 + the nearest whole number (ties to even) to (x - x0) / (x1 - x0) x
// (t1 - t0); t0 when x = x0 or when x1 = x0.
int64_t PixelToTime(int64_t t0, int64_t t1, float x, float x0, float x1);
// x0 + (t - t0) / (t1 - t0) x (x1 - x0); x0 when t1 = t0.
float TimeToPixel(int64_t t, int64_t t0, int64_t t1, float x0, float x1);
// Higher prices lie higher on the screen.
QPointF PointAToPixel(const TPointA& p, const TRectA& view, const QRectF& box);
TPointA PixelToPointA(const QPointF& p, const QRectF& box, const TRectA& view);
// The corners of `a` mapped as they are: the top lies below the bottom, so
// callers normalise the result.
QRectF RectAToRectF(const TRectA& a, const TRectA& view, const QRectF& box);

// The remainder of a / b with the sign of a.
long double FloatMod(long double a, long double b);
// The whole multiple of b nearest to a in the direction of zero.
long double FloorToMultiple(long double a, long double b);

// A coordinate on the device's pixel grid: `value` scaled by `scale` and
// moved by `offset` (the painter's transform along that axis), rounded to
// the nearest device pixel, and mapped back.
qreal SnapToPixelGrid(qreal value, qreal scale, qreal offset);
