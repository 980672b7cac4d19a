#include "UI.AniCalculations.h"

#include <algorithm>
#include <cmath>

#include "UI.Clock.h"

namespace {

// Samples older than this do not count towards the release velocity.
constexpr double kVelocityWindow = 0.1;
// Below this speed (pixels per second) a glide has ended.
constexpr double kRestVelocity = 5;
// A release slower than this does not start a glide.
constexpr double kMinGlideVelocity = 10;
// Within this distance (pixels) a target or bound counts as reached.
constexpr double kSnapDistance = 0.5;
// How fast a programmatic glide closes in on its target, per second.
constexpr double kTargetRate = 12;

double Length(QPointF p) { return std::hypot(p.x(), p.y()); }

bool Outside(double v, double lo, double hi) { return v < lo - kSnapDistance || v > hi + kSnapDistance; }

}  // namespace

TAniCalculations::~TAniCalculations() { RemoveAniTick(this); }

void TAniCalculations::SetAnimation(bool value) {
  if (!value) {
    StopTimer();
    FVelocity = {};
    FGlideTarget.reset();
    if (!FDown) FMoved = false;
  }
  FAnimation = value;
}

void TAniCalculations::SetTargets(QPointF minimum, QPointF maximum) {
  FMin = minimum;
  FMax = QPointF(std::max(minimum.x(), maximum.x()), std::max(minimum.y(), maximum.y()));
  if (!FDown && !FEnabled) {
    const QPointF clamped = Clamped(FPosition);
    if (clamped != FPosition) {
      FPosition = clamped;
      Changed();
    }
  }
}

void TAniCalculations::MouseTarget(TTargetKind kind, QPointF point) {
  switch (kind) {
    case TTargetKind::Min: FGlideTarget = FMin; break;
    case TTargetKind::Max: FGlideTarget = FMax; break;
    case TTargetKind::Other: FGlideTarget = Clamped(point); break;
  }
  FVelocity = {};
  if (!FAnimation) {
    FPosition = *FGlideTarget;
    FGlideTarget.reset();
    Changed();
    return;
  }
  StartTimer();
}

void TAniCalculations::SetViewportPosition(QPointF value) {
  StopTimer();
  FVelocity = {};
  FGlideTarget.reset();
  FPosition = Clamped(value);
  Changed();
}

void TAniCalculations::MouseDown(QPointF point) {
  // A touch stops a glide where it is.
  StopTimer();
  FVelocity = {};
  FGlideTarget.reset();
  FDown = true;
  FMoved = false;
  FDownPoint = FLastPoint = point;
  FSamples.clear();
  FSamples.push_back({UIClockNow(), point});
}

void TAniCalculations::MouseMove(QPointF point) {
  if (!FDown || !TouchTracking) return;
  if (!FMoved) {
    // Only along the axes it scrolls: a list that scrolls up and down leaves
    // a sideways drag to the carousel or slider it holds.
    QPointF along = point - FDownPoint;
    if (!Horizontal) along.setX(0);
    if (!Vertical) along.setY(0);
    if (Length(along) < DeadZone) return;
    FMoved = true;
  }
  QPointF delta = point - FLastPoint;
  FLastPoint = point;
  if (!Horizontal) delta.setX(0);
  if (!Vertical) delta.setY(0);
  FPosition -= Restrict(delta);
  const double now = UIClockNow();
  FSamples.push_back({now, point});
  while (FSamples.size() > 2 && FSamples.front().Time < now - kVelocityWindow) FSamples.pop_front();
  Changed();
}

