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

void TBlockchain::AppendInCommit(const std::string& name, const std::function<void()>& append) {
  if (!FJournal) {
    append();
    return;
  }
  CommitStep(
      [&] {
        FJournal->ProtectFile(name);
        append();
      },
      false);
}

void TBlockchain::CommitStep(const std::function<void()>& write, bool complete) {
  // A closed database has no chains to write.
  if (!FJournal) return;
  try {
    // A commit whose undo failed before is undone before another one starts.
    if (FJournal->UndoPending()) UndoPendingCommit();
    write();
    if (complete) FJournal->Commit();
  } catch (...) {
    // A failure before the commit recorded anything wrote nothing, and leaves the
    // caches (and their transactions) as they were.
    bool undone = true;
    try {
      undone = FJournal->Rollback(FChains);
    } catch (const Exception&) {
      // The journal stays, and the next commit or Open undoes it; the first
      // failure is the one to report.
    }
    if (undone) DropCaches();
    throw;
  }
}

void TBlockchain::UndoPendingCommit() {
  bool cached = false;
  for (const auto& chain : FChains) cached = cached || chain->PendingUpdates();
  FJournal->Rollback(FChains);
  // Updates cached since the failure build on blocks that the undo took away.
  if (cached) {
    DropCaches();
    RaiseError("cached updates dropped: an earlier commit was undone");
  }
}

void TBlockchain::DropCaches() {
  // Switching a cache off and on again empties it and bases it on the file's count.
  for (const auto& chain : FChains) {
    if (!chain->CachedUpdates()) continue;
    chain->SetCachedUpdates(false);
    chain->SetCachedUpdates(true);
  }
  // The open transaction went with the caches.
  FTransaction.Joined.clear();
  FTransaction.Depth = 0;
}
