#pragma once
// The bridge's signing queue: workers sign pushed requests with the one key the
// queue was made with and hand each back to the main thread, where the
// completion handler sends it. A push never waits: when the queue gets near its
// capacity it grows by a fifth and the push says so.
//
// A worker that fails to sign (an empty signature included: nothing leaves
// unsigned) or whose hand-over fails logs the request as dropped and goes on.
// Destruction drops what waits, abandons hand-overs not yet run and joins every
// worker; it never waits for the main thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Lib.Types.h"
#include "Transaction.Request.h"

inline constexpr int32_t kQueueSignInitialSize = 100;
// The most requests that may wait: a bound of ours, whatever a server orders.
inline constexpr int32_t kQueueSignMaxWaiting = 100000;

class TQueueSign {
 public:
  using TEndWork = std::function<void(const TRequestSign&)>;

  // Starts `countThreadSign` workers (none when it is 0 or less). The process's
  // main loop must be installed for the hand-overs.
  TQueueSign(int32_t countThreadSign, TBytes privateKey, TEndWork endWork);
  ~TQueueSign();
  TQueueSign(const TQueueSign&) = delete;
  TQueueSign& operator=(const TQueueSign&) = delete;

  // Queues `request`; false when the capacity had to grow first. Main thread.
  bool PushRequestSign(TRequestSign request);
  // The requests waiting.
  int32_t Length() const;
  // Whether kQueueSignMaxWaiting requests wait; the caller pushes no more then.
  bool Full() const { return Length() >= kQueueSignMaxWaiting; }
  int32_t MaxSize() const { return FMaxSize; }
  int32_t CountThreadSign() const { return FCountThreadSign; }

 private:
  struct TShared;
  void Work();

  std::shared_ptr<TShared> FShared;
  int32_t FCountThreadSign;
  int32_t FMaxSize = kQueueSignInitialSize;
  std::vector<std::thread> FWorkers;
};
