#include "UI.KitIcons.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QTransform>
#include <cmath>
#include <tuple>

namespace {

constexpr qreal kStroke = 2;

// A shape made into one outline is flattened into straight lines at the
// size it has; it is made this much larger first, so that its curves stay
// round up to the largest size a screen draws an icon (a 200-pixel logo).
// Finer flattening costs every icon made: 64 times added a third to the
// start-up.
constexpr qreal kFlattenScale = 8;

// Line art as a filled shape.
QPainterPath Outlined(const QPainterPath& lines) {
  QPainterPathStroker stroker;
  stroker.setWidth(kStroke * kFlattenScale);
  stroker.setCapStyle(Qt::RoundCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  const QTransform up = QTransform::fromScale(kFlattenScale, kFlattenScale);
  const QTransform down = QTransform::fromScale(1 / kFlattenScale, 1 / kFlattenScale);
  return down.map(stroker.createStroke(up.map(lines)).simplified());
}

QPainterPath Arrow(QPointF from, QPointF to, qreal head) {
  QPainterPath path;
  path.moveTo(from);
  path.lineTo(to);
  const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
  const QPointF n(-d.y(), d.x());
  path.moveTo(to - d * head + n * head);
  path.lineTo(to);
  path.lineTo(to - d * head - n * head);
  return path;
}

QPainterPath Eye(bool crossed) {
  QPainterPath lines;
  lines.moveTo(2, 12);
  lines.quadTo(12, 2, 22, 12);
  lines.quadTo(12, 22, 2, 12);
  lines.addEllipse(QPointF(12, 12), 3, 3);
  if (crossed) {
    lines.moveTo(4, 20);
    lines.lineTo(20, 4);
  }
  return Outlined(lines);
}

QPainterPath Gear() {
  QPainterPath body;
  body.addEllipse(QPointF(12, 12), 7.5, 7.5);
  for (int i = 0; i < 8; ++i) {
    QPainterPath tooth;
    tooth.addRoundedRect(QRectF(10.25, 1, 3.5, 6), 1, 1);
    QTransform turn;
    turn.translate(12, 12);
    turn.rotate(45.0 * i);
    turn.translate(-12, -12);
    body = body.united(turn.map(tooth));
  }
  QPainterPath hole;
  hole.addEllipse(QPointF(12, 12), 3.5, 3.5);
  return body.subtracted(hole);
}

QPainterPath Build(std::string_view name) {
  QPainterPath lines;
  if (name == "back") {
    lines.moveTo(15, 4);
    lines.lineTo(7, 12);
    lines.lineTo(15, 20);
    return Outlined(lines);
  }
  if (name == "close") {
    lines.moveTo(5, 5);
    lines.lineTo(19, 19);
    lines.moveTo(19, 5);
    lines.lineTo(5, 19);
    return Outlined(lines);
  }
  if (name == "menu") {
    QPainterPath bars;
    for (int y : {5, 11, 17}) bars.addRoundedRect(QRectF(3, y, 18, 2.5), 1.25, 1.25);
    return bars;
  }
  if (name == "dropdown") {
    QPainterPath triangle;
    triangle.moveTo(6, 9);
    triangle.lineTo(18, 9);
    triangle.lineTo(12, 16);
    triangle.closeSubpath();
    return triangle;
  }
  if (name == "share") {
    lines.addEllipse(QPointF(6, 12), 2.5, 2.5);
    lines.addEllipse(QPointF(18, 5), 2.5, 2.5);
    lines.addEllipse(QPointF(18, 19), 2.5, 2.5);
    lines.moveTo(8.2, 10.7);
    lines.lineTo(15.8, 6.3);
    lines.moveTo(8.2, 13.3);
    lines.lineTo(15.8, 17.7);
    return Outlined(lines);
  }
  if (name == "exchange" || name == "tab_swap") {
    lines.addPath(Arrow(QPointF(4, 8), QPointF(20, 8), 4));
    lines.addPath(Arrow(QPointF(20, 16), QPointF(4, 16), 4));
    return Outlined(lines);
  }
  if (name == "eye") return Eye(false);
  if (name == "eye_off") return Eye(true);
  if (name == "tab_home") {
    lines.moveTo(3, 11);
    lines.lineTo(12, 3);
    lines.lineTo(21, 11);
    lines.moveTo(5.5, 9.5);
    lines.lineTo(5.5, 21);
    lines.lineTo(18.5, 21);
    lines.lineTo(18.5, 9.5);
    lines.moveTo(10, 21);
    lines.lineTo(10, 15);
    lines.lineTo(14, 15);
    lines.lineTo(14, 21);
    return Outlined(lines);
  }
  if (name == "tab_crypto") {
    lines.addRoundedRect(QRectF(3, 6, 18, 14), 3, 3);
    lines.moveTo(6, 6);
    lines.lineTo(16, 3);
    lines.lineTo(17, 6);
    lines.addRoundedRect(QRectF(14, 11, 7, 4), 2, 2);
    return Outlined(lines);
  }
  if (name == "tab_products") {
    QPainterPath tiles;
    for (qreal x : {3.0, 13.0})
      for (qreal y : {3.0, 13.0}) tiles.addRoundedRect(QRectF(x, y, 8, 8), 2, 2);
    return tiles;
  }
  if (name == "tab_settings") return Gear();
  if (name == "dex") {  // candles of a chart
    for (const auto& [x, top, bottom] : {std::tuple{6.0, 8.0, 18.0}, {12.0, 4.0, 14.0}, {18.0, 10.0, 20.0}}) {
      lines.moveTo(x, top - 2);
      lines.lineTo(x, bottom + 2);
      lines.addRect(QRectF(x - 1.5, top, 3, bottom - top));
    }
    return Outlined(lines);
  }
  if (name == "chat") {
    lines.addRoundedRect(QRectF(3, 4, 18, 13), 4, 4);
    lines.moveTo(8, 17);
    lines.lineTo(7, 21);
    lines.lineTo(12, 17);
    return Outlined(lines);
  }
  if (name == "import") {
    lines.addPath(Arrow(QPointF(12, 3), QPointF(12, 14), 4));
    lines.moveTo(4, 14);
    lines.lineTo(4, 20);
    lines.lineTo(20, 20);
    lines.lineTo(20, 14);
    return Outlined(lines);
  }
  if (name == "storage") {  // a cloud
    lines.moveTo(7, 18);
    lines.arcTo(QRectF(2, 10, 8, 8), 270, -180);
    lines.arcTo(QRectF(6, 5, 11, 11), 160, -150);
    lines.arcTo(QRectF(15, 10, 7, 8), 90, -180);
    lines.closeSubpath();
    return Outlined(lines);
  }
  if (name == "games") {  // a die
    QPainterPath die;
    die.addRoundedRect(QRectF(3, 3, 18, 18), 4, 4);
    for (const QPointF& pip : {QPointF(8, 8), QPointF(12, 12), QPointF(16, 16)}) {
      QPainterPath dot;
      dot.addEllipse(pip, 1.8, 1.8);
      die = die.subtracted(dot);
    }
    return die;
  }
  if (name == "pay") {  // a card
    lines.addRoundedRect(QRectF(2, 5, 20, 14), 3, 3);
    lines.moveTo(2, 10);
    lines.lineTo(22, 10);
    lines.moveTo(6, 15);
    lines.lineTo(10, 15);
    return Outlined(lines);
  }
  if (name == "copy") {
    lines.addRoundedRect(QRectF(8, 8, 12, 13), 2, 2);
    lines.moveTo(16, 4);
    lines.lineTo(6, 4);
    lines.quadTo(4, 4, 4, 6);
    lines.lineTo(4, 17);
    return Outlined(lines);
  }
  if (name == "person") {
    lines.addEllipse(QPointF(12, 8), 4, 4);
    lines.moveTo(4, 21);
    lines.cubicTo(4, 14, 20, 14, 20, 21);
    return Outlined(lines);
  }
  if (name == "check") {
    lines.moveTo(4, 12.5);
    lines.lineTo(9.5, 18);
    lines.lineTo(20, 6.5);
    return Outlined(lines);
  }
  if (name == "power") {  // an open ring with a bar through its gap
    lines.arcMoveTo(QRectF(4, 4, 16, 16), 120);
    lines.arcTo(QRectF(4, 4, 16, 16), 120, 300);
    lines.moveTo(12, 2.5);
    lines.lineTo(12, 11);
    return Outlined(lines);
  }
  if (name == "forward") {
    lines.moveTo(9, 5);
    lines.lineTo(16, 12);
    lines.lineTo(9, 19);
    return Outlined(lines);
  }
  if (name == "clock" || name == "alert") {  // hands, or an exclamation mark, in a ring
    lines.addEllipse(QPointF(12, 12), 9, 9);
    lines.moveTo(12, 7);
    if (name == "clock") {
      lines.lineTo(12, 12);
      lines.lineTo(15.5, 14);
    } else {
      lines.lineTo(12, 13);
      lines.moveTo(12, 16.5);
      lines.lineTo(12, 16.6);
    }
    return Outlined(lines);
  }
  if (name == "filter") {  // three bars, each shorter
    lines.moveTo(4, 7);
    lines.lineTo(20, 7);
    lines.moveTo(7, 12);
    lines.lineTo(17, 12);
    lines.moveTo(10, 17);
    lines.lineTo(14, 17);
    return Outlined(lines);
  }
  if (name == "plus" || name == "minus") {
    lines.moveTo(6, 12);
    lines.lineTo(18, 12);
    if (name == "plus") {
      lines.moveTo(12, 6);
      lines.lineTo(12, 18);
    }
    return Outlined(lines);
  }
  if (name == "trends") {  // a rising broken line over a base line
    lines.moveTo(4, 20);
    lines.lineTo(20, 20);
    lines.moveTo(4, 16);
    lines.lineTo(9, 10);
    lines.lineTo(13, 13);
    lines.lineTo(20, 5);
    return Outlined(lines);
  }
  if (name == "star") {  // five points
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
      const qreal radius = i % 2 == 0 ? 10 : 4.2;
      const qreal angle = (-90 + 36.0 * i) * M_PI / 180;
      const QPointF point(12 + radius * std::cos(angle), 12.5 + radius * std::sin(angle));
      if (i == 0) {
        star.moveTo(point);
      } else {
        star.lineTo(point);
      }
    }
    star.closeSubpath();
    return star;
  }
  if (name == "picture") {  // a framed picture: hills under a sun
    lines.addRoundedRect(QRectF(3, 4, 18, 16), 3, 3);
    lines.moveTo(4, 18);
    lines.lineTo(9.5, 12);
    lines.lineTo(13, 15.5);
    lines.lineTo(15.5, 13);
    lines.lineTo(20, 17.5);
    lines.addEllipse(QPointF(15.5, 8.5), 1.8, 1.8);
    return Outlined(lines);
  }
  if (name == "warning") {  // an exclamation mark in a triangle
    lines.moveTo(12, 3);
    lines.lineTo(22, 20.5);
    lines.lineTo(2, 20.5);
    lines.closeSubpath();
    lines.moveTo(12, 9.5);
    lines.lineTo(12, 14);
    QPainterPath mark = Outlined(lines);
    mark.setFillRule(Qt::WindingFill);
    mark.addEllipse(QPointF(12, 17.3), 1.3, 1.3);
    return mark.simplified();
  }
  if (name == "network") {  // three nodes joined to each other
    lines.moveTo(12, 6);
    lines.lineTo(6, 17);
    lines.lineTo(18, 17);
    lines.closeSubpath();
    QPainterPath nodes = Outlined(lines);
    nodes.setFillRule(Qt::WindingFill);
    for (const QPointF& node : {QPointF(12, 5.5), QPointF(5.5, 17.5), QPointF(18.5, 17.5)})
      nodes.addEllipse(node, 3.2, 3.2);
    return nodes.simplified();
  }
  if (name == "lock") {
    lines.addRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
    lines.moveTo(8, 11);
    lines.lineTo(8, 7);
    lines.arcTo(QRectF(8, 3, 8, 8), 180, -180);
    lines.lineTo(16, 11);
    return Outlined(lines);
  }
  return {};
}

}  // namespace

QPainterPath KitIcon(std::string_view name) { return Build(name); }

QIcon KitQIcon(std::string_view name, int side, uint32_t argb) {
  const QPainterPath path = KitIcon(name);
  QIcon icon;
  // Sharp on screens of scale 1 to 3.
  for (int scale = 1; scale <= 3; ++scale) {
    QPixmap pixmap(side * scale, side * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 24.0, side / 24.0);
    painter.fillPath(path, QColor::fromRgba(argb));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}
