#include "UI.ScrollBox.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "UI.Form.h"
#include "UI.PlatformServices.h"

TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent) {
  setWidgetResizable(true);
  const TScrollingBehaviours behaviours = ScrollingBehaviour();
  FAni.SetAnimation(behaviours.Animation);
  FAni.TouchTracking = behaviours.TouchTracking;
  FAni.OnChanged = [this] { ApplyPosition(); };
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { UpdateTargets(); });
  connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { UpdateTargets(); });
  // Wheels and scroll bars move the view directly; the calculator follows.
  auto follow = [this] {
    if (!FApplying) FAni.SyncViewportPosition(ViewportPosition());
  };
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
}

QPointF TScrollBox::ViewportPosition() const {
  return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

bool TScrollBox::PointInObject(QPoint screenPoint) const {
  return rect().contains(mapFromGlobal(screenPoint));
}

void TScrollBox::TrackPointer(QEvent::Type type, QPoint screenPoint) {
  const QPointF point = mapFromGlobal(screenPoint);
  switch (type) {
    case QEvent::MouseButtonPress: FAni.MouseDown(point); break;
    case QEvent::MouseMove: {
      const bool wasMoved = FAni.Moved();
      FAni.MouseMove(point);
      if (!wasMoved && FAni.Moved()) {
        if (auto* form = dynamic_cast<TForm*>(window())) form->ReleaseCapturedControl();
      }
      break;
    }
    case QEvent::MouseButtonRelease: FAni.MouseUp(point); break;
    default: break;
  }
}

void TScrollBox::DivertedPress(QPoint screenPoint) { FAni.MouseDown(mapFromGlobal(screenPoint)); }

void TScrollBox::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  UpdateTargets();
}

void TScrollBox::wheelEvent(QWheelEvent* event) {
  if (!WheelEnabled) {
    event->ignore();
    return;
  }
  QScrollArea::wheelEvent(event);
}

void TScrollBox::UpdateTargets() {
  FAni.SetTargets(QPointF(horizontalScrollBar()->minimum(), verticalScrollBar()->minimum()),
                  QPointF(horizontalScrollBar()->maximum(), verticalScrollBar()->maximum()));
}

void TScrollBox::ApplyPosition() {
  // Past the bounds the scroll bars stop at their ends; the spring back is the
  // calculator's own.
  FApplying = true;
  const QPointF p = FAni.ViewportPosition();
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(p.x())));
  verticalScrollBar()->setValue(static_cast<int>(std::lround(p.y())));
  FApplying = false;
}
