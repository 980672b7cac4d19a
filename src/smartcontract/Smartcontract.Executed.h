#pragma once
// The signed requests a node processed (executed, or refused by their
// contract) while their time is inside the acceptance window, by digest, so
// that a request sent twice (by a client that sends again, a relaying node or
// anyone on the path) runs once and a refusal stays final. They are kept
// in a file of the chain data folder, one record of the digest and the
// request's time each, so that a restart remembers them; a record whose time
// left the window is dropped, since such a request is refused for its time.
//
// A digest is first pending, while the batch that processed its request may
// still be undone. Its record is written in the batch's commit, just before
// its chains, and cut off again when that commit fails or a crash cuts it
// short, so that the file holds a request exactly when a committed batch
// processed it.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "Blockchain.Types.h"
#include "Lib.FileIO.h"
#include "Lib.Stream.h"

// The file's name in the chain data folder.
extern const char* const kExecutedRequestsName;

class TExecutedRequests {
 public:
  // `io` must outlive the object.
  explicit TExecutedRequests(TFileIO& io = TFileIO::Default()) : FIO(io) {}
  TExecutedRequests(const TExecutedRequests&) = delete;
  TExecutedRequests& operator=(const TExecutedRequests&) = delete;

  // Reads `fileName` unless it is the file in use (a missing file holds
  // nothing); pending digests are dropped. A cut last record is ignored and the
  // file rewritten without it and without the records outside the window.
  // Raises EInOutError when the file cannot be read or written, EReadError when
  // it is larger than any window could fill.
  void Use(const std::string& fileName, TUnixTime now);
  // The key of a request: the digest of the signed request's bytes.
  static std::string DigestOf(const TBytes& request);
  // Whether the request of `digest` was processed or is pending.
  bool Contains(const std::string& digest) const;
  void AddPending(const std::string& digest, TUnixTime timeEvent);
  // Appends the records of the pending digests to the file (nothing when there
  // are none or no file is in use). Raises EInOutError when they cannot be
  // written, the file then cut back to what it held.
  void WritePending();
  // Cuts the records WritePending appended off the file again and drops the
  // pending digests. Raises EInOutError when the file cannot be cut.
  void UndoWritten();
  // Keeps the pending digests, writing their records first unless WritePending
  // did; forgets the records outside the window, rewriting the file once they
  // outnumber the rest.
  void KeepPending(TUnixTime now);
  void DropPending() {
    FPending.clear();
    FWrittenFrom = -1;
  }

 private:
  using TRecords = std::unordered_map<std::string, int64_t>;
  void Keep(const std::string& digest, int64_t timeEvent);
  void ByTimeAdd(int64_t timeEvent, const std::string* digest);
  void Rewrite();
  void MarkSeen(const std::string& digest);
  bool MaybeSeen(const std::string& digest) const;

  TFileIO& FIO;
  std::string FFileName;
  TRecords FKept;
  // The kept digests by time, so that those leaving the window are found
  // without walking them all (keys of an unordered map stay where they are).
  std::multimap<int64_t, const std::string*> FByTime;
  TRecords FPending;
  // A bit for every digest held, kept or pending, set until the file is read
  // or rewritten: most requests are new, and are told so by one bit instead of
  // by the maps, whose entries are spread over far more memory. Empty until a
  // digest is held.
  std::vector<uint64_t> FSeen;
  // Records in the file whose time has left the window.
  size_t FExpired = 0;
  // The file's size before WritePending appended the pending records; -1 while
  // they are not written.
  int64_t FWrittenFrom = -1;
};
