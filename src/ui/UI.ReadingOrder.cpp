#include "UI.ReadingOrder.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr char kPendingProperty[] = "ztReadingOrderPending";
TTabLink GTabLink = QWidget::setTabOrder;

QRect PlaceIn(const QWidget* widget, const QWidget* window) {
  return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// `rect` kept inside `clip`; what lies wholly outside (a list's rows below
// its fold) shrinks to the nearest edge, where it is reached.
QRect Clamped(const QRect& rect, const QRect& clip) {
  const auto x = [&](int v) { return std::clamp(v, clip.left(), clip.right()); };
  const auto y = [&](int v) { return std::clamp(v, clip.top(), clip.bottom()); };
  return QRect(QPoint(x(rect.left()), y(rect.top())), QPoint(x(rect.right()), y(rect.bottom())));
}

// A widget that is a control, holds controls, or both. A group is read
// whole before the next: a column beside another, a list above the bar
// under it.
struct TNode {
  QWidget* Widget = nullptr;
  bool Control = false;
  std::vector<TNode*> Held;
  QRect Place;  // in the window's coordinates: the control, or what shows of its controls
};

// Two places share a row when their heights overlap side by side; one over
// the other (a dialog over the screen) shares none.
bool SameRow(const TNode* a, const TNode* b) {
  const QRect &x = a->Place, &y = b->Place;
  return x.top() <= y.bottom() && y.top() <= x.bottom() && (x.right() < y.left() || y.right() < x.left());
}

// Top to bottom; a row, begun by its first place, reads left to right.
void SortByReading(std::vector<TNode*>& nodes) {
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const TNode* a, const TNode* b) { return a->Place.top() < b->Place.top(); });
  for (auto row = nodes.begin(); row != nodes.end();) {
    auto end = row + 1;
    while (end != nodes.end() && SameRow(*row, *end)) ++end;
    std::stable_sort(row, end,
                     [](const TNode* a, const TNode* b) { return a->Place.left() < b->Place.left(); });
    row = end;
  }
}

void Place(TNode* node, const QWidget* window) {
  for (TNode* held : node->Held) Place(held, window);
  const QRect own = PlaceIn(node->Widget, window);
  if (node->Control || node->Held.empty()) {
    node->Place = own;
    return;
  }
  QRect box;
  for (const TNode* held : node->Held) box = box.isNull() ? held->Place : box.united(held->Place);
  node->Place = Clamped(box, own);
}

// A control comes before what it holds; then its groups and controls in
// reading order, each group whole.
void Read(TNode* node, std::vector<QWidget*>& order) {
  if (node->Control) order.push_back(node->Widget);
  SortByReading(node->Held);
  for (TNode* held : node->Held) Read(held, order);
}

// The controls of `order` in the order the chain of `window` holds them.
std::vector<QWidget*> AsChained(QWidget* window, const std::vector<QWidget*>& order) {
  const std::unordered_set<QWidget*> controls(order.begin(), order.end());
  std::vector<QWidget*> chained;
  for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
    if (controls.count(w) != 0) chained.push_back(w);
  return chained;
}

// Links the chain of `window` so that Tab from the window goes round `order`.
// QWidget::setTabOrder(first, second) walks back from `second` over the
// widgets that take no focus, to see whether it follows `first` already, and
// looks through the children of both. A link per pair as the chain stands
// would pass again and again the captions that the controls moved before
// left behind. So the controls are first gathered after the first one read,
// from the end of the chain back, each walk ending at the control before it;
// then, side by side, each goes after the one it is read after in a step.
void Link(QWidget* window, const std::vector<QWidget*>& order, const std::vector<QWidget*>& chained) {
  // The window takes focus for the while, so that no walk goes round past it
  // and takes the last control for the one before the first.
  const bool lent = window->focusPolicy() == Qt::NoFocus && window->focusProxy() == nullptr;
  if (lent) window->setFocusPolicy(Qt::TabFocus);
  QWidget* first = order.front();
  for (auto it = chained.rbegin(); it != chained.rend(); ++it)
    if (*it != first) GTabLink(first, *it);
  for (size_t i = 1; i < order.size(); ++i) GTabLink(order[i - 1], order[i]);
  if (lent) window->setFocusPolicy(Qt::NoFocus);
}

}  // namespace

void OrderTabsByReading(QWidget* window) {
  std::map<QWidget*, TNode> nodes;
  const auto node = [&nodes](QWidget* widget) {
    TNode& made = nodes[widget];
    made.Widget = widget;
    return &made;
  };
  TNode* root = node(window);
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->window() != window || !widget->isVisibleTo(window) || widget->focusProxy() != nullptr ||
        (widget->focusPolicy() & Qt::TabFocus) == 0)
      continue;
    // A holder of controls met before is hung already.
    const bool hung = nodes.count(widget) != 0;
    node(widget)->Control = true;
    if (hung) continue;
    // Hang the control, and each holder not yet hung, under its holder.
    for (QWidget* w = widget;;) {
      QWidget* holder = w->parentWidget();
      const bool held = nodes.count(holder) != 0;
      node(holder)->Held.push_back(node(w));
      if (held) break;
      w = holder;
    }
  }
  Place(root, window);
  std::vector<QWidget*> order;
  Read(root, order);
  if (order.empty()) return;
  const std::vector<QWidget*> chained = AsChained(window, order);
  if (chained != order) Link(window, order, chained);
}

void SetTabLink(TTabLink link) { GTabLink = link ? std::move(link) : TTabLink(QWidget::setTabOrder); }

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
