// The chain database's commits: ApplyUpdates and the imports of ReadFrom and
// Reindex write the chains under the commit journal, so that a commit is kept
// whole or undone whole.

#include "Blockchain.Core.h"
#include "Blockchain.Journal.h"
#include "Lib.Exceptions.h"

void TBlockchain::ApplyUpdates() {
  CommitStep(
      [this] {
        FJournal->Protect(ChainList());
        ForEachChain([](TChain& chain) { chain.ApplyUpdates(); });
      },
      true);
}

void TBlockchain::CommitStep(const std::function<void()>& write, bool complete) {
  // A closed database has no chains to write.
  if (!FJournal) return;
  // A commit whose undo failed before is undone before another one starts.
  if (FJournal->UndoPending()) RollbackCommit();
  try {
    write();
    if (complete) FJournal->Commit();
  } catch (...) {
    try {
      RollbackCommit();
    } catch (const Exception&) {
      // The journal stays, and the next commit or Open undoes it; the first
      // failure is the one to report.
    }
    throw;
  }
}

void TBlockchain::RollbackCommit() {
  if (!FJournal->Rollback(FChains)) return;
  // A cache that the failed commit applied is based on a count the undo changed;
  // the caches of the chains it did not reach are still pending and still right.
  for (const auto& chain : FChains) {
    if (!chain->CachedUpdates() || chain->PendingUpdates()) continue;
    chain->SetCachedUpdates(false);
    chain->SetCachedUpdates(true);
  }
}
