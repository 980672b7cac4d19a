/*
 * Keeps one main-loop timer in step with the enabled flag and the interval. The setters record the
 * new state and leave starting or stopping to Update.
 */
#include "Lib.Timer.h"

#include "Lib.MainLoop.h"

TTimer::~TTimer() {
  // The loop may be gone already at shutdown; then nothing runs the timer anyway.
  if (FTimerID != 0 && IsMainThread()) MainLoop().StopTimer(FTimerID);
}

void TTimer::SetInterval(uint32_t milliseconds) {
  if (milliseconds == FInterval) return;
  FInterval = milliseconds;
  // Update starts nothing while an ID is held, so the ID must be cleared for the new interval to
  // take effect.
  if (FTimerID != 0) {
    MainLoop().StopTimer(FTimerID);
    FTimerID = 0;
  }
  Update();
}

void TTimer::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  Update();
}

void TTimer::Update() {
  const bool run = FEnabled && FInterval > 0;
  if (run && FTimerID == 0) {
    FTimerID = MainLoop().StartTimer(std::chrono::milliseconds(FInterval), [this] { Tick(); });
  } else if (!run && FTimerID != 0) {
    MainLoop().StopTimer(FTimerID);
    FTimerID = 0;
  }
}

void TTimer::Tick() {
  if (FOneShot) SetEnabled(false);
  if (OnTimer) OnTimer();
}
