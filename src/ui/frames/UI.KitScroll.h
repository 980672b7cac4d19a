#pragma once
// The inertial calculator as the slider and the switch set it up: horizontal
// tracking only, 8 ms steps, elasticity 200, deceleration 3.0, averaged
// velocity, a 10 px dead zone. Velocities are in logical pixels per second,
// as the pointer moves on the screen.

#include <QPointF>
#include <functional>

#include "UI.AniCalculations.h"

// A release slower than this (|v| in px/s) settles by position, not by flick.
inline constexpr double kFlickVelocity = 100;

void SetUpKitCalculator(TAniCalculations& calculator);

// One drag of the slider or the switch: whether it has been settled already
// (by a leave or a click) and whether the calculator moved during it.
// Averaging stays on for the mouse too: the calculator's last-step velocity
// of a mouse release (which repeats the last move's point) is always 0.
class TKitGesture {
 public:
  explicit TKitGesture(TAniCalculations& calculator) : FCalculator(calculator) {}
  void Down(QPointF point);
  // Feeds a move while the calculator is down; the first move past the dead
  // zone fires `onGestureHandled` (the pan is the kit's).
  void Move(QPointF point, const std::function<void()>& onGestureHandled);
  bool Settled = false;
  bool Moved = false;

 private:
  TAniCalculations& FCalculator;
};
