#pragma once
// What keeps a signed web command from being run twice: a digest of the
// signature of every accepted command and the outside payment numbers that
// treasury mints used, all kept for good. The store is one file of fixed-size
// records in the network's folder, one record appended and flushed per use, so
// that accepting a command costs the same however many came before; a crash
// can only tear the last record, which the next opening drops.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Lib.FileIO.h"
#include "Lib.Stream.h"

constexpr char kReplayFileName[] = "webapi-used.dat";
// The whole-file text store of earlier versions ("S <time> <sha-256 hex>" and
// "P <payment>" lines): taken over by the first opening, then removed.
constexpr char kOldReplayFileName[] = "webapi-used.txt";

// The first 128 bits of the SHA-256 of a signature: what the store keeps of it.
struct TSignDigest {
  uint64_t High = 0, Low = 0;
  bool operator==(const TSignDigest&) const = default;
};

// A set of digests in one open-addressed table, 16 bytes a slot at a load of at
// most three quarters, so that tens of millions fit in memory.
class TDigestSet {
 public:
  // False when `digest` was there already.
  bool Insert(const TSignDigest& digest);
  bool Contains(const TSignDigest& digest) const;
  size_t Size() const { return FSize + (FHasZero ? 1 : 0); }
  void Clear();

 private:
  size_t Slot(const TSignDigest& digest) const;
  void Grow();

  std::vector<TSignDigest> FSlots;  // the all-zero digest marks a free slot
  size_t FSize = 0;
  bool FHasZero = false;
};

class TReplayStore {
 public:
  // `io` is borrowed and must outlive the store.
  explicit TReplayStore(TFileIO& io = TFileIO::Default()) : FIO(io) {}
  ~TReplayStore();
  TReplayStore(const TReplayStore&) = delete;
  TReplayStore& operator=(const TReplayStore&) = delete;

  // Loads the store of `folder`, creating it when missing and taking over an
  // old text store; none is opened for an empty `folder`. Raises the file's
  // error, or EReadError "invalid used commands file" for a file not written
  // here; no store is open then, and every use raises "signed commands
  // unavailable: " and that reason.
  void Open(const std::string& folder);
  void Close();
  // Records `sign` as accepted; raises "sign already used" when it is kept
  // already, "signed commands unavailable" when no store is open. The record is
  // on disk before this returns.
  void UseSign(const TBytes& sign);
  // Raises "payment already used" when a mint used `payment`, "signed commands
  // unavailable" when no store is open.
  void CheckPayment(int64_t payment) const;
  void UsePayment(int64_t payment);
  size_t SignCount() const { return FSigns.Size(); }

  static TSignDigest DigestOf(const TBytes& sign);

 private:
  void Load();
  void TakeOver(const std::string& oldFileName);
  // Writes one record after the last whole one; flushed unless `flush` is off.
  void Append(uint8_t kind, const TSignDigest& value, bool flush = true);
  void Flush();
  void RequireOpen() const;

  TFileIO& FIO;
  std::string FReason;  // why the last opening failed
  std::string FFileName;
  int FFile = -1;
  int64_t FSize = 0;  // bytes of whole records in the file
  TDigestSet FSigns;
  std::set<int64_t> FPayments;
};
