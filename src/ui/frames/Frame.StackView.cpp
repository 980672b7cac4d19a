#include "Frame.StackView.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <cmath>

#include "UI.FrameHelpers.h"
#include "UI.ScrollBox.h"

namespace {

// The framework's float tolerance for "zero height".
constexpr qreal kEpsilon = 1e-3;

std::vector<QWidget*> ChildWidgets(const QWidget* parent) {
  std::vector<QWidget*> children;
  for (QObject* child : parent->children()) {
    if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) {
      children.push_back(static_cast<QWidget*>(child));
    }
  }
  return children;
}

}  // namespace

TStackViewFrame::TStackViewFrame(QWidget* parent) : QWidget(parent) {}

TScrollBox* TStackViewFrame::ScrollBox() const {
  if (FScrollBox != nullptr) return FScrollBox;
  for (QWidget* w = parentWidget(); w != nullptr && !w->isWindow(); w = w->parentWidget()) {
    if (auto* box = dynamic_cast<TScrollBox*>(w)) return box;
  }
  return nullptr;
}

void TStackViewFrame::UpdateHitTest() {
  // Inside a scroll box the presses go to the box and are routed by hand.
  setAttribute(Qt::WA_TransparentForMouseEvents, ScrollBox() != nullptr);
}

bool TStackViewFrame::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) UpdateHitTest();
  if (event->type() == QEvent::LayoutRequest) {
    FRealignPending = false;
    DoRealign();
  }
  return QWidget::event(event);
}

void TStackViewFrame::childEvent(QChildEvent* event) {
  QWidget::childEvent(event);
  if (!event->child()->isWidgetType()) return;
  if (event->added()) event->child()->installEventFilter(this);
  if (event->added() || event->removed()) {
    // Many children are added in a row: lay out once, after the batch.
    if (!FRealignPending) {
      FRealignPending = true;
      QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
  }
}

bool TStackViewFrame::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent: DoRealign(); break;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

void TStackViewFrame::DoRealign() {
  if (FRealigning) return;
  FRealigning = true;
  const QMargins padding = contentsMargins();
  qreal top = padding.top();
  const qreal left = padding.left();
  const qreal right = width() - padding.right();
  for (QWidget* child : ChildWidgets(this)) {
    if (!child->isVisibleTo(this) || child->height() < kEpsilon) continue;
    const QMarginsF margins = ControlMargins(child);
    top = std::ceil(top + margins.top());
    child->setGeometry(static_cast<int>(std::lround(left + margins.left())), static_cast<int>(top),
                       static_cast<int>(std::lround(right - left - margins.left() - margins.right())),
                       child->height());
    top += child->height() + margins.bottom();
  }
  setFixedHeight(static_cast<int>(std::ceil(top + padding.bottom())));
  FRealigning = false;
  UpdateVisibleItems();
}

void TStackViewFrame::UpdateVisibleItems() {
  const std::vector<QWidget*> children = ChildWidgets(this);
  FFirstVisibleItem = 0;
  FLastVisibleItem = static_cast<int>(children.size());
  TScrollBox* box = ScrollBox();
  if (box == nullptr) return;
  QWidget* viewport = box->viewport();
  const QRect visible(mapFrom(viewport, QPoint(0, 0)), viewport->size());
  bool found = false;
  for (int i = 0; i < static_cast<int>(children.size()); ++i) {
    QWidget* child = children[static_cast<size_t>(i)];
    if (!child->isVisibleTo(this)) continue;
    if (child->geometry().intersects(visible)) {
      if (!found) FFirstVisibleItem = i;
      found = true;
      FLastVisibleItem = i + 1;
    } else if (found) {
      break;
    }
  }
  if (!found) FLastVisibleItem = FFirstVisibleItem;
}

void TStackViewFrame::Clear() {
  for (QWidget* child : ChildWidgets(this)) delete child;
  DoRealign();
}

void TStackViewFrame::ControlMouseDown(QWidget* control, QPointF point) { FPress.Down(this, control, point); }

void TStackViewFrame::ControlMouseUp(QWidget* control, QPointF point) { FPress.Up(control, point); }

void TStackViewFrame::Leave() { FPress.Leave(); }
