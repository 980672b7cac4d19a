#include "UI.ImagePanel.h"

#include <QPainter>

#include "UI.Resources.h"

TImagePanel::TImagePanel(QWidget* parent, std::string styleLookup)
    : QWidget(parent), StyleLookup(std::move(styleLookup)) {}

void TImagePanel::paintEvent(QPaintEvent*) {
  if (ResourcesForm == nullptr || StyleLookup.empty()) return;
  const QImage* bitmap = ResourcesForm->GetBitmap(StyleLookup);
  if (bitmap == nullptr || bitmap->isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QSizeF size = bitmap->size().scaled(this->size(), Qt::KeepAspectRatio);
  const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
  painter.drawImage(target, *bitmap);
}
