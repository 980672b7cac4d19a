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
//
// The file belongs to its chain: each batch's records end with a marker naming
// the last master entry they cover (its index and hash), and so does the file
// after blocks came from other nodes. Read, the file is checked against the
// chain. Blocks hold the results of requests, never their signed bytes, so
// digests the file lost (a copy put back, a power loss before the file reached
// the disk) cannot be rebuilt; but every block carries its request's time, and
// a request older than the window is refused for its time. A file behind its
// chain, or whose coverage cannot be told (a missing file or a damaged
// marker), therefore holds the node until the newest request that the
// uncovered blocks hold has left the window: until then a repeat could not be
// told from a new request, and nothing is executed. A file of the version
// before, which holds no marker at all, is taken as in step once.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Blockchain.DataTypes.h"
#include "Blockchain.Types.h"
#include "Lib.FileIO.h"
#include "Lib.Stream.h"

// The file's name in the chain data folder.
extern const char* const kExecutedRequestsName;

// The chain a record belongs to, as the record sees it: its master entries.
class TRecordedChain {
 public:
  virtual ~TRecordedChain() = default;
  // The number of master entries, those of the batch being executed included.
  virtual int64_t Count() = 0;
  // The hash and time of master entry `index` (below Count); false when the
  // chain no longer holds the entry (a discarded history).
  virtual bool Entry(int64_t index, TBlockHash& hash, int64_t& timeEvent) = 0;
};

// How a record read compared with its chain.
enum class TRecordCoverage {
  InStep,   // its marker names the chain's last entry
  Behind,   // its marker names an earlier entry of the chain
  Ahead,    // its marker names an entry past the chain's end (the chain was cut back)
  Unknown,  // no marker names an entry of this chain
};

class TExecutedRequests {
 public:
  // `io` must outlive the object.
  explicit TExecutedRequests(TFileIO& io = TFileIO::Default()) : FIO(io) {}
  TExecutedRequests(const TExecutedRequests&) = delete;
  TExecutedRequests& operator=(const TExecutedRequests&) = delete;

  // Reads `fileName` unless it is the file in use (a missing file holds
  // nothing) and checks it against `chain`, which must outlive its use;
  // pending digests are dropped. A cut last record is ignored and the file
  // rewritten without it and without the records outside the window; a file
  // that holds the node gets a marker naming the chain's last entry and the
  // hold (HeldUntil), so that a restart holds as long. Every digest
  // read is kept, also those of a file ahead of its chain: a request that ran
  // is never run again, even when a cut-back chain lost its result. Raises
  // EInOutError when the file cannot be read or written, EReadError when it is
  // larger than any window could fill.
  // True when it read the file.
  bool Use(const std::string& fileName, TUnixTime now, TRecordedChain& chain);
  // What the last read found.
  TRecordCoverage Coverage() const { return FCoverage; }
  // Master entries the file did not cover when read; 0 unless Behind or Unknown.
  int64_t Uncovered() const { return FUncovered; }
  // The time from which the node may execute again: a request the file may
  // lack has left the window by then. In the past when nothing is held.
  TUnixTime HeldUntil() const { return TUnixTime{FHeldUntil}; }
  // Appends a marker naming the chain's last entry unless the last marker
  // names it: blocks that came from other nodes are covered (they are not
  // this node's to remember). Nothing when no file is in use.
  void Cover();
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
  // A marker's content: the master entries covered, the hold, and the first
  // bytes of the hash of the last entry covered.
  struct TMarker {
    int64_t Count = 0;
    int64_t HeldUntil = 0;
    uint64_t LastHash = 0;
    bool operator==(const TMarker&) const = default;
  };
  TMarker ChainMarker();
  void Check(const std::optional<TMarker>& marker, TUnixTime now);
  int64_t NewestUncoveredTime(int64_t from, int64_t count, TUnixTime now);
  void AppendMarker();
  // Appends `bytes` to the file in use (made when missing); returns its size
  // before. A failed write leaves the file as it was.
  int64_t AppendWhole(const TBytes& bytes);
  void Keep(const std::string& digest, int64_t timeEvent);
  void ByTimeAdd(int64_t timeEvent, const std::string* digest);
  void Rewrite();
  void MarkSeen(const std::string& digest);
  bool MaybeSeen(const std::string& digest) const;

  TFileIO& FIO;
  std::string FFileName;
  TRecordedChain* FChain = nullptr;
  TRecordCoverage FCoverage = TRecordCoverage::InStep;
  int64_t FUncovered = 0;
  int64_t FHeldUntil = 0;
  // The last marker in the file, and the one before WritePending appended.
  TMarker FMarker, FMarkerBefore;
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
  // Records in the file whose time has left the window, and markers that a
  // later one replaced.
  size_t FExpired = 0;
  // The file's size before WritePending appended the pending records; -1 while
  // they are not written.
  int64_t FWrittenFrom = -1;
};
