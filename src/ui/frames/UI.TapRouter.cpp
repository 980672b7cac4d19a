#include "UI.TapRouter.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QScrollBar>

#include "UI.BaseForm.h"
#include "UI.FrameHelpers.h"

TTapRouter::TTapRouter(TScrollBox* box, THandlers handlers)
    : QObject(box), FBox(box), FHandlers(std::move(handlers)) {
  box->viewport()->installEventFilter(this);
  auto moved = [this] {
    if (FHandlers.ViewportPositionChange) FHandlers.ViewportPositionChange();
  };
  connect(box->verticalScrollBar(), &QScrollBar::valueChanged, this, moved);
  connect(box->horizontalScrollBar(), &QScrollBar::valueChanged, this, moved);
}

bool TTapRouter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
  if (FRouting) return true;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  auto* viewport = static_cast<QWidget*>(watched);
  const QPointer<TTapRouter> alive = this;
  FRouting = true;
  if (type == QEvent::MouseButtonPress) {
    // A press during a fling only stops the fling.
    if (!IsScrollMoving(FBox) && FHandlers.MouseDown) FHandlers.MouseDown(viewport, mouse->position());
  } else if (FHandlers.MouseUp) {
    FHandlers.MouseUp(viewport, mouse->position());
  }
  if (alive) FRouting = false;
  return false;
}

namespace {

// The widget that takes a routed press at a point of `container`: from the
// deepest widget there up to the direct child of `container`, the first
// button, else that direct child; nullptr when no child lies there.
QWidget* RoutedTarget(QWidget* container, QPointF local) {
  QWidget* hit = container->childAt(local.toPoint());
  if (hit == nullptr) return nullptr;
  QWidget* direct = hit;
  for (QWidget* w = hit; w != nullptr && w != container; w = w->parentWidget()) {
    if (qobject_cast<QAbstractButton*>(w) != nullptr) return w;
    direct = w;
  }
  return direct;
}

}  // namespace

void TRoutedPress::Down(QWidget* container, QWidget* control, QPointF point) {
  const QPointF local = container->mapFromGlobal(control->mapToGlobal(point));
  FPressed = RoutedTarget(container, local);
  if (FPressed) SendMouse(FPressed, QEvent::MouseButtonPress, FPressed->mapFrom(container, local));
}

void TRoutedPress::Up(QWidget* control, QPointF point) {
  if (!FPressed) return;
  const QPointF local = FPressed->mapFromGlobal(control->mapToGlobal(point));
  QPointer<QWidget> pressed = FPressed;
  if (auto* button = qobject_cast<QAbstractButton*>(pressed.data())) button->click();
  if (pressed) SendMouse(pressed, QEvent::MouseButtonRelease, local, Qt::NoButton);
}

void TRoutedPress::Leave() {
  if (!FPressed) return;
  QPointer<QWidget> pressed = FPressed;
  FPressed = nullptr;
  // At (-1, -1), outside the item: a release there ends the press without a
  // click (a button pressed at (0, 0) would click on a release there).
  SendMouse(pressed, QEvent::MouseButtonRelease, QPointF(-1, -1), Qt::NoButton);
}
