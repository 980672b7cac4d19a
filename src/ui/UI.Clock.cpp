#include "UI.Clock.h"

#include <chrono>

namespace {

IUIClock* GClock = nullptr;

}  // namespace

void SetUIClock(IUIClock* clock) { GClock = clock; }

double UIClockNow() {
  if (GClock != nullptr) return GClock->Now();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

uint64_t UITickCount() { return static_cast<uint64_t>(UIClockNow() * 1000.0); }
