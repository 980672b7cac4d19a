#pragma once
// The main thread's event loop, seen through one seam: a backend posts calls to
// the main thread and runs its timers. Our plain loop (TPlainMainLoop) is the
// backend of tests and of any run without a screen; the screens bring their own.
// Socket and worker threads reach services only through Queue, ForceQueue and
// Synchronize.

#include <chrono>
#include <cstdint>
#include <functional>

using TThreadProcedure = std::function<void()>;

class IMainLoop {
 public:
  virtual ~IMainLoop() = default;
  // Runs `proc` later on the main thread, calls in the order they were posted.
  // Safe from any thread.
  virtual void Post(TThreadProcedure proc) = 0;
  virtual bool IsMainThread() const = 0;
  // Main thread only: calls `tick` on the main thread every `interval` until
  // StopTimer; returns the timer's id. `tick` is never called after StopTimer.
  virtual uint64_t StartTimer(std::chrono::milliseconds interval, TThreadProcedure tick) = 0;
  virtual void StopTimer(uint64_t id) = 0;
};

// Installs the process's main loop; nullptr removes it. Calls posted while none
// is installed are dropped.
void SetMainLoop(IMainLoop* loop);
// The installed loop; raises EAssertionFailed when there is none.
IMainLoop& MainLoop();
// True on the main thread of the installed loop (false while none is installed).
bool IsMainThread();

// On the main thread runs `proc` at once; from any other thread posts it.
void Queue(TThreadProcedure proc);
// Always posts `proc`, also from the main thread, so that it runs after the
// current call has returned.
void ForceQueue(TThreadProcedure proc);
// Runs `proc` on the main thread and waits for it; on the main thread runs it at
// once. An exception of `proc` is raised again in the caller. The main loop must
// be running (or be run by the caller's test) for the wait to end.
void Synchronize(TThreadProcedure proc);
