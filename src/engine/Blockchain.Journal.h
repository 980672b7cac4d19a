#pragma once
// The commit journal of a chain database: a file beside the chains that holds,
// while a commit runs, what the commit is about to change, so that a commit cut
// short by a failure or a crash is undone as a whole and no chain keeps part of
// it. Before a chain is first written in a commit the journal holds the chain's
// record count; before a record is overwritten in place, the record; before a
// plain file of the folder is first appended to, its size. Undoing puts the
// records back and cuts every chain to its count and every file to its size. The chain files keep
// their format; the journal file lives while the database is open, and after a
// crash until the database is opened again.
//
// The journal guards against failed writes and killed processes: every entry
// is in the file (the system's cache) before the chain write it guards starts.
// It does not flush to the disk, so it does not claim to survive a power loss.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Blockchain.Chain.h"

// The name of the journal file in the data folder.
extern const char* const kCommitJournalName;

class TCommitJournal {
 public:
  // `io` must outlive the journal. `files` names the plain files of the
  // journal's folder that a commit may append to (ProtectFile).
  TCommitJournal(std::string fileName, TFileIO& io = TFileIO::Default(), std::vector<std::string> files = {});
  ~TCommitJournal();
  TCommitJournal(const TCommitJournal&) = delete;
  TCommitJournal& operator=(const TCommitJournal&) = delete;

  // Whether a commit is open.
  bool Active() const { return FActive; }
  // Whether a rollback failed and must be run again before the next commit.
  bool UndoPending() const { return FUndoPending; }

  // Records, before it returns, what ApplyUpdates of `chains` will change: the
  // record count of each chain with pending updates that the open commit has not
  // recorded yet, and every record below that count which ApplyUpdates rewrites
  // in place. Opens a commit when none is open and there is anything to record.
  void Protect(const std::vector<TChain*>& chains);
  // Records, before it returns, the size of the file `name` (one of the
  // constructor's `files`) that the caller is about to append to, unless the
  // open commit recorded it. Opens a commit when none is open.
  void ProtectFile(const std::string& name);
  // Closes the open commit; its writes stay. Nothing when none is open.
  void Commit();
  // Commit, then removes the journal file.
  void Finish();
  // Forgets the open commit without touching the file: a journal awaiting its
  // rollback is then undone by the next database that opens the folder.
  void Abandon();
  // Undoes the open commit, or the one a crashed process left in the file, on
  // `chains` (found by data name); a file found on disk is removed afterwards.
  // An entry cut short ends the journal: nothing after it was written. A journal
  // naming a chain that is not in `chains` or whose record size differs, or a
  // file that is not one of `files`, raises EPanicException (code 2) and is kept. True when there was a
  // commit to undo.
  bool Rollback(const std::vector<std::unique_ptr<TChain>>& chains);

 private:
  void Append(const std::vector<uint8_t>& entries);
  // The path of the file `name`, which must be one of FFiles.
  std::string FolderFile(const std::string& name) const;
  // Cuts the file `name` to `size` bytes when it is longer; a missing file holds nothing.
  void CutFile(const std::string& name, int64_t size);
  std::vector<uint8_t> ReadFile();
  void Forget();

  std::string FFileName;
  TFileIO& FIO;
  std::vector<std::string> FFiles;
  // The journal file, kept open from the first commit on and reused by each.
  std::unique_ptr<TChainFile> FFile;
  uint64_t FCommit = 0;  // the number of the open or last commit
  bool FActive = false;  // a commit is open
  int64_t FSize = 0;     // bytes of the open commit's entries
  bool FUndoPending = false;
  // The chains the open commit has recorded, with their counts.
  std::vector<std::pair<const TChain*, int64_t>> FCounts;
  // The files the open commit has recorded.
  std::vector<std::string> FSizes;
};
