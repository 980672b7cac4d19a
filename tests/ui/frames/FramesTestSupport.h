#pragma once
// What the kit frame tests share: the manual clock moved in 8 ms frames.

#include "UiTestSupport.h"
#include "WindowClick.h"

class FramesTest : public ManualClockTest {};

// Where `widget` lies in its window.
inline QRect RectInWindow(const QWidget* widget) {
  return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}
