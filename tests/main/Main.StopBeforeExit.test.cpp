// An exit() of the main thread while the stop is armed (as Qt's X11 platform
// calls it when the display goes) runs the stop first, while static objects
// still live, and ends the process with the program's status; disarmed, an
// exit is left as it is.
#include "Main.StopBeforeExit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// A static object that says whether it is still there.
struct TStatic {
  bool Alive = true;
  ~TStatic() {
    Alive = false;
    std::fputs("static gone\n", stderr);
  }
};

TStatic& Static() {
  static TStatic object;
  return object;
}

void ExitWith(bool armed) {
  Static();
  int status = 3;
  auto stop = std::make_unique<TStopBeforeExit>(
      [] { std::fputs(Static().Alive ? "stopped, statics alive\n" : "stopped late\n", stderr); }, status);
  if (!armed) stop.reset();
  status = 4;
  std::exit(1);
}

TEST(StopBeforeExit, AnExitWhileArmedRunsTheStopFirstAndEndsWithTheProgramsStatus) {
  EXPECT_EXIT(ExitWith(true), testing::ExitedWithCode(4), "^stopped, statics alive\n$");
  EXPECT_EXIT(ExitWith(false), testing::ExitedWithCode(1), "^static gone\n$");
}

}  // namespace
