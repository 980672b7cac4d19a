#pragma once
// The rows of a scroll box that the lower edge of its view cuts through.

#include <QLabel>
#include <string>
#include <vector>

#include "UI.ScrollBox.h"

// What each shown row of `box`'s content (a direct child of it) that the
// view's lower edge cuts shows: a label's text, else its class.
inline std::vector<std::string> RowsCutAtTheFold(const TScrollBox* box) {
  std::vector<std::string> cut;
  const QWidget* view = box->viewport();
  for (const QWidget* row : box->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (row->isHidden()) continue;
    const int top = row->mapTo(view, QPoint(0, 0)).y();
    if (top >= view->height() || top + row->height() <= view->height()) continue;
    const auto* label = qobject_cast<const QLabel*>(row);
    cut.push_back(label != nullptr ? label->text().toStdString() : row->metaObject()->className());
  }
  return cut;
}
