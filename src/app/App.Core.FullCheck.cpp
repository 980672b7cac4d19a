// The background check of a large chain database, run by the core's timer.

#include <mutex>

#include "App.Core.h"
#include "Blockchain.Core.h"
#include "Lib.Log.h"

void TAppCore::FullCheckTick() {
  if (!FBlockchain->FullCheckPending()) {
    FFullCheckTimer.SetEnabled(false);
    return;
  }
  if (SteadyNow() - FLastInput < std::chrono::milliseconds(kUserQuietMs)) return;
  // An import on its own thread holds the chains: the check waits for it
  // rather than the main thread.
  std::unique_lock lock(FBlockchain->Monitor(), std::try_to_lock);
  if (!lock.owns_lock()) return;
  try {
    FBlockchain->FullCheckStep(kFullCheckStepBytes);
  } catch (const EChainDamaged& e) {
    lock.unlock();
    FFullCheckTimer.SetEnabled(false);
    // Nothing may work on the refused chains; the way out switches again.
    FNetworkSwitched = false;
    HandleException(e);
  }
}
