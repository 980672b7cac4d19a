#include "Main.StopBeforeExit.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "Lib.Assert.h"
#include "Lib.Log.h"

namespace {

// Destroyed as the main thread ends: after main returned (disarmed by then),
// or inside an exit() called on the way.
struct TArmed {
  std::function<void()> Stop;
  const int* Status = nullptr;

  ~TArmed() {
    if (!Stop) return;
    const std::function<void()> stop = std::exchange(Stop, nullptr);
    // No window can tell a failure now.
    try {
      stop();
    } catch (const std::exception& e) {
      WriteLog("main", std::string("the stop before exit failed: ") + e.what());
    } catch (...) {
      WriteLog("main", "the stop before exit failed");
    }
    std::fflush(nullptr);
    _exit(*Status);
  }
};

thread_local TArmed GArmed;

}  // namespace

TStopBeforeExit::TStopBeforeExit(std::function<void()> stop, const int& status) {
  Assert(!GArmed.Stop, "one stop before exit at a time");
  GArmed.Stop = std::move(stop);
  GArmed.Status = &status;
}

TStopBeforeExit::~TStopBeforeExit() {
  GArmed.Stop = nullptr;
  GArmed.Status = nullptr;
}
