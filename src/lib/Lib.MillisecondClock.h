#pragma once
// The system clock for callers that need its time to the millisecond and read
// it often, as the log does for each line. A read within the millisecond of
// the last one returns that one's time, told by the processor's time-stamp
// counter, which costs a fraction of a clock read; any other read is the
// system clock's. The counter is used only on x86-64 where the kernel keeps
// its own time by it (clock source "tsc", which makes it steady and the same on
// every processor), and only once its rate against the steady clock has held
// for two measurements 100 ms apart. A step of the system clock shows from the
// next millisecond on. Not thread-safe: the caller serialises.

#include <chrono>
#include <cstdint>

class TMillisecondClock {
 public:
  TMillisecondClock();

  // A time in the same millisecond as the system clock's now; never later
  // than it.
  std::chrono::system_clock::time_point Now();

  // Whether reads may be told by the counter (the rate is known), for the tests.
  bool Counting() const { return FTicksPerNs > 0; }

 private:
  void Calibrate(uint64_t count, std::chrono::system_clock::time_point now);

  bool FCounter = false;
  // The last read of the system clock, the counter just before it, and the
  // ticks after that count within which the read's millisecond surely holds.
  std::chrono::system_clock::time_point FLast{};
  uint64_t FLastCount = 0, FHoldTicks = 0;
  // The counter and the steady clock at the last measurement of the rate, and
  // the rate once two measurements agreed.
  uint64_t FMeasuredCount = 0;
  std::chrono::steady_clock::time_point FMeasuredAt{};
  std::chrono::system_clock::time_point FMeasuredSystem{};
  double FMeasuredRate = 0, FTicksPerNs = 0;
};
