#include "UI.StyleBook.h"

const QImage* TMultiResBitmap::Bitmap(double scale) const {
  const QImage* best = nullptr;
  double bestScale = 0;
  for (const auto& [itemScale, image] : Items) {
    if (itemScale >= scale && (best == nullptr || bestScale < scale || itemScale < bestScale)) {
      best = &image;
      bestScale = itemScale;
    } else if (itemScale < scale && (best == nullptr || (bestScale < scale && itemScale > bestScale))) {
      best = &image;
      bestScale = itemScale;
    }
  }
  return best;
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
