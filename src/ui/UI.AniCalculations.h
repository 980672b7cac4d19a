#pragma once
// The inertial calculator of the slider and the switch: the content follows
// the pointer beyond a dead zone, glides on with the release velocity, slows
// down by a fixed rate per second, and a spring of a given stiffness pulls it
// back when it was pulled past its bounds. Their settings are given as such a
// rate and stiffness, which Qt's kinetic scroller cannot take (its glide is an
// easing curve over a time of its own, its bounce a fixed-time return), so the
// scroll boxes glide by QScroller and these two by this calculator. It works
// in content coordinates: the viewport position is the content point at the
// viewport's top-left corner. Steps of 8 ms are taken on the UI clock, so a
// glide is the same whatever the timer's jitter. Main thread only.

#include <QPointF>
#include <deque>
#include <functional>
#include <optional>

#include "UI.AniTimer.h"

class TAniCalculations final : public IAniTickable {
 public:
  enum class TTargetKind { Min, Max, Other };
  struct TTarget {
    TTargetKind Kind;
    QPointF Point;
  };

  TAniCalculations() = default;
  ~TAniCalculations() override;
  TAniCalculations(const TAniCalculations&) = delete;
  TAniCalculations& operator=(const TAniCalculations&) = delete;

  // Called whenever the viewport position changes.
  std::function<void()> OnChanged;
  // Called when a glide has come to rest.
  std::function<void()> OnStop;

  // Seconds of the step, pixels of the dead zone, decay per second of the
  // glide velocity, stiffness of the spring past the bounds.
  double Interval = 0.008;
  // How far the pointer moves along the scrolled axes before a press is a drag.
  double DeadZone = 8;
  double DecelerationRate = 1.95;
  double Elasticity = 100;
  // Velocity from the pointer's last 100 ms instead of its last step.
  bool Averaging = true;
  bool TouchTracking = true;
  bool Horizontal = false;
  bool Vertical = true;

  // Off drops a running glide and its momentum.
  bool Animation() const { return FAnimation; }
  void SetAnimation(bool value);

  // The Min and Max targets bound the content; an Other target makes the view
  // glide there (MouseTarget).
  void SetTargets(QPointF minimum, QPointF maximum);
  QPointF MinTarget() const { return FMin; }
  QPointF MaxTarget() const { return FMax; }
  void MouseTarget(TTargetKind kind, QPointF point);

  QPointF ViewportPosition() const { return FPosition; }
  // Moves the view at once, clamped to the bounds; stops any glide.
  void SetViewportPosition(QPointF value);

  // Pointer positions in widget coordinates (any fixed origin).
  void MouseDown(QPointF point);
  void MouseMove(QPointF point);
  void MouseUp(QPointF point);
  void MouseLeave();

  bool Down() const { return FDown; }
  // The content has been dragged beyond the dead zone or is gliding.
  bool Moved() const { return FMoved; }
  // The step timer runs (a glide or a spring back is under way).
  bool Enabled() const { return FEnabled; }
  // Clock time of the last computed step; 0 before the first.
  double LastTimeCalc() const { return FLastTimeCalc; }
  // Pixels per second, content coordinates.
  QPointF Velocity() const { return FVelocity; }

  void AniTick() override;

 private:
  struct TSample {
    double Time;
    QPointF Point;
  };
  void StartTimer();
  void StopTimer();
  void Step(double dt);
  QPointF Clamped(QPointF p) const;
  QPointF Restrict(QPointF delta) const;
  void Changed();

  bool FAnimation = true;
  bool FDown = false;
  bool FMoved = false;
  bool FEnabled = false;
  double FLastTimeCalc = 0;
  double FStepTime = 0;
  QPointF FMin, FMax;
  QPointF FPosition;
  QPointF FVelocity;
  QPointF FDownPoint;
  QPointF FLastPoint;
  std::optional<QPointF> FGlideTarget;
  std::deque<TSample> FSamples;
};
