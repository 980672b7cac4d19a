#include "UI.Animation.h"

#include <QVariant>
#include <algorithm>
#include <cmath>

#include "UI.Clock.h"

TAnimation::~TAnimation() { RemoveAniTick(this); }

void TAnimation::Start() {
  FStartTime = UIClockNow();
  FFirstFrameDone = false;
  FCurrentTime = Inverse ? Duration : 0;
  if (Duration < 0.001 && Delay <= 0) {
    // Too short to be seen: straight to the end.
    FRunning = true;
    Stop();
    return;
  }
  FRunning = true;
  AddAniTick(this);
}

void TAnimation::Stop() {
  if (!FRunning) return;
  FCurrentTime = Inverse ? 0 : Duration;
  if (!FFirstFrameDone) {
    FFirstFrameDone = true;
    FirstFrame();
  }
  ProcessAnimation();
  if (OnProcess) OnProcess();
  Finish();
}

void TAnimation::StopAtCurrent() {
  FRunning = false;
  RemoveAniTick(this);
}

double TAnimation::NormalizedTime() const {
  if (Duration <= 0) return Inverse ? 0 : 1;
  return std::clamp(FCurrentTime / Duration, 0.0, 1.0);
}

void TAnimation::AniTick() {
  if (!FRunning) {
    RemoveAniTick(this);
    return;
  }
  const double elapsed = UIClockNow() - FStartTime - Delay;
  if (elapsed < 0) return;
  SetElapsed(elapsed);
}

void TAnimation::SetElapsed(double elapsed) {
  bool finished = false;
  double time = elapsed;
  if (time >= Duration) {
    if (Loop && Duration > 0) {
      time = std::fmod(time, Duration);
    } else {
      time = Duration;
      finished = true;
    }
  }
  FCurrentTime = Inverse ? Duration - time : time;
  if (!FFirstFrameDone) {
    FFirstFrameDone = true;
    FirstFrame();
    // The first frame may have stopped or restarted the animation.
    if (!FRunning) return;
  }
  ProcessAnimation();
  if (OnProcess) OnProcess();
  if (finished && FRunning) Finish();
}

void TAnimation::Finish() {
  FRunning = false;
  RemoveAniTick(this);
  DoFinish();
}

void TAnimation::DoFinish() {
  if (OnFinish) OnFinish();
}

void TFloatAnimation::Start() {
  if (StartFromCurrent && Target) {
    bool ok = false;
    const double value = Target->property(PropertyName.constData()).toDouble(&ok);
    if (ok) StartValue = value;
  }
  TAnimation::Start();
}

void TFloatAnimation::ProcessAnimation() {
  if (!Target) return;
  const double value = StartValue + (StopValue - StartValue) * NormalizedTime();
  Target->setProperty(PropertyName.constData(), value);
}
