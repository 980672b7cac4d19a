#include "Frame.RecyclerView.h"

#include <algorithm>
#include <cmath>

#include "UI.FrameHelpers.h"
#include "UI.ScrollBox.h"

TRecyclerViewFrame::TRecyclerViewFrame(QWidget* parent) : QWidget(parent) { resize(320, 240); }

TScrollBox* TRecyclerViewFrame::ScrollBox() const {
  if (FScrollBox != nullptr) return FScrollBox;
  for (QWidget* w = parentWidget(); w != nullptr && !w->isWindow(); w = w->parentWidget()) {
    if (auto* box = dynamic_cast<TScrollBox*>(w)) return box;
  }
  return nullptr;
}

bool TRecyclerViewFrame::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) {
    // Inside a scroll box the presses go to the box and are routed by hand.
    setAttribute(Qt::WA_TransparentForMouseEvents, ScrollBox() != nullptr);
  }
  // Which rows are in view follows where the list lies as well as its size.
  if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
    const bool result = QWidget::event(event);
    Realign();
    return result;
  }
  return QWidget::event(event);
}

void TRecyclerViewFrame::SetControlsCount(int32_t count) {
  for (int32_t i = 0; i < ControlsCount(); ++i) Disappear(i);
  FControls.resize(static_cast<size_t>(std::max(0, count)));
  Realign();
}

void TRecyclerViewFrame::Appear(int32_t index) {
  TRecyclerControl& item = FControls[static_cast<size_t>(index)];
  if (!item.Control && FOnAppearEvent) FOnAppearEvent(*this, index, item);
  if (!item.Control) return;
  if (item.Control->parentWidget() != this) item.Control->setParent(this);
  item.Control->show();
}

void TRecyclerViewFrame::Disappear(int32_t index) {
  TRecyclerControl& item = FControls[static_cast<size_t>(index)];
  if (!item.Control) return;
  QPointer<QWidget> control = item.Control;
  if (FOnDisappearEvent) FOnDisappearEvent(*this, index, item);
  if (control && item.Control != control) control->hide();
}

void TRecyclerViewFrame::Realign() {
  if (FRealigning) return;
  FRealigning = true;
  const QMargins padding = contentsMargins();
  const qreal left = padding.left();
  const qreal rowWidth = width() - padding.right() - left;
  qreal top = padding.top();
  TScrollBox* box = ScrollBox();
  if (box != nullptr) {
    QWidget* viewport = box->viewport();
    const QRectF visible = QRectF(QPointF(mapFrom(viewport, QPoint(0, 0))), QSizeF(viewport->size()))
                               .adjusted(0, -FOverscan, 0, FOverscan);
    for (int32_t i = 0; i < ControlsCount(); ++i) {
      TRecyclerControl& item = FControls[static_cast<size_t>(i)];
      qreal height = item.Height > 0 ? item.Height : std::max<qreal>(FDefaultControlHeight, 1);
      // A touching edge is no intersection, as in the visible range of a list.
      const QRectF row(left, top, rowWidth, height);
      if (row.intersects(visible) && row.bottom() > visible.top() && row.top() < visible.bottom()) {
        Appear(i);
      } else {
        Disappear(i);
      }
      if (QWidget* control = item.Control) {
        const QMarginsF margins = ControlMargins(control);
        height = control->height();
        top = std::ceil(top + margins.top());
        control->setGeometry(static_cast<int>(std::lround(left + margins.left())), static_cast<int>(top),
                             static_cast<int>(std::lround(rowWidth - margins.left() - margins.right())),
                             static_cast<int>(std::lround(height)));
        top += control->height() + margins.bottom();
        item.Height = margins.top() + control->height() + margins.bottom();
        FDefaultControlHeight = item.Height;
      } else {
        top += height;
        if (item.Height == 0) item.Height = height;
      }
    }
  }
  setFixedHeight(static_cast<int>(std::ceil(top + padding.bottom())));
  FRealigning = false;
}
