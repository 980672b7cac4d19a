#include "UI.ClockTimer.h"

#include "UI.Clock.h"

TClockTimer::~TClockTimer() { RemoveAniTick(this); }

void TClockTimer::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  if (!value) return RemoveAniTick(this);
  FStart = UIClockNow();
  FTicks = 0;
  AddAniTick(this);
}

double TClockTimer::Elapsed() const { return UIClockNow() - FStart; }

void TClockTimer::AniTick() {
  // A handler may disable the timer (or enable it anew) between two ticks due.
  while (FEnabled && Interval > 0 && Elapsed() >= (FTicks + 1) * Interval) {
    ++FTicks;
    if (OnTimer) OnTimer();
  }
}
