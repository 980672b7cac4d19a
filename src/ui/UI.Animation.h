#pragma once
// Time-based animations on the UI clock. An animation waits `Delay` seconds
// after Start, then runs `Duration` seconds; its current time counts up from 0
// (down from Duration when Inverse), and the normalised time is the current
// time over the duration. A looping animation starts over instead of finishing.
// Main thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "UI.AniTimer.h"

class TAnimation : public IAniTickable {
 public:
  TAnimation() = default;
  ~TAnimation() override;
  TAnimation(const TAnimation&) = delete;
  TAnimation& operator=(const TAnimation&) = delete;

  double Duration = 0.2;
  double Delay = 0;
  bool Inverse = false;
  bool Loop = false;
  // Called after every processed frame, and once when the animation finishes.
  std::function<void()> OnProcess;
  std::function<void()> OnFinish;

  // Starts from the beginning (also when running).
  void Start();
  // Jumps to the end: the last frame is processed and the animation finishes.
  void Stop();
  // Stops where it is: no further frame, no finish.
  void StopAtCurrent();

  bool Running() const { return FRunning; }
  // True once the delay has passed.
  bool Started() const { return FFirstFrameDone; }
  double CurrentTime() const { return FCurrentTime; }
  double NormalizedTime() const;

  void AniTick() override;

 protected:
  // The first frame after the delay.
  virtual void FirstFrame() {}
  virtual void ProcessAnimation() {}
  virtual void DoFinish();

 private:
  void SetElapsed(double elapsed);
  void Finish();

  bool FRunning = false;
  bool FFirstFrameDone = false;
  double FStartTime = 0;
  double FCurrentTime = 0;
};

// Animates a numeric Qt property of `Target` (by name) from StartValue to
// StopValue; with StartFromCurrent the start is the property's value at Start.
class TFloatAnimation : public TAnimation {
 public:
  QPointer<QObject> Target;
  QByteArray PropertyName;
  double StartValue = 0;
  double StopValue = 0;
  bool StartFromCurrent = false;

  void Start();

 protected:
  void ProcessAnimation() override;
};
