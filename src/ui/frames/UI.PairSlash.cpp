#include "UI.PairSlash.h"

#include <QPainter>

#include "UI.FrameHelpers.h"
#include "UI.KitLabel.h"

namespace {
const QString kSlash = QStringLiteral("/");
}

TPairSlash::TPairSlash(qreal size, uint32_t color, QWidget* parent) : QWidget(parent), FColor(color) {
  SetWidgetFontSize(this, size);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void TPairSlash::SetColor(uint32_t color) {
  FColor = color;
  update();
}

QSize TPairSlash::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(kSlash), metrics.height()};
}

void TPairSlash::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(ArgbColor(FColor));
  painter.drawText(rect(), Qt::AlignCenter, kSlash);
}
