#include "UI.Form.h"

#include <QPainter>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <algorithm>
#include <utility>
#include <vector>

#include "UI.Application.h"
#include "UI.FormHost.h"

namespace {

// Whether a user sees `control` in `window` uncovered: the widget at its
// centre is it, inside it, or one that holds it (a list's row that lets its
// list take the pointer). A control outside its scroll box's viewport counts
// as seen when the viewport is.
bool Uncovered(QWidget* window, QWidget* control) {
  QWidget* probe = control;
  QPoint centre = control->mapTo(window, control->rect().center());
  for (QWidget* w = control->parentWidget(); w != nullptr && w != window; w = w->parentWidget()) {
    auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
    if (area != nullptr && area->viewport() == w && !w->rect().contains(w->mapFrom(window, centre))) {
      probe = w;
      centre = w->mapTo(window, w->rect().center());
    }
  }
  QWidget* hit = window->childAt(centre);
  return hit != nullptr && (hit == probe || probe->isAncestorOf(hit) || hit->isAncestorOf(probe));
}

// The controls that Tab visits in `window`, in reading order.
std::vector<QWidget*> TabChain(QWidget* window) {
  std::vector<std::pair<QPoint, QWidget*>> controls;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if ((w->focusPolicy() & Qt::TabFocus) == 0 || !w->isVisible() || !w->isEnabled() || FormOf(w) != window ||
        w->focusProxy() != nullptr || !Uncovered(window, w))
      continue;
    controls.emplace_back(w->mapTo(window, QPoint(0, 0)), w);
  }
  std::stable_sort(controls.begin(), controls.end(), [](const auto& a, const auto& b) {
    return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
  });
  std::vector<QWidget*> chain;
  for (const auto& [place, w] : controls) chain.push_back(w);
  return chain;
}

// The scroll area whose content holds `control`; nullptr when none does.
QScrollArea* ScrollAreaOf(QWidget* control) {
  for (QWidget* w = control != nullptr ? control->parentWidget() : nullptr; w != nullptr;
       w = w->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
  return nullptr;
}

// Where `control` lies in the content of `area`, as the reading order goes.
std::pair<int, int> ContentPlace(QScrollArea* area, QWidget* control) {
  const QPoint place = control->mapTo(area->widget(), QPoint(0, 0));
  return {place.y(), place.x()};
}

// A list that makes its rows only as they scroll into view (a recycler) has
// more stops beyond its edge than the chain knows: before Tab leaves the
// list from `current`, it scrolls on, half a view at a time, until a stop
// after `current` (before it, going back) is made. Returns that stop, or
// nullptr with the list where it was when it has none.
QWidget* NextStopBeyondView(QWidget* window, QScrollArea* area, QWidget* current, bool next) {
  QScrollBar* bar = area->verticalScrollBar();
  const int start = bar->value();
  const std::pair<int, int> from = ContentPlace(area, current);
  const int step = std::max(1, area->viewport()->height() / 2);
  while (next ? bar->value() < bar->maximum() : bar->value() > bar->minimum()) {
    bar->setValue(bar->value() + (next ? step : -step));
    QWidget* found = nullptr;
    for (QWidget* w : TabChain(window)) {
      if (w == current || !area->widget()->isAncestorOf(w)) continue;
      const std::pair<int, int> place = ContentPlace(area, w);
      if (next && place > from) return w;
      if (!next && place < from) found = w;
    }
    if (found != nullptr) return found;
  }
  bar->setValue(start);
  return nullptr;
}

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent, parent == nullptr ? Qt::Window : Qt::Widget) {}

TForm::~TForm() {
  // The child widgets go while the form is still whole (QWidget would free
  // them after this): an overlay among them gives OnKeyUp back as it goes.
  while (QWidget* child = findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete child;
  if (auto* app = TApplication::Instance()) app->FormDestroyed(this);
}

void TForm::Show() {
  if (!CanShow()) return;
  if (!isVisible()) {
    if (auto* app = TApplication::Instance()) app->FormBeforeShown(this);
  }
  show();
}

void TForm::DoShow() {
  if (OnShow) OnShow();
}

void TForm::ReleaseCapturedControl() {
  QPointer<QWidget> captured = FCaptured;
  FCaptured = nullptr;
  if (captured.isNull()) return;
  const QPointF outside(-1, -1);
  QMouseEvent release(QEvent::MouseButtonRelease, outside, captured->mapToGlobal(outside), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(captured.data(), &release);
}

QWidget* TForm::ObjectAtPoint(QPoint screenPoint) {
  const QPoint local = mapFromGlobal(screenPoint);
  if (!rect().contains(local)) return nullptr;
  QWidget* hit = childAt(local);
  if (hit == nullptr) return this;
  for (QWidget* w = hit; w != nullptr && w != this; w = w->parentWidget()) {
    if (auto* diverter = dynamic_cast<IPointDiverter*>(w)) {
      if (QWidget* target = diverter->DivertAt(screenPoint)) return target;
    }
  }
  return hit;
}

bool TForm::focusNextPrevChild(bool next) {
  if (FormOf(this) != this) return QWidget::focusNextPrevChild(next);
  const std::vector<QWidget*> chain = TabChain(this);
  if (chain.empty()) return false;
  const size_t count = chain.size();
  const auto current = std::find(chain.begin(), chain.end(), focusWidget());
  size_t index = next ? 0 : count - 1;
  if (current != chain.end()) {
    const auto at = static_cast<size_t>(current - chain.begin());
    index = next ? (at + 1) % count : (at + count - 1) % count;
  }
  QWidget* target = chain[index];
  QScrollArea* area = current != chain.end() ? ScrollAreaOf(*current) : nullptr;
  if (area != nullptr && area->widget() != nullptr) {
    // Tab leaves the list, or goes round to its other end.
    const bool leaves = !area->widget()->isAncestorOf(target) ||
                        (next ? ContentPlace(area, target) <= ContentPlace(area, *current)
                              : ContentPlace(area, target) >= ContentPlace(area, *current));
    if (leaves)
      if (QWidget* beyond = NextStopBeyondView(this, area, *current, next)) target = beyond;
  }
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  for (QWidget* w = target->parentWidget(); w != nullptr && w != this; w = w->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(w)) area->ensureWidgetVisible(target);
  return true;
}

void TForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) DoShow();
}

void TForm::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted()) {
    if (auto* app = TApplication::Instance()) app->FormClosed(this);
  }
}

void TForm::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!OnPaint) return;
  QPainter painter(this);
  OnPaint(painter);
}

void TForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A page of the one window hears of its activation from the window.
  if (event->type() == QEvent::ActivationChange && isWindow()) {
    if (auto* app = TApplication::Instance()) app->FormActivated(this, isActiveWindow());
  }
}
