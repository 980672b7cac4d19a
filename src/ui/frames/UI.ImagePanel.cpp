#include "UI.ImagePanel.h"

#include <QPainter>
#include <algorithm>

#include "UI.DesignTokens.h"
#include "UI.Resources.h"

TImagePanel::TImagePanel(QWidget* parent, std::string styleLookup)
    : QWidget(parent), StyleLookup(std::move(styleLookup)) {}

void TImagePanel::paintEvent(QPaintEvent*) {
  if (ResourcesForm == nullptr || StyleLookup.empty()) return;
  const QImage* bitmap = ResourcesForm->GetBitmap(StyleLookup);
  if (bitmap == nullptr || bitmap->isNull()) return PaintPath();
  // A panel larger than the picture takes its finer resolution, so that an
  // enlarged icon stays sharp.
  const qreal enlarged = std::min(width() * bitmap->devicePixelRatio() / bitmap->width(),
                                  height() * bitmap->devicePixelRatio() / bitmap->height());
  if (enlarged > 1)
    if (const TMultiResBitmap* all = ResourcesForm->GetMultiResBitmap(StyleLookup))
      if (const QImage* finer = all->Bitmap(enlarged * devicePixelRatioF());
          finer != nullptr && !finer->isNull())
        bitmap = finer;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QSizeF size = bitmap->size().scaled(this->size(), Qt::KeepAspectRatio);
  const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
  painter.drawImage(target, *bitmap);
}

void TImagePanel::PaintPath() {
  const auto* object = dynamic_cast<const TPathObject*>(ResourcesForm->Resources.Find(StyleLookup));
  if (object == nullptr || object->Data.isEmpty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The icons are drawn in a 24 x 24 box: at that size, smaller in a smaller
  // panel, centred.
  const qreal scale = std::min({width(), height(), 24}) / 24.0;
  painter.translate((width() - 24 * scale) / 2, (height() - 24 * scale) / 2);
  painter.scale(scale, scale);
  const bool white = StyleLookup.ends_with("_white");
  painter.fillPath(object->Data, QColor::fromRgba(white ? kWhite : PathColor));
}
