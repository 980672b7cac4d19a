#pragma once
// A vector-path shape that is also a container: whenever its children change
// (added, removed, moved, resized, shown or hidden) its height becomes the
// bottom of their bounds plus its bottom padding, so it grows and shrinks
// with what it holds. The path is scaled into the rectangle and may be
// rotated about the centre.

#include <QPainterPath>
#include <QWidget>
#include <cstdint>

#include "UI.DesignTokens.h"

class TPath : public QWidget {
 public:
  explicit TPath(QWidget* parent = nullptr);

  QPainterPath Data;
  uint32_t FillColor = kSecondaryDark;
  qreal RotationAngle = 0;
  void SetFillColor(uint32_t color);

  // The content-changed notification.
  void ContentChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void childEvent(QChildEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FChanging = false;
};
