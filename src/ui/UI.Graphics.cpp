#include "UI.Graphics.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace {

// `r` scaled to fit into `bounds` and centred there.
QRectF FitInto(QRectF r, QRectF bounds) {
  if (r.width() <= 0 || r.height() <= 0) return QRectF(bounds.center(), QSizeF(0, 0));
  const qreal scale = std::min(bounds.width() / r.width(), bounds.height() / r.height());
  const QSizeF size(r.width() * scale, r.height() * scale);
  return QRectF(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

// The size `reader` announces when it is positive and within `maxPixels`;
// the decoder may then take no more memory than those pixels need, so that a
// file whose content lies about its size stops there.
bool CheckedSize(QImageReader& reader, int64_t maxPixels, QSize& size) {
  size = reader.size();
  if (!size.isValid() || size.width() <= 0 || size.height() <= 0) return false;
  if (static_cast<int64_t>(size.width()) * size.height() > maxPixels) return false;
  reader.setAllocationLimit(static_cast<int>(maxPixels * 4 / (1024 * 1024)) + 1);
  return true;
}

bool TryDecodeFitting(QImageReader& reader, QSize bounds, int64_t maxPixels, QImage& bitmap) {
  QSize source;
  if (bounds.width() <= 0 || bounds.height() <= 0 || !CheckedSize(reader, maxPixels, source)) return false;
  if (source.width() > bounds.width() || source.height() > bounds.height())
    reader.setScaledSize(source.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  QImage image;
  if (!reader.read(&image)) return false;
  bitmap = std::move(image);
  return true;
}

}  // namespace

bool TryDecodePicture(const QByteArray& bytes, QSize bounds, int64_t maxPixels, QImage& bitmap) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return false;
  QImageReader reader(&buffer);
  return TryDecodeFitting(reader, bounds, maxPixels, bitmap);
}

bool TryLoadPicture(const QString& fileName, QSize bounds, int64_t maxPixels, QImage& bitmap) {
  QImageReader reader(fileName);
  return TryDecodeFitting(reader, bounds, maxPixels, bitmap);
}

bool TryLoadBitmap(const QString& fileName, QImage& bitmap) {
  QImageReader reader(fileName);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() <= 0 || size.height() <= 0) return false;
  QImage image;
  if (!reader.read(&image)) return false;
  bitmap = std::move(image);
  return true;
}

bool TryLoadPreview(const QString& fileName, QSize size, int64_t maxPixels, QImage& bitmap) {
  if (size.width() <= 0 || size.height() <= 0) return false;
  QImageReader reader(fileName);
  QSize source;
  if (!CheckedSize(reader, maxPixels, source)) return false;
  // The widest part of the source with the target's aspect ratio, centred.
  QSize crop = size.scaled(source, Qt::KeepAspectRatio);
  crop = crop.boundedTo(source).expandedTo(QSize(1, 1));
  reader.setClipRect(
      QRect(QPoint((source.width() - crop.width()) / 2, (source.height() - crop.height()) / 2), crop));
  reader.setScaledSize(size);
  QImage image;
  if (!reader.read(&image)) return false;
  bitmap = std::move(image);
  return true;
}

void CropBitmapToRect(const QImage& source, QImage& destination, QRectF target) {
  if (target.width() <= 0) return;
  QRectF q(0, 0, source.width(), source.width() * target.height() / target.width());
  QRectF s(0, 0, source.width(), source.height());
  const qreal dx = (target.width() - source.width()) / 2;
  const qreal dy = (target.height() - source.height()) / 2;
  s.adjust(-std::max<qreal>(dx, 0), -std::max<qreal>(dy, 0), std::max<qreal>(dx, 0), std::max<qreal>(dy, 0));
  CopyBitmapRect(source, destination, FitInto(q, s));
}

