#include "Frame.DiceFace.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"

namespace {

constexpr double kPipDiameter = 0.15;

}  // namespace

TDiceFace::TDiceFace(QWidget* parent) : TClickRectangle(parent) {
  FPipColor = kBlack;
  XRadius = YRadius = kButtonRadius;
}

void TDiceFace::SetFace(uint8_t face) {
  FFace = face;
  update();
}

void TDiceFace::SetColors(uint32_t fill, double opacity, uint32_t pips) {
  FillColor = fill;
  FOpacity = opacity;
  FPipColor = pips;
  update();
}

std::vector<std::pair<double, double>> TDiceFace::PipCentres(uint8_t face) {
  std::vector<std::pair<double, double>> centres;
  if (face >= 2) centres.insert(centres.end(), {{0.2, 0.2}, {0.8, 0.8}});
  if (face >= 4) centres.insert(centres.end(), {{0.8, 0.2}, {0.2, 0.8}});
  if (face == 6) centres.insert(centres.end(), {{0.2, 0.5}, {0.8, 0.5}});
  if (face % 2 == 1) centres.push_back({0.5, 0.5});
  return centres;
}

// The button's looks (hover, pressed, disabled) lie over it in their veil.
void TDiceFace::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(FOpacity);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ArgbColor(FillColor));
  painter.drawRoundedRect(QRectF(rect()), XRadius, YRadius);
  QPainterPath pips;
  const double side = std::min(width(), height());
  for (const auto& [x, y] : PipCentres(FFace))
    pips.addEllipse(QPointF(x * side, y * side), kPipDiameter * side / 2, kPipDiameter * side / 2);
  painter.fillPath(pips, ArgbColor(FPipColor));
}
