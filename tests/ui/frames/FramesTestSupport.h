#pragma once
// What the kit frame tests share: the manual clock moved in 8 ms frames.

#include <QVBoxLayout>

#include "UiTestSupport.h"
#include "WindowClick.h"

class FramesTest : public ManualClockTest {};

// Gives `page` the screens' default size, 346 x 614, and a column edge to
// edge without gaps, which the test fills.
inline QVBoxLayout* MakeScreenColumn(QWidget& page) {
  page.resize(346, 614);
  auto* column = new QVBoxLayout(&page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

// Where `widget` lies in its window.
inline QRect RectInWindow(const QWidget* widget) {
  return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// Shows `page` with `bar` alone in its column, at its top or its bottom, at
// the bar's present height, laid out and ready to be clicked.
inline void ShowBarOnScreen(QWidget& page, QWidget* bar, bool atTop) {
  QVBoxLayout* column = MakeScreenColumn(page);
  bar->setFixedHeight(bar->height());
  if (!atTop) column->addStretch();
  column->addWidget(bar);
  if (atTop) column->addStretch();
  page.show();
  column->activate();
}
