/*
 * Keeps a holder ID beside a recursive mutex, so a thread can compare that ID with its own. Both
 * ways of locking go through Entered, unlock undoes it, and TThreadOwnership turns a failed
 * comparison into an exception.
 */
#include "Lib.Monitor.h"

#include <utility>

#include "Lib.Exceptions.h"

void TMonitor::lock() {
  FMutex.lock();
  Entered();
}

bool TMonitor::try_lock() {
  if (!FMutex.try_lock()) return false;
  Entered();
  return true;
}

void TMonitor::unlock() {
  // The holder is cleared before the lock goes, so that no other thread can
  // take it and find a stale holder.
  if (--FDepth == 0) FHolder.store(std::thread::id(), std::memory_order_relaxed);
  FMutex.unlock();
}

bool TMonitor::HeldByAnotherThread() const {
  const std::thread::id holder = FHolder.load(std::memory_order_relaxed);
  return holder != std::thread::id() && holder != std::this_thread::get_id();
}

void TMonitor::Entered() {
  // Only the outermost lock records the holder: after two locks and one unlock FDepth is 1 and the
  // holder stays. FDepth needs no atomic, being touched only with FMutex held.
  if (FDepth++ == 0) FHolder.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

TThreadOwnership::TThreadOwnership(const TMonitor& monitor, std::string objectName)
    : FMonitor(monitor), FOwner(std::this_thread::get_id()), FObjectName(std::move(objectName)) {}

void TThreadOwnership::RaiseAccessFault() const {
  if (FOwner == std::this_thread::get_id())
    throw EAssertionFailed(FObjectName +
                           " accessed by its owner thread while another thread holds its monitor");
  throw EAssertionFailed(FObjectName + " accessed from another thread without its monitor");
}
