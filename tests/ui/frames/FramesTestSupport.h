#pragma once
// What the kit frame tests share: the manual clock moved in 8 ms frames.

#include <gtest/gtest.h>

#include "UI.AniTimer.h"
#include "UI.Clock.h"

class FramesTest : public testing::Test {
 protected:
  void SetUp() override { SetUIClock(&Clock); }
  void TearDown() override { SetUIClock(nullptr); }
  // Moves the clock in frames of 8 ms and runs every tick.
  void Advance(double seconds) {
    const double end = Clock.Now() + seconds;
    while (Clock.Now() + 0.008 < end) {
      Clock.Advance(0.008);
      ProcessAniTicks();
    }
    Clock.Advance(end - Clock.Now());
    ProcessAniTicks();
  }

  TManualUIClock Clock;
};
