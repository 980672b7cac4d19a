#pragma once
// SIGINT and SIGTERM end the program as closing its window does (IUI.Terminate),
// so that the chain database is closed and its folder unlocked. The handler
// only writes a byte to a pipe; the main loop reads it and acts. A second
// signal ends the message loop at once. Needs the application object; one
// instance at a time, on the main thread.

#include <memory>

class QSocketNotifier;

class TTerminationSignals {
 public:
  TTerminationSignals();
  // Restores the default handling of both signals.
  ~TTerminationSignals();
  TTerminationSignals(const TTerminationSignals&) = delete;
  TTerminationSignals& operator=(const TTerminationSignals&) = delete;

 private:
  void Received();

  int FPipe[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> FNotifier;
  int FCount = 0;
};
