#pragma once
// An on/off switch whose thumb is tapped or dragged with inertia: a tap
// toggles; on release a slow drag settles by where the thumb is (on past the
// middle), a flick by its direction. The frame draws nothing: a descendant
// supplies the thumb and the two backgrounds (active shown while the thumb
// is in the right half). The calculator's viewport runs opposite to the
// thumb: 0 is on (thumb right), the travel is off (thumb left). It is a
// checkable kit button: Space, Return and a tap toggle it on Qt's click path.

#include <QWidget>
#include <functional>

#include "UI.KitButton.h"
#include "UI.KitScroll.h"

class TSwitchFrame : public TKitButton {
 public:
  explicit TSwitchFrame(QWidget* parent = nullptr);
  ~TSwitchFrame() override;

  bool IsChecked() const { return FIsChecked; }
  // A different value moves the switch there (animated) and fires FOnChange.
  void SetIsChecked(bool value);
  std::function<void()> FOnChange;
  std::function<void()> FOnGestureHandled;

  QPointF ContentSize;
  TAniCalculations& AniCalculations() { return FAniCalc; }
  QWidget* ThumbControl() const { return FTumbControl; }
  QWidget* ActiveControl() const { return FActiveControl; }
  QWidget* InactiveControl() const { return FInactiveControl; }

  // The pointer handlers (also called by tests with frame coordinates).
  void FrameMouseDown(QPointF point);
  void FrameMouseMove(QPointF point);
  void FrameMouseUp(QPointF point);
  void FrameMouseLeave();
  void FrameClick();

 protected:
  // Descendants set their controls, then call UpdateTargets.
  void SetControls(QWidget* active, QWidget* inactive, QWidget* thumb);
  void UpdateTargets();
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // Qt has toggled the check: the thumb follows.
  void Clicked() override;

 private:
  qreal Travel() const;
  bool ThumbInRightHalf() const;
  void UpdatePosition();
  void MoveTo(bool on);

  TAniCalculations FAniCalc;
  bool FIsChecked = false;
  TKitGesture FGesture{FAniCalc};
  QWidget* FActiveControl = nullptr;
  QWidget* FInactiveControl = nullptr;
  QWidget* FTumbControl = nullptr;
};
