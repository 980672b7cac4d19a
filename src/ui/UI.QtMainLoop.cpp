#include "UI.QtMainLoop.h"

#include <QThread>

#include "Lib.Assert.h"
#include "UI.Application.h"

TQtMainLoop::TQtMainLoop() : FContext(std::make_unique<QObject>()) { SetMainLoop(this); }

TQtMainLoop::~TQtMainLoop() {
  SetMainLoop(nullptr);
  // The timers are children of the context and go with it.
  FTimers.clear();
}

void TQtMainLoop::Post(TThreadProcedure proc) {
  // Queued calls to one receiver run in the order they were posted.
  QMetaObject::invokeMethod(
      FContext.get(), [proc = std::move(proc)] { GuardedCall(proc); }, Qt::QueuedConnection);
}

bool TQtMainLoop::IsMainThread() const { return QThread::currentThread() == FContext->thread(); }

uint64_t TQtMainLoop::StartTimer(std::chrono::milliseconds interval, TThreadProcedure tick) {
  Assert(IsMainThread(), "timers are started on the main thread");
  const uint64_t id = FNextTimerID++;
  auto* timer = new QTimer(FContext.get());
  timer->setInterval(interval);
  QObject::connect(timer, &QTimer::timeout, timer, [tick = std::move(tick)] { GuardedCall(tick); });
  FTimers[id] = timer;
  timer->start();
  return id;
}

void TQtMainLoop::StopTimer(uint64_t id) {
  auto it = FTimers.find(id);
  if (it == FTimers.end()) return;
  QTimer* timer = it->second;
  FTimers.erase(it);
  // The timer may be the one whose tick is running: it stops now and is freed
  // once that tick has returned.
  timer->stop();
  timer->disconnect();
  timer->deleteLater();
}
