#pragma once
// A user's click on a control of a shown window: the control scrolled into
// view as a user scrolls, then a press and a release at its place sent to the
// window, so that whatever lies on top there takes them. A control covered by
// another one, hidden or out of the window fails the case.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <optional>

// Scrolls every scroll area that holds `control` until it shows whole (as
// far as it fits: ensureWidgetVisible would show only a field's cursor).
inline void ScrollIntoView(QWidget* control) {
  for (QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(w);
    if (area == nullptr || area->widget() == nullptr || !area->widget()->isAncestorOf(control)) continue;
    const QRect place(control->mapTo(area->widget(), QPoint(0, 0)), control->size());
    area->ensureVisible(place.center().x(), place.center().y(), place.width() / 2, place.height() / 2);
  }
}

// The place of `at` (a point of `control`) in its shown window, the control
// scrolled into view; fails when another control takes the press there.
inline void PlaceInWindow(QWidget* control, QPoint at, QPoint& point) {
  ASSERT_NE(control, nullptr);
  ScrollIntoView(control);
  QWidget* window = control->window();
  ASSERT_TRUE(window->isVisible()) << "the window is not shown";
  ASSERT_TRUE(control->isVisible()) << control->metaObject()->className() << " is hidden";
  point = window->mapFromGlobal(control->mapToGlobal(at));
  ASSERT_TRUE(window->rect().contains(point))
      << control->metaObject()->className() << " lies outside the window";
  QWidget* hit = window->childAt(point);
  // The receiver of the press: the control, a part of it, or a holder that
  // takes its pointer input (a slider); never a control beside or over it.
  ASSERT_TRUE(hit != nullptr && (hit == control || control->isAncestorOf(hit) || hit->isAncestorOf(control)))
      << control->metaObject()->className() << " \"" << control->objectName().toStdString()
      << "\" is covered by " << (hit != nullptr ? hit->metaObject()->className() : "nothing") << " \""
      << (hit != nullptr ? hit->objectName().toStdString() : "") << "\"";
}

// A press (or a release) at `at` of `control` (its centre by default)
// through its window, for a press held a while; the events they cause are
// handled before it returns.
inline void PressThroughWindow(QWidget* control, std::optional<QPoint> at = std::nullopt) {
  QPoint point;
  ASSERT_NO_FATAL_FAILURE(PlaceInWindow(control, at.value_or(control->rect().center()), point));
  QTest::mousePress(control->window()->windowHandle(), Qt::LeftButton, {}, point);
  QCoreApplication::processEvents();
}
inline void ReleaseThroughWindow(QWidget* control, std::optional<QPoint> at = std::nullopt) {
  ASSERT_NE(control, nullptr);
  const QPoint point =
      control->window()->mapFromGlobal(control->mapToGlobal(at.value_or(control->rect().center())));
  QTest::mouseRelease(control->window()->windowHandle(), Qt::LeftButton, {}, point);
  QCoreApplication::processEvents();
}

// A press and a release at `at` of `control` (its centre by default) through
// its window; the events they cause are handled before it returns.
inline void ClickThroughWindow(QWidget* control, std::optional<QPoint> at = std::nullopt) {
  QPoint point;
  ASSERT_NO_FATAL_FAILURE(PlaceInWindow(control, at.value_or(control->rect().center()), point));
  QWindow* window = control->window()->windowHandle();
  QTest::mousePress(window, Qt::LeftButton, {}, point);
  QTest::mouseRelease(window, Qt::LeftButton, {}, point);
  QCoreApplication::processEvents();
}

// The middle of a check box's square, where a user ticks it.
inline QPoint CheckBoxSquare(QCheckBox* box) {
  QStyleOptionButton option;
  option.initFrom(box);
  return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
}

// A key pressed and released by a user on the window of `screen` (a shown
// top-level widget, or a screen in the program's one window): it reaches
// whatever control there has the focus.
inline void KeyThroughWindow(QWidget* screen, Qt::Key key) {
  QWindow* window = screen->window()->windowHandle();
  ASSERT_NE(window, nullptr) << "the window is not shown";
  QTest::keyClick(window, key);
  QCoreApplication::processEvents();
}
inline void TypeThroughWindow(QWidget* screen, const char* text) {
  QWindow* window = screen->window()->windowHandle();
  ASSERT_NE(window, nullptr) << "the window is not shown";
  for (const char* c = text; *c != '\0'; ++c) QTest::keyClick(window, *c);
  QCoreApplication::processEvents();
}
