#include "UI.CoinArt.h"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace {

QPainterPath Star(QPointF centre, qreal outer, qreal inner) {
  QPolygonF points;
  for (int i = 0; i < 10; ++i) {
    const qreal radius = i % 2 == 0 ? outer : inner;
    const qreal angle = -M_PI / 2 + i * M_PI / 5;
    points << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
  }
  QPainterPath path;
  path.addPolygon(points);
  path.closeSubpath();
  return path;
}

// A "1" of two strokes and a foot, drawn rather than typed so that it looks
// the same whatever fonts the machine has.
QPainterPath One(QPointF centre, qreal height) {
  const qreal w = height * 0.16;
  const qreal top = centre.y() - height / 2;
  QPainterPath path;
  path.addRect(QRectF(centre.x() - w / 2, top, w, height));
  QPolygonF flag;
  flag << QPointF(centre.x() + w / 2, top) << QPointF(centre.x() - w / 2, top)
       << QPointF(centre.x() - height * 0.3, top + height * 0.22)
       << QPointF(centre.x() - height * 0.3 + w * 0.8, top + height * 0.22 + w * 0.6)
       << QPointF(centre.x() - w / 2, top + w * 1.4);
  path.addPolygon(flag);
  path.addRect(QRectF(centre.x() - height * 0.26, centre.y() + height / 2 - w, height * 0.52, w));
  path.setFillRule(Qt::WindingFill);
  return path.simplified();
}

}  // namespace

void PaintCoinFace(QPainter& painter, QRectF box, bool heads, QColor face, QColor mark) {
  const qreal side = std::min(box.width(), box.height());
  const QRectF disc(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(face);
  painter.drawEllipse(disc);
  const qreal ring = side * 0.04;
  painter.setPen(QPen(mark, ring));
  painter.setBrush(Qt::NoBrush);
  const qreal inset = side * 0.13;
  painter.drawEllipse(disc.adjusted(inset, inset, -inset, -inset));
  painter.setPen(Qt::NoPen);
  painter.setBrush(mark);
  if (heads) {
    painter.drawPath(Star(disc.center(), side * 0.26, side * 0.11));
  } else {
    painter.drawPath(One(disc.center(), side * 0.42));
  }
  painter.restore();
}
