#pragma once
// The pictures of the wallet screens: the resource name a coin's picture is
// drawn from, and a rounded rectangle filled with a bitmap (the QR code, the
// header picture). Main thread only.

#include <QIcon>
#include <QImage>
#include <string>

#include "UI.Rectangle.h"

// `name` when the resources form holds an image of that name, else
// `defaultName` (also without a resources form).
std::string ResourceNameOrDefault(const std::string& name, const std::string& defaultName);
// A copy of the image of that name, or of the default; a null image when
// neither is there.
QImage ResourceBitmapDefault(const std::string& name, const std::string& defaultName);

// The token's coin logo from the resources' logo list, the JXT logo for a
// token without one; a null icon without a resources form.
QIcon TokenLogo(const std::string& symbol);

// A rounded rectangle whose fill is `Bitmap` stretched over it when there is
// one, else its fill colour.
class TBitmapRectangle : public TRectangle {
 public:
  explicit TBitmapRectangle(QWidget* parent = nullptr) : TRectangle(parent) {}
  QImage Bitmap;
  void SetBitmap(QImage bitmap);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
