#include "UI.MakeFigure.h"

#include "UI.FigureLabel.h"
#include "UI.FrameHelpers.h"

QLabel* MakeFigure(QWidget* parent, const QString& text, qreal size, uint32_t color, qreal floor) {
  auto* label = new TFigureLabel(text, size, floor, parent);
  SetLabelColor(label, color);
  return label;
}
