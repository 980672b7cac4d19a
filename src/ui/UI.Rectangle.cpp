#include "UI.Rectangle.h"

#include <QPainter>
#include <QPainterPath>

QPainterPath RoundedRectPath(QRectF r, qreal rx, qreal ry, uint8_t corners) {
  QPainterPath path;
  if (rx <= 0 || ry <= 0 || corners == 0) {
    path.addRect(r);
    return path;
  }
  auto radius = [&](TCorner c) { return (corners & c) != 0 ? QSizeF(rx, ry) : QSizeF(0, 0); };
  const QSizeF tl = radius(kCornerTopLeft), tr = radius(kCornerTopRight), bl = radius(kCornerBottomLeft),
               br = radius(kCornerBottomRight);
  path.moveTo(r.left() + tl.width(), r.top());
  path.lineTo(r.right() - tr.width(), r.top());
  if (!tr.isNull()) path.arcTo(QRectF(r.right() - 2 * rx, r.top(), 2 * rx, 2 * ry), 90, -90);
  path.lineTo(r.right(), r.bottom() - br.height());
  if (!br.isNull()) path.arcTo(QRectF(r.right() - 2 * rx, r.bottom() - 2 * ry, 2 * rx, 2 * ry), 0, -90);
  path.lineTo(r.left() + bl.width(), r.bottom());
  if (!bl.isNull()) path.arcTo(QRectF(r.left(), r.bottom() - 2 * ry, 2 * rx, 2 * ry), 270, -90);
  path.lineTo(r.left(), r.top() + tl.height());
  if (!tl.isNull()) path.arcTo(QRectF(r.left(), r.top(), 2 * rx, 2 * ry), 180, -90);
  path.closeSubpath();
  return path;
}

void TRectangleLooks::PaintLooks(QWidget* widget) const {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(RoundedRectPath(widget->rect(), XRadius, YRadius, Corners), QColor::fromRgba(FillColor));
}

void TRectangle::paintEvent(QPaintEvent*) { PaintLooks(this); }
