#pragma once
// The rows of a scroll box that the lower edge of its view cuts through.

#include <QImage>
#include <QLabel>
#include <string>
#include <vector>

#include "UI.ScrollBox.h"

// True when an edge between the pixel rows `y` - 1 and `y` of `label` cuts a
// letter of its text: some column of the label's own drawing (without what
// lies behind it) is inked on both sides. An edge between two lines cuts none.
inline bool LabelTextCutAt(const QLabel* label, int y) {
  if (y <= 0 || y >= label->height()) return false;
  QImage picture(label->size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  const_cast<QLabel*>(label)->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
  const QRgb blank = picture.pixel(0, 0);
  for (int x = 0; x < picture.width(); ++x)
    if (picture.pixel(x, y - 1) != blank && picture.pixel(x, y) != blank) return true;
  return false;
}

// What each shown row of `box`'s content (a direct child of it) that the
// view's lower edge cuts shows: a label's text, else its class. A card of
// rows counts as cut only where the edge cuts one of its own rows; a label
// only where the edge cuts a line of its text, not between two.
inline std::vector<std::string> RowsCutAtTheFold(const TScrollBox* box) {
  std::vector<std::string> cut;
  const QWidget* view = box->viewport();
  const auto isCut = [view](const QWidget* row) {
    const int top = row->mapTo(view, QPoint(0, 0)).y();
    if (top >= view->height() || top + row->height() <= view->height()) return false;
    const auto* label = qobject_cast<const QLabel*>(row);
    return label == nullptr || LabelTextCutAt(label, view->height() - top);
  };
  const auto shows = [](const QWidget* row) {
    const auto* label = qobject_cast<const QLabel*>(row);
    return label != nullptr ? label->text().toStdString() : row->metaObject()->className();
  };
  for (const QWidget* row : box->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (row->isHidden() || !isCut(row)) continue;
    const QList<QWidget*> inner = row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (inner.isEmpty()) {
      cut.push_back(shows(row));
      continue;
    }
    for (const QWidget* innerRow : inner)
      if (!innerRow->isHidden() && isCut(innerRow)) cut.push_back(shows(innerRow));
  }
  return cut;
}
