#include "UI.Animation.h"

#include <QPropertyAnimation>
#include <QVariant>
#include <QVariantAnimation>
#include <algorithm>
#include <climits>
#include <cmath>

#include "UI.Clock.h"

namespace {

// A Qt animation that writes nothing while its owner holds it at its start:
// Qt's start() moves there at once, before the delay has passed.
template <class TQtAnimation>
class TMotion final : public TQtAnimation {
 public:
  explicit TMotion(const bool& holding) : FHolding(holding) {}

 protected:
  void updateCurrentValue(const QVariant& value) override {
    if (!FHolding) TQtAnimation::updateCurrentValue(value);
  }

 private:
  const bool& FHolding;
};

// Qt counts whole milliseconds, and a motion of none would end at its start.
int Milliseconds(double seconds) {
  if (!(seconds > 0.001)) return 1;
  if (seconds >= INT_MAX / 1000.0) return INT_MAX;
  return static_cast<int>(std::lround(seconds * 1000));
}

}  // namespace

TAnimation::TAnimation() : TAnimation(TMotionKind::Value) {}

TAnimation::TAnimation(TMotionKind kind) {
  if (kind == TMotionKind::Property) {
    FMotion = std::make_unique<TMotion<QPropertyAnimation>>(FHolding);
  } else {
    FMotion = std::make_unique<TMotion<QVariantAnimation>>(FHolding);
    FMotion->setStartValue(0.0);
    FMotion->setEndValue(1.0);
  }
}

TAnimation::~TAnimation() { RemoveAniTick(this); }

void TAnimation::Start() {
  ++*FRun;
  FStopping = false;
  FMotion->stop();
  FMotion->setDuration(Milliseconds(Duration));
  FMotion->setDirection(Inverse ? QAbstractAnimation::Backward : QAbstractAnimation::Forward);
  FMotion->setLoopCount(Loop ? -1 : 1);
  FMotion->setEasingCurve(Easing);
  FStartTime = UIClockNow();
  FFirstFrameDone = false;
  FRunning = true;
  Hold();
  if (Duration < 0.001 && Delay <= 0) {
    // Too short to be seen: straight to the end.
    Stop();
    return;
  }
  AddAniTick(this);
}

void TAnimation::Hold() {
  FHolding = true;
  const auto* property = qobject_cast<QPropertyAnimation*>(FMotion.get());
  if (property == nullptr || property->targetObject() != nullptr) {
    FMotion->start();
    if (FMotion->state() == QAbstractAnimation::Running) FMotion->pause();
  } else {
    // Qt runs no property animation without a target: only its time moves.
    FMotion->setCurrentTime(Inverse ? FMotion->duration() : 0);
  }
  FHolding = false;
}

void TAnimation::Stop() {
  if (!FRunning || FStopping) return;
  FStopping = true;
  // A loop ends at its end too.
  FMotion->setLoopCount(1);
  Frame(Inverse ? 0 : FMotion->duration(), true);
}

void TAnimation::StopAtCurrent() {
  FRunning = false;
  FStopping = false;
  RemoveAniTick(this);
  FMotion->stop();
}

double TAnimation::CurrentTime() const { return FMotion->currentLoopTime() / 1000.0; }

double TAnimation::NormalizedTime() const {
  if (Duration <= 0) return Inverse ? 0 : 1;
  return std::clamp(static_cast<double>(FMotion->currentLoopTime()) / FMotion->duration(), 0.0, 1.0);
}

double TAnimation::CurrentValue() const { return FMotion->currentValue().toDouble(); }

void TAnimation::AniTick() {
  if (!FRunning) {
    RemoveAniTick(this);
    return;
  }
  const double elapsed = UIClockNow() - FStartTime - Delay;
  if (elapsed < 0) return;
  const int duration = FMotion->duration();
  const auto msecs = static_cast<int64_t>(std::llround(std::min(elapsed, 1e12) * 1000));
  if (Loop) {
    // The clock runs on past any count of loops, and Qt's backward loop ends
    // at its first pass: the time within the loop is ours.
    const auto within = static_cast<int>(msecs % duration);
    return Frame(Inverse ? duration - within : within, false);
  }
  const bool last = elapsed >= Duration || msecs >= duration;
  const int time = last ? duration : static_cast<int>(msecs);
  Frame(Inverse ? duration - time : time, last);
}

void TAnimation::Frame(int position, bool last) {
  // A handler may free, stop or restart the animation: then this frame ends.
  const std::weak_ptr<uint64_t> alive = FRun;
  const uint64_t run = *FRun;
  const auto goesOn = [&] {
    const auto current = alive.lock();
    return current && *current == run && FRunning;
  };
  if (!FFirstFrameDone) {
    FFirstFrameDone = true;
    FirstFrame();
    if (!goesOn()) return;
  }
  // Qt eases, interpolates, writes the property and, at the end, stops.
  FMotion->setCurrentTime(position);
  ProcessAnimation();
  if (!goesOn()) return;
  if (OnProcess) {
    OnProcess();
    if (!goesOn()) return;
  }
  if (last) Finish();
}

void TAnimation::Finish() {
  FRunning = false;
  FStopping = false;
  RemoveAniTick(this);
  FMotion->stop();
  DoFinish();
}

void TAnimation::DoFinish() {
  if (OnFinish) OnFinish();
}

TFloatAnimation::TFloatAnimation() : TAnimation(TMotionKind::Property) {}

void TFloatAnimation::Start() {
  if (StartFromCurrent && Target) {
    bool ok = false;
    const double value = Target->property(PropertyName.constData()).toDouble(&ok);
    if (ok) StartValue = value;
  }
  auto& motion = static_cast<QPropertyAnimation&>(Motion());
  // Qt takes a new target or value only while stopped.
  motion.stop();
  motion.setTargetObject(Target);
  motion.setPropertyName(PropertyName);
  motion.setStartValue(StartValue);
  motion.setEndValue(StopValue);
  TAnimation::Start();
}
