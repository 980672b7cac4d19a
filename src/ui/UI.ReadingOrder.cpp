#include "UI.ReadingOrder.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <set>
#include <vector>

namespace {

constexpr char kPendingProperty[] = "ztReadingOrderPending";

struct TStop {
  QWidget* Widget;
  QRect Place;             // in the window's coordinates
  bool Container = false;  // holds other stops (a list that takes the keys)
};

// Two controls share a row when their heights overlap; a container shares
// no row, it comes before what it holds.
bool SameRow(const TStop& a, const TStop& b) {
  return !a.Container && !b.Container && a.Place.top() <= b.Place.bottom() &&
         b.Place.top() <= a.Place.bottom();
}

// Top to bottom; a row, begun by its first stop, reads left to right.
void SortByReading(std::vector<TStop>& stops) {
  std::stable_sort(stops.begin(), stops.end(),
                   [](const TStop& a, const TStop& b) { return a.Place.top() < b.Place.top(); });
  for (auto row = stops.begin(); row != stops.end();) {
    auto end = row + 1;
    while (end != stops.end() && SameRow(*row, *end)) ++end;
    std::stable_sort(row, end,
                     [](const TStop& a, const TStop& b) { return a.Place.left() < b.Place.left(); });
    row = end;
  }
}

}  // namespace

void OrderTabsByReading(QWidget* window) {
  std::vector<TStop> stops;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->window() != window || !widget->isVisibleTo(window) || widget->focusProxy() != nullptr ||
        (widget->focusPolicy() & Qt::TabFocus) == 0)
      continue;
    stops.push_back({widget, QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())});
  }
  std::set<const QWidget*> holders;
  for (const TStop& stop : stops)
    for (const QWidget* w = stop.Widget->parentWidget(); w != nullptr && w != window; w = w->parentWidget())
      holders.insert(w);
  for (TStop& stop : stops) stop.Container = holders.count(stop.Widget) != 0;
  SortByReading(stops);
  for (size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1].Widget, stops[i].Widget);
}

void ScheduleReadingOrder(QWidget* widget) {
  QWidget* window = widget->window();
  if (window->property(kPendingProperty).toBool()) return;
  window->setProperty(kPendingProperty, true);
  QTimer::singleShot(0, window, [guard = QPointer<QWidget>(window)] {
    if (guard.isNull()) return;
    guard->setProperty(kPendingProperty, false);
    OrderTabsByReading(guard);
  });
}

void NoteReadingOrderEvent(QWidget* widget, QEvent::Type type) {
  if ((type != QEvent::Show && type != QEvent::Move) || widget->isWindow()) return;
  const bool control = (widget->focusPolicy() & Qt::TabFocus) != 0;
  if (type == QEvent::Move && !control) {
    const QWidget* parent = widget->parentWidget();
    const bool scrolled =
        parent != nullptr && qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) != nullptr;
    if (scrolled || widget->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) return;
  } else if (!control) {
    return;
  }
  ScheduleReadingOrder(widget);
}
