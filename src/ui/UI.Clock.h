#pragma once
// The one clock of the screens: animations, inertial scrolling and the tick
// count read it, so that a test can move time by hand and see every frame.

#include <cstdint>

class IUIClock {
 public:
  virtual ~IUIClock() = default;
  // Seconds on a monotonic scale; only differences mean anything.
  virtual double Now() const = 0;
};

// Installs `clock` for the process; nullptr restores the steady clock. The
// clock must outlive its installation.
void SetUIClock(IUIClock* clock);
double UIClockNow();
// Milliseconds on the same clock.
uint64_t UITickCount();

// A clock that moves only when told: the tests' clock.
class TManualUIClock final : public IUIClock {
 public:
  double Now() const override { return FNow; }
  void Advance(double seconds) { FNow += seconds; }

 private:
  double FNow = 1000.0;
};
