#pragma once
// Our own main-loop backend: a queue of posted calls and a table of timers, run by
// the thread that created the loop. Tests and runs without a screen use it.
// Exceptions escaping a call or a timer go to HandleApplicationException.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "Lib.MainLoop.h"

class TPlainMainLoop final : public IMainLoop {
 public:
  // The creating thread becomes the main thread; the loop installs itself as the
  // process's main loop and removes itself when destroyed.
  TPlainMainLoop();
  ~TPlainMainLoop() override;
  TPlainMainLoop(const TPlainMainLoop&) = delete;
  TPlainMainLoop& operator=(const TPlainMainLoop&) = delete;

  void Post(TThreadProcedure proc) override;
  bool IsMainThread() const override { return std::this_thread::get_id() == FMainThread; }
  uint64_t StartTimer(std::chrono::milliseconds interval, TThreadProcedure tick) override;
  void StopTimer(uint64_t id) override;

  // Runs posted calls and due timers until Terminate.
  void Run();
  // Ends Run (or RunUntil) after the call being run; safe from any thread.
  void Terminate();
  // Runs the loop until `done` holds (checked after every call and timer) or
  // `timeout` has passed; returns whether `done` held.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  // Runs what is posted and due now, without waiting.
  void ProcessMessages();

 private:
  using TClock = std::chrono::steady_clock;
  struct TTimerEntry {
    TClock::time_point Due;
    std::chrono::milliseconds Interval;
    TThreadProcedure Tick;
  };

  // Waits until a call is posted, a timer is due, Terminate, or `until`; then runs
  // what is ready. Returns false once terminated.
  bool RunOnce(TClock::time_point until);
  void RunDueTimers();

  const std::thread::id FMainThread;
  std::mutex FMutex;
  std::condition_variable FWake;
  std::deque<TThreadProcedure> FQueue;
  bool FTerminated = false;
  std::map<uint64_t, TTimerEntry> FTimers;  // main thread only
  uint64_t FNextTimerID = 1;
};
