#pragma once
// The time-outs of the HTTP connections: one table of (connection, code, due
// tick) watched by one thread that sleeps until the nearest deadline, is woken
// when a change brings a deadline before the one it sleeps to, and hands every
// check that finds a timer due to the main thread.
// The table is shared by the receive threads and the main thread, so every access
// holds the table's lock; the time-out calls themselves run outside it.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

class THTTPServerClient;

// The platform's 32-bit millisecond tick; it wraps after about 49.7 days.
using TTickFunction = std::function<uint32_t()>;
uint32_t SystemTick();

class TTimers {
 public:
  enum : int32_t { kKeepAliveTimer = 1, kReadTimer = 2, kWriteTimer = 3, kStreamTimer = 4 };
  struct TTimer {
    THTTPServerClient* Client;
    int32_t Code;
    uint32_t StartTime;  // the tick at which the timer fires
  };
  explicit TTimers(TTickFunction tick = SystemTick);
  ~TTimers();
  TTimers(const TTimers&) = delete;
  TTimers& operator=(const TTimers&) = delete;

  // Ms = 0 deletes the timer of (client, code); otherwise (re)sets it to now + ms.
  void SetTimer(THTTPServerClient* client, int32_t code, uint32_t ms);
  void RemoveClient(THTTPServerClient* client);
  // Main thread: closes the connection of every timer whose tick has come;
  // a write or stream time-out closes it at once, dropping the replies not yet
  // written.
  void CheckTimers();
  // How long the thread waits next; UINT32_MAX without timers.
  uint32_t Interval() const;
  // The table's tick now.
  uint32_t Now() const { return FTick(); }

 private:
  void Wake();  // holds FMutex
  // The signed distance from now to the nearest deadline; false without timers.
  bool NearestDeadline(int32_t& distance) const;  // holds FMutex
  void Execute();

  TTickFunction FTick;
  mutable std::mutex FMutex;
  std::condition_variable FEvent;
  bool FChanged = false;
  bool FTerminated = false;
  bool FSleeping = false;  // the thread waits for FSleepUntil
  uint32_t FSleepUntil = 0;
  // Keyed by (connection, code): a request changes its connection's timers
  // without a walk over every connection's.
  struct TKeyHash {
    size_t operator()(const std::pair<THTTPServerClient*, int32_t>& key) const {
      return std::hash<THTTPServerClient*>()(key.first) ^ static_cast<size_t>(key.second);
    }
  };
  std::unordered_map<std::pair<THTTPServerClient*, int32_t>, uint32_t, TKeyHash> FTimers;  // → due tick
  // Lets a check queued to the main thread know the table is gone.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  std::thread FThread;
};

// The process's timer table, created on first use.
TTimers& Timers();
