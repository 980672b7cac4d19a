#pragma once
// Named visual resources: images with one bitmap per screen scale, and path
// shapes. A style book owns its objects and finds them by style name.

#include <QImage>
#include <QPainterPath>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One picture at several scales (1, 2, 3 ...). A picture given by its SVG
// file (a compiled-in resource) is drawn at a scale when that scale is first
// asked for, at the file's own size times the scale.
class TMultiResBitmap {
 public:
  void Add(double scale, QImage image);
  void AddSource(double scale, QString file);
  // The bitmap for `scale`: the smallest item at or above it, else the largest;
  // nullptr when there is none or its file does not decode.
  const QImage* Bitmap(double scale) const;
  size_t Count() const { return FItems.size(); }
  std::vector<double> Scales() const;

 private:
  struct TItem {
    double Scale;
    QString File;
    // Drawn on first use; Bitmap is const to its callers.
    mutable QImage Image;
    mutable bool Loaded;
  };
  std::vector<TItem> FItems;
};

class TStyleObject {
 public:
  virtual ~TStyleObject() = default;
  std::string StyleName;
};

class TImageObject final : public TStyleObject {
 public:
  TMultiResBitmap MultiResBitmap;
};

class TPathObject final : public TStyleObject {
 public:
  QPainterPath Data;
};

class TStyleBook {
 public:
  // Replaces an object of the same name.
  void Add(std::unique_ptr<TStyleObject> object);
  // nullptr when there is no object of that name.
  TStyleObject* Find(const std::string& name) const;
  // Frees the object of that name, if any.
  void Remove(const std::string& name);
  void Clear() { FObjects.clear(); }
  size_t Count() const { return FObjects.size(); }

 private:
  std::map<std::string, std::unique_ptr<TStyleObject>> FObjects;
};
