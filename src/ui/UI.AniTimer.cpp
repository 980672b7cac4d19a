#include "UI.AniTimer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "UI.Application.h"

namespace {

std::vector<IAniTickable*>& Items() {
  static std::vector<IAniTickable*> items;
  return items;
}

// Parented to the application object, so it dies with it.
QPointer<QTimer>& Timer() {
  static QPointer<QTimer> timer;
  return timer;
}

void UpdateTimer() {
  auto* app = QCoreApplication::instance();
  if (app == nullptr) return;
  auto& timer = Timer();
  if (timer.isNull()) {
    timer = new QTimer(app);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(kAniTimerIntervalMs);
    QObject::connect(timer.data(), &QTimer::timeout, [] { GuardedCall(ProcessAniTicks); });
  }
  if (Items().empty()) {
    timer->stop();
  } else if (!timer->isActive()) {
    timer->start();
  }
}

}  // namespace

void AddAniTick(IAniTickable* item) {
  if (!HasAniTick(item)) Items().push_back(item);
  UpdateTimer();
}

void RemoveAniTick(IAniTickable* item) {
  auto& items = Items();
  items.erase(std::remove(items.begin(), items.end(), item), items.end());
  UpdateTimer();
}

bool HasAniTick(const IAniTickable* item) {
  const auto& items = Items();
  return std::find(items.begin(), items.end(), item) != items.end();
}

void ProcessAniTicks() {
  // A tick may start, stop or free other animations: each is checked again
  // before it runs.
  const std::vector<IAniTickable*> snapshot = Items();
  for (IAniTickable* item : snapshot) {
    if (HasAniTick(item)) item->AniTick();
  }
}
