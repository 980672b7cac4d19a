/*
 * Runs posted calls and timer ticks on the thread that calls Run, RunUntil or ProcessMessages, all
 * three through RunOnce. Post and Terminate change state under FMutex and then wake the loop; the
 * timer table is used without the lock, so timers belong to the loop's thread alone.
 */
#include "Lib.PlainMainLoop.h"

#include <vector>

#include "Lib.ExceptionHook.h"

namespace {

void RunGuardedCall(const TThreadProcedure& proc) {
  try {
    proc();
  } catch (...) {
    HandleApplicationException();
  }
}

}  // namespace

TPlainMainLoop::TPlainMainLoop() : FMainThread(std::this_thread::get_id()) { SetMainLoop(this); }

TPlainMainLoop::~TPlainMainLoop() {
  if (::IsMainThread()) SetMainLoop(nullptr);
}

void TPlainMainLoop::Post(TThreadProcedure proc) {
  {
    std::lock_guard lock(FMutex);
    FQueue.push_back(std::move(proc));
  }
  FWake.notify_one();
}

uint64_t TPlainMainLoop::StartTimer(std::chrono::milliseconds interval, TThreadProcedure tick) {
  const uint64_t id = FNextTimerID++;
  FTimers[id] = {TClock::now() + interval, interval, std::move(tick)};
  return id;
}

void TPlainMainLoop::StopTimer(uint64_t id) { FTimers.erase(id); }

void TPlainMainLoop::Run() {
  {
    std::lock_guard lock(FMutex);
    FTerminated = false;
  }
  while (RunOnce(TClock::time_point::max())) {
  }
}

void TPlainMainLoop::Terminate() {
  {
    std::lock_guard lock(FMutex);
    FTerminated = true;
  }
  FWake.notify_one();
}

bool TPlainMainLoop::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const TClock::time_point until = TClock::now() + timeout;
  {
    std::lock_guard lock(FMutex);
    FTerminated = false;
  }
  while (!done()) {
    if (TClock::now() >= until || !RunOnce(until)) return done();
  }
  return true;
}

void TPlainMainLoop::ProcessMessages() { RunOnce(TClock::now()); }

bool TPlainMainLoop::RunOnce(TClock::time_point until) {
  std::deque<TThreadProcedure> calls;
  {
    std::unique_lock lock(FMutex);
    TClock::time_point wakeAt = until;
    for (const auto& [id, timer] : FTimers) wakeAt = std::min(wakeAt, timer.Due);
    const auto ready = [&] { return FTerminated || !FQueue.empty(); };
    if (wakeAt == TClock::time_point::max())
      FWake.wait(lock, ready);
    else
      FWake.wait_until(lock, wakeAt, ready);
    if (FTerminated) return false;
    // Swapping the queue out lets the calls run without FMutex, so a call may itself Post; what it
    // posts waits for the next pass.
    calls.swap(FQueue);
  }
  for (const TThreadProcedure& call : calls) RunGuardedCall(call);
  RunDueTimers();
  return true;
}

void TPlainMainLoop::RunDueTimers() {
  const TClock::time_point now = TClock::now();
  std::vector<uint64_t> due;
  for (const auto& [id, timer] : FTimers)
    if (timer.Due <= now) due.push_back(id);
  // A tick may stop or start timers, so each one is looked up again before it runs.
  for (uint64_t id : due) {
    const auto found = FTimers.find(id);
    if (found == FTimers.end()) continue;
    // Counted from now, not from the old due time, so missed ticks are not made up: with a 100 ms
    // interval, due at 1000 and run at 1250, one tick runs and the next is due at 1350.
    found->second.Due = now + found->second.Interval;
    // A copy, because the tick may stop its own timer and so destroy the stored function while it
    // runs.
    const TThreadProcedure tick = found->second.Tick;
    RunGuardedCall(tick);
  }
}
