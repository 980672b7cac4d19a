#include "Frame.NodeRings.h"

#include <QConicalGradient>
#include <QPainter>
#include <algorithm>

#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.KitIcons.h"

namespace {

constexpr int kRingCount = 4;
constexpr qreal kRingWidth = 6;
constexpr qreal kRingGap = 14;

// Ring `i` (0 innermost) around the centre, its gradient turned by `angle`.
void PaintRings(QPainter& painter, QPointF centre, qreal inner, double angle, bool colours) {
  const uint32_t colourStops[][2] = {{kNodeRingPurple, kNodeRingBlue},
                                     {kNodeRingBlue, kNodeRingOrange},
                                     {kNodeRingOrange, kNodeRingPurple},
                                     {kNodeRingPurple, kNodeRingOrange}};
  for (int i = 0; i < kRingCount; ++i) {
    QConicalGradient gradient(centre, angle + 90 * i);
    gradient.setColorAt(0, ArgbColor(colours ? colourStops[i][0] : kNodeRingLight));
    gradient.setColorAt(0.5, ArgbColor(colours ? colourStops[i][1] : kNodeRingDark));
    gradient.setColorAt(1, ArgbColor(colours ? colourStops[i][0] : kNodeRingLight));
    const qreal radius = inner + i * kRingGap;
    painter.setPen(QPen(QBrush(gradient), kRingWidth, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
  }
}

}  // namespace

TNodeRingsFrame::TNodeRingsFrame(QWidget* parent) : QWidget(parent) {}

void TNodeRingsFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre = QRectF(rect()).center();
  const qreal outer = std::min(width(), height()) / 2.0 - kRingWidth;
  const qreal inner = std::max<qreal>(20, outer - (kRingCount - 1) * kRingGap);
  painter.setOpacity(GreyOpacity);
  PaintRings(painter, centre, inner, GreyAngle, false);
  painter.setOpacity(ColorsOpacity);
  PaintRings(painter, centre, inner, ColorsAngle, true);
  // The centre disc and the two power icons over each other.
  const qreal disc = inner - kRingGap / 2;
  painter.setOpacity(1);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ArgbColor(kHeadline));
  painter.drawEllipse(centre, disc, disc);
  const QPainterPath icon = KitIcon("power");
  const qreal scale = disc / 20;
  painter.translate(centre - QPointF(12, 12) * scale);
  painter.scale(scale, scale);
  painter.setOpacity(BlackWhitePathOpacity);
  painter.fillPath(icon, ArgbColor(kInactive));
  painter.setOpacity(ColorPathOpacity);
  painter.fillPath(icon, ArgbColor(kNodeOnline));
}
