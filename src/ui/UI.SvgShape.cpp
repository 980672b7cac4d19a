#include "UI.SvgShape.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QSvgRenderer>
#include <climits>
#include <cmath>

namespace {

// A stroke is outlined into straight lines at the size it is drawn; the
// drawing is made this much larger first, so that round caps and arcs stay
// round up to the largest size a screen draws a shape (a 200-pixel logo).
constexpr qreal kFlattenScale = 8;

// Takes every filled or stroked outline instead of painting it.
class TShapeEngine final : public QPaintEngine {
 public:
  TShapeEngine() : QPaintEngine(AllFeatures) {}

  QPainterPath Shape;

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return User; }
  // A shape is outlines only: an embedded picture adds nothing.
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
    if (mode == PolylineMode) return Add(path, false);
    path.closeSubpath();
    path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    Add(path, true);
  }
  void drawPath(const QPainterPath& path) override { Add(path, true); }

 private:
  void Add(const QPainterPath& path, bool fillable) {
    const QTransform& transform = state->transform();
    const QPainterPath placed = transform.map(path);
    if (fillable && state->brush().style() != Qt::NoBrush) Shape = Shape.united(placed);
    const QPen pen = state->pen();
    if (pen.style() == Qt::NoPen) return;
    QPainterPathStroker stroker(pen);
    stroker.setWidth(pen.widthF() * std::sqrt(std::abs(transform.determinant())));
    Shape = Shape.united(stroker.createStroke(placed));
  }
};

class TShapeDevice final : public QPaintDevice {
 public:
  explicit TShapeDevice(QSize size) : FSize(size) {}
  QPaintEngine* paintEngine() const override { return &Engine; }
  mutable TShapeEngine Engine;

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return FSize.width();
      case PdmHeight: return FSize.height();
      case PdmWidthMM: return FSize.width() * 254 / 960;
      case PdmHeightMM: return FSize.height() * 254 / 960;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      case PdmDepth: return 32;
      case PdmNumColors: return INT_MAX;
      default: return 0;
    }
  }

 private:
  QSize FSize;
};

}  // namespace

QPainterPath SvgShape(const QString& file) {
  QSvgRenderer renderer(file);
  if (!renderer.isValid()) return {};
  const QRectF box = renderer.viewBoxF();
  TShapeDevice device((box.size() * kFlattenScale).toSize());
  QPainter painter(&device);
  renderer.render(&painter);
  painter.end();
  QTransform back = QTransform::fromScale(1 / kFlattenScale, 1 / kFlattenScale);
  back.translate(box.x() * kFlattenScale, box.y() * kFlattenScale);
  return back.map(device.Engine.Shape);
}
