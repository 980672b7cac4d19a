#include "Lib.MillisecondClock.h"

#include <cmath>
#include <fstream>
#include <string>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

using TSystemClock = std::chrono::system_clock;

namespace {

// How often the counter's rate is measured again, while reads come.
constexpr auto kMeasureEvery = std::chrono::milliseconds(100);
// How far two measurements of the rate may differ and still agree.
constexpr double kAgreement = 1e-3;
// The share of a millisecond's rest that a read holds for, less a margin: the
// rest allows for the counter's rate changing between measurements and the
// system clock's slew, the margin for a count taken a little early (the
// processor may read the counter ahead of the instructions before it).
constexpr double kHoldShare = 0.9;
constexpr auto kHoldMargin = std::chrono::microseconds(1);

bool KernelKeepsTimeByCounter() {
#if defined(__x86_64__)
  std::ifstream source("/sys/devices/system/clocksource/clocksource0/current_clocksource");
  std::string name;
  return std::getline(source, name) && name == "tsc";
#else
  return false;
#endif
}

uint64_t Count() {
#if defined(__x86_64__)
  return __rdtsc();
#else
  return 0;
#endif
}

}  // namespace

TMillisecondClock::TMillisecondClock() : FCounter(KernelKeepsTimeByCounter()) {}

TSystemClock::time_point TMillisecondClock::Now() {
  if (!FCounter) return TSystemClock::now();
  // Taken before the clock, so that the ticks counted from it are never fewer
  // than those since the clock was read. A count below the last one (another
  // processor's a moment behind) wraps round and proves nothing.
  const uint64_t count = Count();
  if (count - FLastCount < FHoldTicks) return FLast;
  const TSystemClock::time_point now = TSystemClock::now();
  if (now - FMeasuredSystem >= kMeasureEvery || now < FMeasuredSystem) Calibrate(count, now);
  FLast = now;
  FLastCount = count;
  const auto sinceEpoch = now.time_since_epoch();
  const auto rest =
      std::chrono::floor<std::chrono::milliseconds>(sinceEpoch) + std::chrono::milliseconds(1) - sinceEpoch;
  FHoldTicks = uint64_t(double(std::chrono::duration_cast<std::chrono::nanoseconds>(rest).count()) *
                        FTicksPerNs * kHoldShare);
  return now;
}

void TMillisecondClock::Calibrate(uint64_t count, TSystemClock::time_point now) {
  // Measured against the steady clock: the system clock may be set meanwhile.
  const auto at = std::chrono::steady_clock::now();
  const double nanoseconds =
      double(std::chrono::duration_cast<std::chrono::nanoseconds>(at - FMeasuredAt).count());
  const double rate = FMeasuredCount != 0 && count > FMeasuredCount && nanoseconds > 0
                          ? double(count - FMeasuredCount) / nanoseconds
                          : 0;
  // Two rates in a row that agree are trusted, the lower of them; a rate that
  // changed takes the counter out of use until two agree again.
  const bool agree =
      rate > 0 && FMeasuredRate > 0 && std::abs(rate - FMeasuredRate) <= kAgreement * FMeasuredRate;
  FTicksPerNs = agree ? std::min(rate, FMeasuredRate) : 0;
  FMeasuredRate = rate;
  FMeasuredCount = count;
  FMeasuredAt = at;
  FMeasuredSystem = now;
}
