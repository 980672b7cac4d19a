#include "UI.StyleBook.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

// The SVG `file` drawn at `scale` times its own size; a null image when it
// does not read as SVG.
QImage Render(const QString& file, double scale) {
  QSvgRenderer renderer(file);
  if (!renderer.isValid()) return {};
  QImage image((QSizeF(renderer.defaultSize()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  image.setDevicePixelRatio(scale);
  return image;
}

}  // namespace

void TMultiResBitmap::Add(double scale, QImage image) {
  FItems.push_back({scale, QString(), std::move(image), true});
}

void TMultiResBitmap::AddSource(double scale, QString file) {
  FItems.push_back({scale, std::move(file), QImage(), false});
}

std::vector<double> TMultiResBitmap::Scales() const {
  std::vector<double> result;
  for (const TItem& item : FItems) result.push_back(item.Scale);
  return result;
}

const QImage* TMultiResBitmap::Bitmap(double scale) const {
  const TItem* best = nullptr;
  for (const TItem& item : FItems) {
    if (best == nullptr) {
      best = &item;
    } else if (item.Scale >= scale) {
      if (best->Scale < scale || item.Scale < best->Scale) best = &item;
    } else if (best->Scale < scale && item.Scale > best->Scale) {
      best = &item;
    }
  }
  if (best == nullptr) return nullptr;
  if (!best->Loaded) {
    best->Loaded = true;
    best->Image = Render(best->File, best->Scale);
  }
  return best->Image.isNull() ? nullptr : &best->Image;
}

void TStyleBook::Add(std::unique_ptr<TStyleObject> object) {
  std::string name = object->StyleName;
  FObjects[name] = std::move(object);
}

TStyleObject* TStyleBook::Find(const std::string& name) const {
  auto it = FObjects.find(name);
  return it == FObjects.end() ? nullptr : it->second.get();
}

void TStyleBook::Remove(const std::string& name) { FObjects.erase(name); }
