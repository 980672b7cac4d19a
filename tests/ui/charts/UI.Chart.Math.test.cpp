/*
 * Checks the arithmetic between chart data and pixels: linear mapping in both directions,
 * remainders, label fading and snapping to device pixels. The expected numbers can be worked by
 * hand, and empty spans get their own cases because a plain linear map would divide by zero there.
 * Prices grow upwards while pixels grow downwards, so a mapped rectangle comes out upside down.
 */
#include "UI.Chart.Math.h"

#include <gtest/gtest.h>

#include "UI.Chart.Measures.h"

namespace {

TEST(ChartMath, MapsBetweenPositionsPricesAndPixels) {
  EXPECT_EQ(PixelToTime(0, 20000, 100, 0, 400), 5000);
  EXPECT_EQ(PixelToTime(700, 20000, 0, 0, 400), 700) << "x = x0 gives t0";
  EXPECT_EQ(PixelToTime(700, 20000, 5, 0, 0), 700) << "an empty pixel span gives t0";
  // Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4.
  EXPECT_EQ(PixelToTime(0, 5, 1, 0, 2), 2);
  EXPECT_EQ(PixelToTime(0, 7, 1, 0, 2), 4);
  EXPECT_EQ(TimeToPixel(500, 300, 300, 12, 400), 12) << "t1 = t0 gives x0";
  EXPECT_FLOAT_EQ(TimeToPixel(5000, 0, 20000, 0, 400), 100);
  EXPECT_EQ(MapValue(3, 3, 3, 7, 9), 7) << "x1 = x0 gives y0, no division";
  EXPECT_FLOAT_EQ(MapValue(5, 0, 10, 100, 0), 50);
  // Higher prices lie higher: the price range's top is the box's top.
  const TRectA view = RectA(0, 1000, 10, 20);
  const QRectF box(0, 0, 100, 200);
  EXPECT_EQ(PointAToPixel(PointA(1000, 20), view, box), QPointF(100, 0));
  // 150 of 200 pixels down from price 20 is 20 - 0.75 * 10 = 12.5.
  const TPointA back = PixelToPointA(QPointF(50, 150), box, view);
  EXPECT_EQ(back.Time, 500);
  EXPECT_FLOAT_EQ(static_cast<float>(back.Value), 12.5f);
  const QRectF mapped = RectAToRectF(RectA(0, 500, 10, 15), view, box);
  EXPECT_GT(mapped.top(), mapped.bottom()) << "callers normalise";
  EXPECT_EQ(mapped.normalized(), QRectF(0, 100, 50, 100));
}

// The multiple equals the value less its remainder, so a negative value goes towards zero: -7 -
// (-2) = -5, not -10.
TEST(ChartMath, RemaindersKeepTheSignOfTheDividend) {
  const struct {
    long double A, B, Mod, Floor;
  } cases[] = {{105, 1.5L, 0, 105}, {-7, 5, -2, -5}, {7, 5, 2, 5}, {106.5L, 1.5L, 0, 106.5L}};
  for (const auto& c : cases) {
    EXPECT_EQ(FloatMod(c.A, c.B), c.Mod) << static_cast<double>(c.A);
    EXPECT_EQ(FloorToMultiple(c.A, c.B), c.Floor) << static_cast<double>(c.A);
  }
}

TEST(ChartMath, RectanglesHoldTheirCornersAndLabelsFadeAtTheEdges) {
  const TRectA rect = RectA(0, 1000, 1, 2);
  for (const TPointA& corner : {PointA(0, 1), PointA(0, 2), PointA(1000, 1), PointA(1000, 2)})
    EXPECT_TRUE(rect.Contains(corner));
  EXPECT_FALSE(rect.Contains(PointA(1001, 1)));
  EXPECT_FALSE(rect.Contains(PointA(500, 2.0001L)));
  // The fade is linear over 30 from either edge: at 185 of 200 it is 15 / 30 = 0.5.
  const struct {
    float V, Opacity;
  } cases[] = {{-1, 0},     {0, 0},   {15, 0.5f}, {30, 1},          {170, 1},
               {185, 0.5f}, {200, 0}, {201, 0},   {0.5f, 0.5f / 30}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(EdgeOpacity(c.V, 0, 200, 30), c.Opacity) << c.V;
  // Snapping: on the device grid of a scale and an offset.
  EXPECT_EQ(SnapToPixelGrid(10.4, 1, 0), 10);
  // 10.3 * 2 = 20.6 snaps to device pixel 21, and 21 / 2 = 10.5.
  EXPECT_EQ(SnapToPixelGrid(10.3, 2, 0), 10.5);
  EXPECT_EQ(SnapToPixelGrid(10.4, 1, 0.5), 10.5) << "a translation of half a pixel";
}

}  // namespace
