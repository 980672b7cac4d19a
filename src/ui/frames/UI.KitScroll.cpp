#include "UI.KitScroll.h"

void SetUpKitCalculator(TAniCalculations& calculator) {
  calculator.TouchTracking = true;
  calculator.Horizontal = true;
  calculator.Vertical = false;
  calculator.SetAnimation(true);
  calculator.Interval = 0.008;
  calculator.Elasticity = 200;
  calculator.DecelerationRate = 3.0;
  calculator.Averaging = true;
  calculator.DeadZone = 10;
}

void TKitGesture::Down(QPointF point) {
  Settled = false;
  Moved = false;
  FCalculator.MouseDown(point);
}

void TKitGesture::Move(QPointF point, const std::function<void()>& onGestureHandled) {
  if (!FCalculator.Down()) return;
  FCalculator.MouseMove(point);
  if (FCalculator.Moved() && !Moved) {
    Moved = true;
    if (onGestureHandled) onGestureHandled();
  }
}
