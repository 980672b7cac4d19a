#include "Lib.MillisecondClock.h"

#include <gtest/gtest.h>

using namespace std::chrono;

// Every read falls in the millisecond of the system clock's time at the call,
// which lies between the system clock's reads around it, however quickly reads
// follow each other: while the counter's rate is measured, and once reads are
// told by it (where the kernel keeps time by the counter).
TEST(MillisecondClock, ReadsKeepTheSystemClocksMillisecond) {
  TMillisecondClock clock;
  // Long enough for the rate's two measurements and many reads told by it.
  const auto end = steady_clock::now() + milliseconds(400);
  uint64_t counted = 0;
  while (steady_clock::now() < end) {
    const system_clock::time_point before = system_clock::now();
    const system_clock::time_point read = clock.Now();
    const system_clock::time_point after = system_clock::now();
    ASSERT_GE(floor<milliseconds>(read.time_since_epoch()).count(),
              floor<milliseconds>(before.time_since_epoch()).count());
    ASSERT_LE(read.time_since_epoch().count(), after.time_since_epoch().count());
    counted += clock.Counting();
  }
  RecordProperty("ReadsWithTheCounterInUse", std::to_string(counted));
}
