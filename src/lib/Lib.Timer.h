#pragma once
// A timer of the main thread: while enabled it calls OnTimer every Interval
// milliseconds through the main loop. Enabling an enabled timer does not restart
// it; changing the interval of an enabled timer does. A one-shot timer disables
// itself before it calls OnTimer, so the handler may enable it again.
// Main thread only; the process's main loop must be installed while it is enabled.

#include <cstdint>
#include <functional>

class TTimer {
 public:
  TTimer() = default;
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  std::function<void()> OnTimer;

  uint32_t Interval() const { return FInterval; }
  // An interval of 0 keeps the timer from running while it is enabled.
  void SetInterval(uint32_t milliseconds);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  bool OneShot() const { return FOneShot; }
  void SetOneShot(bool value) { FOneShot = value; }

 private:
  void Update();
  void Tick();

  uint32_t FInterval = 1000;
  bool FEnabled = false;
  bool FOneShot = false;
  uint64_t FTimerID = 0;  // 0 while the loop runs nothing for this timer
};
