#include "Web.Timers.h"

#include <algorithm>
#include <chrono>

#include "Lib.ExceptionHook.h"
#include "Lib.MainLoop.h"
#include "Web.HTTPServer.h"
#include "WebApi.Types.h"

namespace {

// Ticks compared by their signed distance, so that a deadline just past the wrap
// of the 32-bit counter is still in the future.
int32_t TicksUntil(uint32_t due, uint32_t now) { return static_cast<int32_t>(due - now); }

void DoClientTimeout(THTTPServerClient& client, int32_t code) {
  const char* what = code == TTimers::kKeepAliveTimer ? " keepalive-timeout"
                     : code == TTimers::kReadTimer    ? " read-timeout"
                     : code == TTimers::kWriteTimer   ? " write-timeout"
                     : code == TTimers::kStreamTimer  ? " stream-rate-timeout"
                                                      : " timeout";
  client.NoteOpen();
  ApiLog(client.ToString() + what);
  // A closing connection still writes its output, within the write time-out;
  // past that, what is queued would wait for a peer that does not read.
  if (code == TTimers::kWriteTimer || code == TTimers::kStreamTimer)
    client.Abort();
  else
    client.Close();
}

}  // namespace

uint32_t SystemTick() {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

TTimers::TTimers(TTickFunction tick) : FTick(std::move(tick)), FThread([this] { Execute(); }) {}

TTimers::~TTimers() {
  *FAlive = false;
  {
    std::lock_guard lock(FMutex);
    FTerminated = true;
  }
  FEvent.notify_all();
  FThread.join();
}

void TTimers::SetTimer(THTTPServerClient* client, int32_t code, uint32_t ms) {
  std::lock_guard lock(FMutex);
  if (ms == 0) {
    // An earlier wake finds nothing due and sleeps on: no wake needed.
    FTimers.erase({client, code});
    return;
  }
  const uint32_t due = FTick() + ms;
  FTimers[{client, code}] = due;
  // Likewise a deadline moved later; only one before the thread's wake-up wakes it.
  if (!FSleeping || TicksUntil(due, FSleepUntil) < 0) Wake();
}

void TTimers::RemoveClient(THTTPServerClient* client) {
  std::lock_guard lock(FMutex);
  std::erase_if(FTimers, [&](const auto& timer) { return timer.first.first == client; });
}

void TTimers::Wake() {
  FChanged = true;
  FEvent.notify_all();
}

bool TTimers::NearestDeadline(int32_t& distance) const {
  const uint32_t now = FTick();
  bool found = false;
  for (const auto& [key, due] : FTimers) {
    const int32_t d = TicksUntil(due, now);
    if (!found || d < distance) distance = d;
    found = true;
  }
  return found;
}

uint32_t TTimers::Interval() const {
  std::lock_guard lock(FMutex);
  int32_t distance = 0;
  return NearestDeadline(distance) ? static_cast<uint32_t>(std::max(0, distance)) : UINT32_MAX;
}

void TTimers::CheckTimers() {
  std::vector<TTimer> due;
  {
    std::lock_guard lock(FMutex);
    const uint32_t now = FTick();
    std::erase_if(FTimers, [&](const auto& timer) {
      if (TicksUntil(timer.second, now) > 0) return false;
      due.push_back({timer.first.first, timer.first.second, timer.second});
      return true;
    });
  }
  // A time-out closes its connection, which may remove further timers: outside the lock.
  for (const TTimer& timer : due) DoClientTimeout(*timer.Client, timer.Code);
  std::lock_guard lock(FMutex);
  Wake();
}

void TTimers::Execute() {
  std::unique_lock lock(FMutex);
  while (!FTerminated) {
    FChanged = false;
    int32_t distance = 0;
    if (!NearestDeadline(distance)) {
      FSleeping = false;
      FEvent.wait(lock, [this] { return FChanged || FTerminated; });
      continue;
    }
    if (distance > 0) {
      FSleeping = true;
      FSleepUntil = FTick() + static_cast<uint32_t>(distance);
      FEvent.wait_for(lock, std::chrono::milliseconds(distance), [this] { return FChanged || FTerminated; });
      FSleeping = false;
      continue;
    }
    // A timer is due: the check runs on the main thread; this thread waits for it,
    // or for the end.
    auto done = std::make_shared<bool>(false);
    lock.unlock();
    try {
      MainLoop().Post([this, alive = FAlive, done] {
        if (!*alive) return;  // the table went away on the main thread before this ran
        CheckTimers();
        {
          std::lock_guard doneLock(FMutex);
          *done = true;
        }
        FEvent.notify_all();
      });
    } catch (...) {
      HandleApplicationException();
    }
    lock.lock();
    // Without a main loop nothing runs the check: wait for a change instead of spinning.
    FEvent.wait(lock, [&] { return *done || FTerminated || FChanged; });
  }
}

TTimers& Timers() {
  static TTimers timers;
  return timers;
}
