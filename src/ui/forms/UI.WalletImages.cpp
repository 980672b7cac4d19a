#include "UI.WalletImages.h"

#include <QPainter>
#include <QPainterPath>

#include "UI.Resources.h"

std::string ResourceNameOrDefault(const std::string& name, const std::string& defaultName) {
  if (ResourcesForm != nullptr && ResourcesForm->GetBitmap(name) != nullptr) return name;
  return defaultName;
}

QImage ResourceBitmapDefault(const std::string& name, const std::string& defaultName) {
  if (ResourcesForm == nullptr) return {};
  const QImage* bitmap = ResourcesForm->GetBitmapDefault(name, defaultName);
  return bitmap != nullptr ? *bitmap : QImage();
}

void TBitmapRectangle::SetBitmap(QImage bitmap) {
  Bitmap = std::move(bitmap);
  update();
}

void TBitmapRectangle::paintEvent(QPaintEvent* event) {
  if (Bitmap.isNull()) return TRectangle::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipPath(RoundedRectPath(QRectF(rect()), XRadius, YRadius, Corners));
  painter.drawImage(QRectF(rect()), Bitmap);
}

QIcon TokenLogo(const std::string& symbol) {
  if (ResourcesForm == nullptr) return {};
  const int32_t index =
      TResourcesForm::GetSymbolImageIndex(symbol, TResourcesForm::GetSymbolImageIndex("JXT", 0));
  const std::vector<TMultiResBitmap>& logos = ResourcesForm->TokensLogoImageList;
  if (index < 0 || index >= static_cast<int32_t>(logos.size())) return {};
  const QImage* logo = logos[static_cast<size_t>(index)].Bitmap(1);
  return logo != nullptr ? QIcon(QPixmap::fromImage(*logo)) : QIcon();
}
