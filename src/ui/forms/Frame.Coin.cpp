/*
 * Paints a coin turned about its horizontal axis, and a small coin at rest. SetXAngle stores the
 * angle and asks for a repaint; paintEvent then derives the squashed height, the rim's depth and,
 * through ShownSide, the visible face from it.
 */
#include "Frame.Coin.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "UI.CoinArt.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"

TCoinFrame::TCoinFrame(QWidget* parent) : QWidget(parent) {}

void TCoinFrame::SetXAngle(double degrees) {
  FXAngle = degrees;
  update();
}

TCoinSide TCoinFrame::ShownSide() const {
  // The added turn brings negative angles into the range from 0 up to 360: -100 becomes 260, which
  // is heads, and 450 becomes 90, also heads.
  const double angle = std::fmod(std::fmod(FXAngle, 360) + 360, 360);
  return angle >= 90 && angle < 270 ? TCoinSide::Head : TCoinSide::Tail;
}

void TCoinFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal side = std::min(width(), height()) - 4;
  const qreal squash = std::abs(std::cos(FXAngle * M_PI / 180));
  const QPointF centre = QRectF(rect()).center();
  // The rim shows below the face while the coin is tilted.
  const qreal rimDepth = 6 * (1 - squash);
  // At 60 degrees a side of 100 gives a face 50 high with the rim 3 lower, the pair centred
  // together.
  const QRectF face(centre.x() - side / 2, centre.y() - side * squash / 2 - rimDepth / 2, side,
                    std::max<qreal>(1, side * squash));
  painter.setPen(Qt::NoPen);
  painter.setBrush(ArgbColor(kCoinRim));
  painter.drawEllipse(face.translated(0, rimDepth));
  // Within about 3 degrees of edge-on the rim alone is drawn.
  if (squash < 0.05) return;
  // The face is drawn upright and pressed to the height the turn leaves it.
  painter.translate(face.center());
  painter.scale(1, squash);
  PaintCoinFace(painter, QRectF(-side / 2, -side / 2, side, side), ShownSide() == TCoinSide::Head,
                ArgbColor(kCoinFace), ArgbColor(kCoinRim));
}

TCoinMark::TCoinMark(bool heads, QWidget* parent) : QWidget(parent), FHeads(heads) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TCoinMark::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintCoinFace(painter, QRectF(rect()).adjusted(1, 1, -1, -1), FHeads, ArgbColor(kCoinFace),
                ArgbColor(kCoinRim));
}
