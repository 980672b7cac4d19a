#pragma once
// A stopwatch that adds up the time between each Start and the next Stop.

#include <chrono>

class TStopwatch {
 public:
  using TClock = std::chrono::steady_clock;

  void Start() {
    if (!FRunning) FStarted = TClock::now();
    FRunning = true;
  }
  void Stop() {
    if (FRunning) FElapsed += TClock::now() - FStarted;
    FRunning = false;
  }
  // Zero and not running.
  void Reset() {
    FElapsed = {};
    FRunning = false;
  }
  bool Running() const { return FRunning; }
  std::chrono::milliseconds Elapsed() const {
    auto elapsed = FElapsed + (FRunning ? TClock::now() - FStarted : TClock::duration{});
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed);
  }

 private:
  bool FRunning = false;
  TClock::time_point FStarted;
  TClock::duration FElapsed{};
};
