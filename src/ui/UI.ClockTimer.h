#pragma once
// An interval timer on the UI clock: while enabled it calls OnTimer once for
// every whole Interval of UI-clock time since it was enabled, so a test that
// moves the manual clock sees every tick at its exact time. Driven by the
// animation timer. Main thread only.

#include <functional>

#include "UI.AniTimer.h"

class TClockTimer final : public IAniTickable {
 public:
  TClockTimer() = default;
  ~TClockTimer() override;
  TClockTimer(const TClockTimer&) = delete;
  TClockTimer& operator=(const TClockTimer&) = delete;

  // Seconds between ticks; above 0.
  double Interval = 1;
  std::function<void()> OnTimer;

  bool Enabled() const { return FEnabled; }
  // Enabling starts counting from now; disabling drops the ticks not yet due.
  void SetEnabled(bool value);
  // UI-clock seconds since the timer was last enabled.
  double Elapsed() const;

  void AniTick() override;

 private:
  bool FEnabled = false;
  double FStart = 0;
  long long FTicks = 0;
};
