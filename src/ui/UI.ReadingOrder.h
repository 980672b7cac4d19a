#pragma once
// Tab follows reading order. Qt chains the controls in the order they were
// made, so the rows a list makes when its data comes would be reached after
// the bars below them; the chain of a window is put back in reading order
// (top to bottom, left to right along a row) whenever a control shows or
// moves. A widget holding controls is a group Tab reads whole before the
// next: a column before the column beside it, a list before the bar its rows
// run under. A pass costs time linear in the window's widgets: a chain found
// in order is left as it is, and one that is not is linked anew in steps
// each widget takes part in a bounded number of times. Main thread only.

#include <QEvent>
#include <functional>

class QWidget;

// Puts the Tab chain of the shown controls in `window` in reading order, from
// the window itself: the first Tab from it with no focus reaches the first.
void OrderTabsByReading(QWidget* window);
// Orders the chain of `widget`'s window once the events now queued have run,
// so that a screen filling with rows is ordered once, laid out.
void ScheduleReadingOrder(QWidget* widget);
// Schedules the order when an event of `type` on `widget` may change it: a
// control shown, or a control or a container of controls moved (not a
// list's content, whose scrolling keeps the order, nor a leaf such as a
// scroll indicator).
void NoteReadingOrderEvent(QWidget* widget, QEvent::Type type);

// Puts `second` after `first` in their window's Tab chain.
using TTabLink = std::function<void(QWidget* first, QWidget* second)>;
// The link the order makes its chain with: QWidget::setTabOrder, or (for a
// test that follows what the order costs) one that calls it; empty puts
// QWidget::setTabOrder back.
void SetTabLink(TTabLink link);
