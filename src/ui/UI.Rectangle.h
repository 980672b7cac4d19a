#pragma once
// A filled rectangle with rounded corners: rows and cards of the screens.

#include <QWidget>
#include <cstdint>

#include "UI.DesignTokens.h"

enum TCorner : uint8_t {
  kCornerTopLeft = 1,
  kCornerTopRight = 2,
  kCornerBottomLeft = 4,
  kCornerBottomRight = 8
};
inline constexpr uint8_t kAllCorners = 15;

// The path of `rect` with the given corners rounded.
class QPainterPath;
QPainterPath RoundedRectPath(QRectF rect, qreal xRadius, qreal yRadius, uint8_t corners);

// The looks of a rounded rectangle, held by the plain rectangles and by the
// kit's buttons alike: code that needs "a rectangle" (the focus ring, the
// veils, the touch highlight) reads these.
class TRectangleLooks {
 public:
  qreal XRadius = 0;
  qreal YRadius = 0;
  uint8_t Corners = kAllCorners;
  uint32_t FillColor = kWhite;

 protected:
  ~TRectangleLooks() = default;
  // Fills all of `widget` in FillColor with the corners rounded.
  void PaintLooks(QWidget* widget) const;
};

class TRectangle : public QWidget, public TRectangleLooks {
 public:
  explicit TRectangle(QWidget* parent = nullptr) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};