void TAniCalculations::MouseUp(QPointF point) {
  if (!FDown) return;
  MouseMove(point);
  FDown = false;
  if (!FMoved) {
    FSamples.clear();
    return;
  }
  const double now = UIClockNow();
  FSamples.push_back({now, point});
  while (FSamples.size() > 1 && FSamples.front().Time < now - kVelocityWindow) FSamples.pop_front();
  FVelocity = {};
  if (FSamples.size() >= 2) {
    const TSample& first = Averaging ? FSamples.front() : FSamples[FSamples.size() - 2];
    const TSample& last = FSamples.back();
    const double dt = last.Time - first.Time;
    if (dt > 0) FVelocity = -(last.Point - first.Point) / dt;
  }
  if (!Horizontal) FVelocity.setX(0);
  if (!Vertical) FVelocity.setY(0);
  FSamples.clear();
  const bool outside = Clamped(FPosition) != FPosition;
  if (FAnimation && (Length(FVelocity) >= kMinGlideVelocity || outside)) {
    StartTimer();
  } else {
    FVelocity = {};
    FMoved = false;
    if (outside) {
      FPosition = Clamped(FPosition);
      Changed();
    }
  }
}

void TAniCalculations::MouseLeave() {
  if (FDown) MouseUp(FLastPoint);
}

void TAniCalculations::AniTick() {
  if (!FEnabled) {
    RemoveAniTick(this);
    return;
  }
  const double now = UIClockNow();
  bool changed = false;
  while (FEnabled && now - FStepTime >= Interval) {
    FStepTime += Interval;
    FLastTimeCalc = FStepTime;
    Step(Interval);
    changed = true;
  }
  if (changed) Changed();
}

void TAniCalculations::StartTimer() {
  FStepTime = UIClockNow();
  FLastTimeCalc = 0;
  FEnabled = true;
  AddAniTick(this);
}

void TAniCalculations::StopTimer() {
  FEnabled = false;
  RemoveAniTick(this);
}

void TAniCalculations::Step(double dt) {
  if (FGlideTarget) {
    const QPointF rest = *FGlideTarget - FPosition;
    if (Length(rest) <= kSnapDistance) {
      FPosition = *FGlideTarget;
      FGlideTarget.reset();
      StopTimer();
      if (OnStop) OnStop();
      return;
    }
    FPosition += rest * (1 - std::exp(-kTargetRate * dt));
    return;
  }
  FPosition += FVelocity * dt;
  FVelocity *= std::exp(-DecelerationRate * dt);
  // Past a bound the glide is braked hard and the spring pulls the content back.
  const QPointF clamped = Clamped(FPosition);
  const double pull = 1 - std::exp(-Elasticity / 10 * dt);
  const double brake = std::exp(-20 * dt);
  if (clamped.x() != FPosition.x()) {
    FVelocity.setX(FVelocity.x() * brake);
    FPosition.setX(FPosition.x() + (clamped.x() - FPosition.x()) * pull);
  }
  if (clamped.y() != FPosition.y()) {
    FVelocity.setY(FVelocity.y() * brake);
    FPosition.setY(FPosition.y() + (clamped.y() - FPosition.y()) * pull);
  }
  const bool outside =
      Outside(FPosition.x(), FMin.x(), FMax.x()) || Outside(FPosition.y(), FMin.y(), FMax.y());
  if (Length(FVelocity) < kRestVelocity && !outside) {
    FPosition = Clamped(FPosition);
    FVelocity = {};
    FMoved = false;
    StopTimer();
    if (OnStop) OnStop();
  }
}

QPointF TAniCalculations::Clamped(QPointF p) const {
  return QPointF(std::clamp(p.x(), FMin.x(), FMax.x()), std::clamp(p.y(), FMin.y(), FMax.y()));
}

QPointF TAniCalculations::Restrict(QPointF delta) const {
  // Pulled past a bound the content follows the pointer at half the speed.
  QPointF result = delta;
  const QPointF next = FPosition - delta;
  if (next.x() < FMin.x() || next.x() > FMax.x()) result.setX(delta.x() / 2);
  if (next.y() < FMin.y() || next.y() > FMax.y()) result.setY(delta.y() / 2);
  return result;
}

void TAniCalculations::Changed() {
  if (OnChanged) OnChanged();
}
