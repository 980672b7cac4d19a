#include "UI.KitIcons.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace {

// Drawn large (a screen's 200-pixel logo), a line icon keeps its round
// corners round: the outer edge of the card's corner arc is filled all along,
// not cut by the chords of a shape flattened at the icon's own small size.
TEST(KitIcons, ALineIconDrawnLargeKeepsItsRoundCornersRound) {
  constexpr qreal kScale = 20;
  QImage image(24 * kScale, 24 * kScale, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kScale, kScale);
    painter.fillPath(KitIcon("pay"), Qt::black);
  }
  // The card is a rounded rectangle (2, 5, 20, 14) of radius 3 outlined 2
  // wide: its top-left corner's outer edge is the arc of radius 4 about (5, 8).
  const QPointF centre(5, 8);
  for (int degrees = 95; degrees <= 175; degrees += 5) {
    SCOPED_TRACE(degrees);
    const qreal angle = degrees * std::numbers::pi / 180;
    const QPointF direction(std::cos(angle), -std::sin(angle));
    const QPointF inside = (centre + direction * 3.95) * kScale;
    EXPECT_GT(qAlpha(image.pixel(inside.toPoint())), 128);
  }
}

}  // namespace
