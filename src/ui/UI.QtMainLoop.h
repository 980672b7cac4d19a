#pragma once
// The main-loop backend of the screens: calls are posted as queued calls of
// Qt's event loop and timers are Qt timers. Exceptions escaping a call or a
// timer are caught by the application object's guard. Create it on the main
// thread after the application object; it installs itself as the process's
// main loop and removes itself when destroyed.

#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

#include "Lib.MainLoop.h"

class TQtMainLoop final : public IMainLoop {
 public:
  TQtMainLoop();
  ~TQtMainLoop() override;
  TQtMainLoop(const TQtMainLoop&) = delete;
  TQtMainLoop& operator=(const TQtMainLoop&) = delete;

  void Post(TThreadProcedure proc) override;
  bool IsMainThread() const override;
  uint64_t StartTimer(std::chrono::milliseconds interval, TThreadProcedure tick) override;
  void StopTimer(uint64_t id) override;

 private:
  // Lives on the main thread; queued calls die with it.
  std::unique_ptr<QObject> FContext;
  std::map<uint64_t, QTimer*> FTimers;
  uint64_t FNextTimerID = 1;
};
