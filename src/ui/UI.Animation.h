#pragma once
// Time-based animations on the UI clock. An animation waits `Delay` seconds
// after Start, then runs `Duration` seconds; its current time counts up from 0
// (down from Duration when Inverse), and the normalised time is the current
// time over the duration. A looping animation starts over instead of finishing.
//
// Each runs on a Qt animation (a QVariantAnimation, or a QPropertyAnimation
// for a property) that Qt's own timer never drives: it is held paused, and the
// animation timer's frame (UI.AniTimer, on the UI clock) sets its time, so a
// test moving the clock by hand sees every frame. Qt interpolates, eases by
// `Easing` and writes the property; times are whole milliseconds, as Qt's.
// Main thread only.

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "UI.AniTimer.h"

class QVariantAnimation;

class TAnimation : public IAniTickable {
 public:
  TAnimation();
  ~TAnimation() override;
  TAnimation(const TAnimation&) = delete;
  TAnimation& operator=(const TAnimation&) = delete;

  double Duration = 0.2;
  double Delay = 0;
  bool Inverse = false;
  bool Loop = false;
  // The curve from the start value to the stop value, taken at Start.
  QEasingCurve Easing;
  // Called after every processed frame, and once when the animation finishes.
  // Either may free, stop or restart the animation.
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
  double CurrentTime() const;
  double NormalizedTime() const;

  void AniTick() override;

 protected:
  enum class TMotionKind { Value, Property };
  // Runs on a QVariantAnimation (by default from 0 to 1) or, for Property, on
  // a QPropertyAnimation; a subclass sets their values before each Start.
  explicit TAnimation(TMotionKind kind);

  // The eased value of the last frame.
  double CurrentValue() const;
  QVariantAnimation& Motion() const { return *FMotion; }

  // The first frame after the delay.
  virtual void FirstFrame() {}
  virtual void ProcessAnimation() {}
  virtual void DoFinish();

 private:
  // Puts the motion at its start, paused: Qt's timer leaves it alone.
  void Hold();
  // Sets the motion to `position` (its own time, counting down when Inverse)
  // and runs the frame's handlers; the last frame when `last`.
  void Frame(int position, bool last);
  void Finish();

  // Set while the motion moves to its start, where nothing is written yet.
  bool FHolding = false;
  std::unique_ptr<QVariantAnimation> FMotion;
  bool FRunning = false;
  bool FFirstFrameDone = false;
  bool FStopping = false;
  double FStartTime = 0;
  // The number of the current run: a handler that frees or restarts the
  // animation ends what its frame was doing.
  std::shared_ptr<uint64_t> FRun = std::make_shared<uint64_t>(0);
};

// Animates a numeric Qt property of `Target` (by name) from StartValue to
// StopValue; with StartFromCurrent the start is the property's value at Start.
// A freed target ends nothing: the animation runs on without writing.
class TFloatAnimation : public TAnimation {
 public:
  TFloatAnimation();

  QPointer<QObject> Target;
  QByteArray PropertyName;
  double StartValue = 0;
  double StopValue = 0;
  bool StartFromCurrent = false;

  void Start();
};
