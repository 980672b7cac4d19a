#pragma once
// The monitor of a shared object and the rule that one thread owns the object.
//
// TMonitor is a recursive lock that can tell whether the calling thread holds
// it, so that an object can check its callers instead of trusting a comment.
// TThreadOwnership is the rule: the thread that created the object may use it
// while no other thread holds the monitor; any other thread only while it holds
// the monitor itself. The check is built into debug and sanitizer builds only,
// where a broken rule raises EAssertionFailed at the access; release builds
// compile it away.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZT_SANITIZED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZT_SANITIZED_BUILD 1
#endif

#if !defined(NDEBUG) || defined(ZT_SANITIZED_BUILD)
inline constexpr bool kCheckThreadOwnership = true;
#else
inline constexpr bool kCheckThreadOwnership = false;
#endif

// A recursive lock (lock, try_lock, unlock: std::lock_guard and
// std::unique_lock take it) that knows which thread holds it.
class TMonitor {
 public:
  TMonitor() = default;
  TMonitor(const TMonitor&) = delete;
  TMonitor& operator=(const TMonitor&) = delete;

  void lock();
  bool try_lock();
  // Only the holding thread may call it, once per lock.
  void unlock();

  bool HeldByThisThread() const {
    return FHolder.load(std::memory_order_relaxed) == std::this_thread::get_id();
  }
  // True while a thread other than the caller holds the monitor; only a hint
  // for checks, as the answer may change at once.
  bool HeldByAnotherThread() const;

 private:
  void Entered();

  std::recursive_mutex FMutex;
  std::atomic<std::thread::id> FHolder;
  int FDepth = 0;  // changed only by the holder
};

// The owner of an object shared under `monitor`: the thread that constructs it.
// `objectName` starts the messages of a broken rule; `monitor` must outlive it.
class TThreadOwnership {
 public:
  TThreadOwnership(const TMonitor& monitor, std::string objectName);

  // Raises EAssertionFailed when the calling thread may not use the object now.
  // A compare of thread IDs; nothing in release builds.
  void CheckAccess() const {
    if constexpr (kCheckThreadOwnership) {
      if (!FMonitor.HeldByThisThread() &&
          (FOwner != std::this_thread::get_id() || FMonitor.HeldByAnotherThread()))
        RaiseAccessFault();
    }
  }

 private:
  [[noreturn]] void RaiseAccessFault() const;

  const TMonitor& FMonitor;
  const std::thread::id FOwner;
  const std::string FObjectName;
};
