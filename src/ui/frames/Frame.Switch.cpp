#include "Frame.Switch.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "UI.KitScroll.h"

TSwitchFrame::TSwitchFrame(QWidget* parent) : TKitButton(parent) {
  resize(114, 40);
  setCheckable(true);
  AccessibleRole = QAccessible::CheckBox;
  SetUpKitCalculator(FAniCalc);
  FAniCalc.OnChanged = [this] { UpdatePosition(); };
  UpdateTargets();
}

TSwitchFrame::~TSwitchFrame() { FAniCalc.OnChanged = nullptr; }

void TSwitchFrame::SetControls(QWidget* active, QWidget* inactive, QWidget* thumb) {
  FActiveControl = active;
  FInactiveControl = inactive;
  FTumbControl = thumb;
  for (QWidget* control : {active, inactive, thumb}) {
    if (control != nullptr) control->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  UpdateTargets();
}

qreal TSwitchFrame::Travel() const {
  if (FTumbControl == nullptr) return width();
  const QMargins padding = contentsMargins();
  const QMargins thumbMargins = FTumbControl->contentsMargins();
  return std::max(0, width() - padding.left() - padding.right() - FTumbControl->width() -
                         thumbMargins.left() - thumbMargins.right());
}

void TSwitchFrame::UpdateTargets() {
  ContentSize = QPointF(Travel(), 0);
  FAniCalc.SetTargets(QPointF(0, 0), ContentSize);
  FAniCalc.SetViewportPosition(FIsChecked ? QPointF(0, 0) : ContentSize);
  UpdatePosition();
}

void TSwitchFrame::resizeEvent(QResizeEvent*) {
  for (QWidget* background : {FActiveControl, FInactiveControl}) {
    if (background != nullptr) background->setGeometry(rect());
  }
  UpdateTargets();
}

bool TSwitchFrame::ThumbInRightHalf() const {
  const qreal thumbOffset = ContentSize.x() - FAniCalc.ViewportPosition().x();
  return thumbOffset > ContentSize.x() / 2;
}

void TSwitchFrame::UpdatePosition() {
  if (FTumbControl != nullptr) {
    const qreal left = ContentSize.x() - FAniCalc.ViewportPosition().x() + contentsMargins().left() +
                       FTumbControl->contentsMargins().left();
    FTumbControl->move(static_cast<int>(std::lround(left)), FTumbControl->y());
  }
  const bool active = ThumbInRightHalf();
  if (FActiveControl != nullptr) FActiveControl->setVisible(active);
  if (FInactiveControl != nullptr) FInactiveControl->setVisible(!active);
}

void TSwitchFrame::MoveTo(bool on) {
  const qreal x = on ? ContentSize.x() : 0;
  FAniCalc.MouseTarget(TAniCalculations::TTargetKind::Other, QPointF(ContentSize.x() - x, 0));
  setChecked(on);
  if (on == FIsChecked) return;
  FIsChecked = on;
  if (FOnChange) FOnChange();
}

void TSwitchFrame::SetIsChecked(bool value) {
  if (value != FIsChecked) MoveTo(value);
}

void TSwitchFrame::FrameMouseDown(QPointF point) { FGesture.Down(point); }

void TSwitchFrame::FrameMouseMove(QPointF point) { FGesture.Move(point, FOnGestureHandled); }

void TSwitchFrame::FrameMouseUp(QPointF point) {
  FAniCalc.MouseUp(point);
  if (FGesture.Settled) return;
  const double v = FAniCalc.Velocity().x();
  MoveTo(std::abs(v) < kFlickVelocity ? ThumbInRightHalf() : v < 0);
}

void TSwitchFrame::FrameMouseLeave() {
  if (!FAniCalc.Down()) return;
  FAniCalc.MouseLeave();
  if (!FGesture.Settled) MoveTo(ThumbInRightHalf());
  FGesture.Settled = true;
}

void TSwitchFrame::FrameClick() {
  if (FGesture.Moved) return;
  FGesture.Settled = true;
  click();
}

void TSwitchFrame::Clicked() { MoveTo(isChecked()); }

// The thumb's drag and its settling are the switch's own; a tap ends in
// Qt's click.
void TSwitchFrame::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) FrameMouseDown(event->position());
}

void TSwitchFrame::mouseMoveEvent(QMouseEvent* event) { FrameMouseMove(event->position()); }

void TSwitchFrame::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  FrameMouseUp(event->position());
  if (rect().contains(event->position().toPoint())) FrameClick();
}

void TSwitchFrame::leaveEvent(QEvent*) { FrameMouseLeave(); }
