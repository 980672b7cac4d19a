#pragma once
// The display's loss as an orderly stop. Qt's X11 platform ends the process
// with exit(1) from inside the message loop when its connection to the X
// server breaks (a desktop session ends, a remote display drops). exit()
// destroys the calling thread's thread_local objects before it destroys any
// static object or calls any exit handler, so one of the main thread, armed
// while the loop runs, gets there first: it runs the orderly stop with every
// object still alive and ends the process with the program's own status,
// leaving unrun the exit handlers behind it, which would only free memory
// beneath objects the loop still uses. Main thread only, one at a time.

#include <functional>

class TStopBeforeExit {
 public:
  // Until destroyed, an exit() of the main thread runs `stop` and ends the
  // process with the value `status` has then.
  TStopBeforeExit(std::function<void()> stop, const int& status);
  ~TStopBeforeExit();
  TStopBeforeExit(const TStopBeforeExit&) = delete;
  TStopBeforeExit& operator=(const TStopBeforeExit&) = delete;
};