void CopyBitmapRect(const QImage& source, QImage& destination, QRectF rect) {
  const QSize size(static_cast<int>(std::round(rect.width())), static_cast<int>(std::round(rect.height())));
  QImage result(size.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
  result.fill(Qt::transparent);
  const QRectF inside = rect.intersected(QRectF(source.rect()));
  if (!inside.isEmpty()) {
    QPainter painter(&result);
    const QPointF at((size.width() - inside.width()) / 2, (size.height() - inside.height()) / 2);
    painter.drawImage(QRectF(at, inside.size()), source, inside);
  }
  destination = std::move(result);
}

QImage MakeThumbnail(const QImage& source, int maxWidth, int maxHeight) {
  return ScaleCentredCrop(source,
                          QSize(std::min(maxWidth, source.width()), std::min(maxHeight, source.height())));
}

QImage ScaleCentredCrop(const QImage& source, QSize size) {
  QImage result(size.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
  result.fill(Qt::transparent);
  if (source.isNull() || result.isNull() || result.width() == 0) return result;
  QRectF part(source.rect());
  part.setHeight(part.width() * (qreal(result.height()) / result.width()));
  part = FitInto(part, QRectF(source.rect()));
  QPainter painter(&result);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(result.rect()), source, part);
  return result;
}

uint8_t LerpByte(int p, int s, int e, uint8_t a, uint8_t b) {
  if (p == s || e == s) return a;
  return static_cast<uint8_t>(std::trunc(double(p - s) / (e - s) * (int(b) - int(a)) + a));
}

void FadeBitmapAlpha(QImage& bitmap, double startFraction) {
  if (bitmap.isNull()) return;
  bitmap.convertTo(QImage::Format_ARGB32);
  const int height = bitmap.height();
  const int startRow = static_cast<int>(std::round(startFraction * height));
  for (int row = std::max(startRow, 0); row < height; ++row) {
    auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(row));
    for (int x = 0; x < bitmap.width(); ++x) {
      const QRgb pixel = line[x];
      line[x] = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel),
                      LerpByte(row, startRow, height - 1, static_cast<uint8_t>(qAlpha(pixel)), 0));
    }
  }
}

QString EllipsisText(const QString& text, qreal maxWidth, const TTextMeasurer& measure, int head, int tail) {
  if (measure(text) < maxWidth) return text;
  const int length = static_cast<int>(text.size());
  int h = std::max(head, 0);
  int t = length - std::max(tail, 0);
  if (h >= t) return text;
  QString fitted;
  QString first;
  while (h < t) {
    const QString candidate = text.left(h) + "..." + text.mid(t);
    if (first.isNull()) first = candidate;
    if (measure(candidate) > maxWidth) break;
    fitted = candidate;
    ++h;
    --t;
  }
  return fitted.isNull() ? first : fitted;
}

QString EllipsisText(const QString& text, qreal maxWidth, const QFont& font, int head, int tail) {
  const QFontMetricsF metrics(font);
  return EllipsisText(
      text, maxWidth, [&metrics](const QString& s) { return metrics.horizontalAdvance(s); }, head, tail);
}

std::string RoundRectPathData(QRect b, int r) {
  const std::string R = std::to_string(r);
  const std::string w = std::to_string(b.width() - 2 * r);
  const std::string h = std::to_string(b.height() - 2 * r);
  const std::string arc = " a" + R + " " + R + " 0 0 1 ";
  return "M" + std::to_string(b.left()) + "," + std::to_string(b.top() + r) + arc + R + "-" + R + " h" + w +
         arc + R + " " + R + " v" + h + arc + "-" + R + " " + R + " h-" + w + arc + "-" + R + " -" + R + " z";
}

std::string GetControlRoundRectPath(const QWidget* shape, qreal strokeThickness) {
  QRect b = shape->rect();
  const int stroke = static_cast<int>(std::round(strokeThickness));
  b.setRight(b.right() - stroke);
  b.setBottom(b.bottom() - stroke);
  return RoundRectPathData(b, 20);
}
