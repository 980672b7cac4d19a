#include "UI.KitIcons.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace {

// Every icon the screens name has its shape, drawn in the 24 x 24 box; a name
// the kit does not know has none.
TEST(KitIcons, EachNamedIconHasAShapeInItsBox) {
  for (const char* name :
       {"back",    "close",    "menu",       "dropdown", "share",        "exchange",     "eye",
        "eye_off", "tab_home", "tab_crypto", "tab_swap", "tab_products", "tab_settings", "dex",
        "chat",    "import",   "storage",    "games",    "pay",          "person",       "lock",
        "check",   "copy",     "star",       "clock",    "filter",       "power",        "forward",
        "picture", "network",  "warning",    "alert",    "plus",         "minus",        "trends"}) {
    SCOPED_TRACE(name);
    const QPainterPath shape = KitIcon(name);
    EXPECT_FALSE(shape.isEmpty());
    EXPECT_TRUE(QRectF(0, 0, 24, 24).contains(shape.boundingRect()));
  }
  EXPECT_TRUE(KitIcon("no_such_icon").isEmpty());
  // The swap tab shows the exchange arrows.
  EXPECT_EQ(KitIcon("tab_swap"), KitIcon("exchange"));
}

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
