#pragma once
// The rows of a scroll box that the lower edge of its view cuts through.

#include <QLabel>
#include <string>
#include <vector>

#include "UI.ScrollBox.h"

// What each shown row of `box`'s content (a direct child of it) that the
// view's lower edge cuts shows: a label's text, else its class. A card of
// rows counts as cut only where the edge cuts one of its own rows.
inline std::vector<std::string> RowsCutAtTheFold(const TScrollBox* box) {
  std::vector<std::string> cut;
  const QWidget* view = box->viewport();
  const auto isCut = [view](const QWidget* row) {
    const int top = row->mapTo(view, QPoint(0, 0)).y();
    return top < view->height() && top + row->height() > view->height();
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
