#include "UI.Path.h"

#include <QChildEvent>
#include <QPainter>
#include <cmath>

#include "UI.Helpers.h"

TPath::TPath(QWidget* parent) : QWidget(parent) {}

void TPath::SetFillColor(uint32_t color) {
  FillColor = color;
  update();
}

void TPath::ContentChanged() {
  if (FChanging) return;
  FChanging = true;
  const QRectF bounds = GetChildrenBounds(this);
  resize(width(), static_cast<int>(std::ceil(bounds.bottom())));
  FChanging = false;
}

void TPath::childEvent(QChildEvent* event) {
  QWidget::childEvent(event);
  if (!event->child()->isWidgetType()) return;
  if (event->added()) event->child()->installEventFilter(this);
  if (event->added() || event->removed()) ContentChanged();
}

bool TPath::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent: ContentChanged(); break;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

void TPath::paintEvent(QPaintEvent*) {
  if (Data.isEmpty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = Data.boundingRect();
  if (box.width() <= 0 || box.height() <= 0) return;
  painter.translate(width() / 2.0, height() / 2.0);
  painter.rotate(RotationAngle);
  const qreal scale = std::min(width() / box.width(), height() / box.height());
  painter.scale(scale, scale);
  painter.translate(-box.center());
  painter.fillPath(Data, QColor::fromRgba(FillColor));
}
