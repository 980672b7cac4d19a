#pragma once
// A small picture drawn for the tests, as a user's NFT would be: a sky of
// `sky`, a sun and two hills. Unlike a flat fill, a screen that shows it
// plainly shows a picture (in screenshots too), and a crop or stretch of it
// shows.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

inline QImage ScenePicture(QSize size, QColor sky) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal w = size.width(), h = size.height();
  QLinearGradient air(0, 0, 0, h);
  air.setColorAt(0, sky.lighter(150));
  air.setColorAt(1, sky);
  painter.fillRect(image.rect(), air);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 200, 40));
  painter.drawEllipse(QPointF(w * 0.72, h * 0.3), w * 0.12, w * 0.12);
  const struct {
    qreal Left, Peak, Right, Top;
    QColor Color;
  } hills[] = {{-0.2, 0.3, 0.8, 0.55, QColor(40, 110, 70)}, {0.3, 0.75, 1.3, 0.62, QColor(25, 80, 50)}};
  for (const auto& hill : hills) {
    QPainterPath path;
    path.moveTo(w * hill.Left, h);
    path.quadTo(w * hill.Peak, h * (2 * hill.Top - 1), w * hill.Right, h);
    painter.setBrush(hill.Color);
    painter.drawPath(path);
  }
  painter.end();
  return image;
}
