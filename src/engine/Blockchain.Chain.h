#pragma once
// The base of every chain. TChain is what the chain database sees of a chain
// without knowing its block type; TBaseChain<T> implements it for one block record
// T over one chain file: the open count, counting, reading and appending blocks,
// ranges, enumeration, the write cache with its transactions, and the block
// stream. TCache<T> holds the cached updates.
//
// No chain has a lock: callers serialise every access to a chain. A chain that
// a chain database holds checks that rule at its entry points in debug and
// sanitizer builds (SetThreadOwnership).

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Blockchain.ChainFile.h"
#include "Blockchain.DataTypes.h"
#include "Lib.Monitor.h"
#include "Lib.Stream.h"
#include "Lib.Types.h"

static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

// The index that ends a chain's block stream.
constexpr int64_t kStreamEndMarker = std::numeric_limits<int64_t>::max();

// Copies a record's whole byte image, padding included: padding is hashed.
template <typename T>
void CopyRecord(T& dest, const T& source) {
  static_assert(std::is_trivially_copyable_v<T>, "records are byte images");
  std::memcpy(static_cast<void*>(&dest), &source, sizeof(T));
}

class TChain;

// The transaction a chain database opens over all its chains. A chain takes its
// part on its first write (one cache mark per level), so that a request pays
// for the chains it writes, not for all of them. Depth 0 is no transaction,
// 1 the transaction, each further level a savepoint. The checks raise the
// messages a chain's own transaction calls raise, in the same order.
struct TSharedTransaction {
  size_t Depth = 0;
  // The chains that joined since the transaction began, in the order they did.
  std::vector<TChain*> Joined;
  // How many of the database's chains are not in cached-update mode.
  int32_t Uncached = 0;

  void CheckCanStart() const;
  void CheckStarted() const;
  void CheckSavepoint() const;
};

class TChain {
 public:
  explicit TChain(const std::string& fileName);
  virtual ~TChain() = default;
  TChain(const TChain&) = delete;
  TChain& operator=(const TChain&) = delete;

  const std::string& ChainFileName() const { return FChainFileName; }
  // The last component of the file name; it prefixes the chain's error messages.
  const std::string& DataName() const { return FDataName; }
  int32_t ID() const { return FID; }
  void SetID(int32_t id) { FID = id; }
  // Whether the chain's blocks travel between nodes in the block stream.
  bool Distributed() const { return FDistributed; }
  // The thread rule that the chain's entry points check from now on; null
  // checks nothing. `ownership` must outlive the chain.
  void SetThreadOwnership(const TThreadOwnership* ownership) { FOwnership = ownership; }
  // The database transaction the chain joins on its first cached write from now
  // on (see TSharedTransaction); `shared` must outlive the chain.
  void ShareTransaction(TSharedTransaction* shared) {
    FShared = shared;
    if (!FCachedUpdates) ++FShared->Uncached;
  }

  bool CachedUpdates() const { return FCachedUpdates; }
  virtual void SetCachedUpdates(bool value) { SetCachedFlag(value); }
  int64_t Count() { return GetCount(); }
  virtual int64_t GetCount() = 0;
  virtual void SetCount(int64_t value) = 0;

  // A hold on the open file (see TBaseChain::OpenDefer), released when the
  // returned holder goes.
  [[nodiscard]] virtual TDefer HoldFile() = 0;

  // Cached updates and transactions: see TBaseChain.
  virtual void ApplyUpdates() = 0;
  virtual void StartTransaction() = 0;
  virtual void RestartTransaction() = 0;
  virtual void CommitTransaction() = 0;
  virtual void RollbackTransaction() = 0;
  // Savepoints inside the open transaction, innermost last: RollbackToSavepoint
  // undoes the updates since the innermost one, ReleaseSavepoint keeps them;
  // both drop it. Ending or restarting the transaction drops every savepoint.
  virtual void Savepoint() = 0;
  virtual void RollbackToSavepoint() = 0;
  virtual void ReleaseSavepoint() = 0;

  // The range marks the indexes a batch of work added; the block stream sends it.
  virtual void RangeReset() = 0;
  virtual bool ExistRangeData() = 0;
  virtual void SetRangeStart(int64_t index) = 0;
  virtual void SetRangeEnd(int64_t index) = 0;
  virtual void RangeInclude(int64_t index) = 0;
  virtual void RangeStartToEnumerationStartIndex() = 0;
  virtual void RangeEndToEnumerationEndIndex() = 0;

  // Returns normally for a sound chain; raises EPanicException (code 2) otherwise.
  virtual void Validate() = 0;
  // Checks the file as it lies on disk, by file position, so that it also
  // holds for a chain whose discard has not been run again since it was made:
  // its length a whole number of records, its initial record and its last
  // `depth` records (every record when `depth` is negative). Raises
  // EPanicException (code 2), the data name followed by what is wrong. Reads
  // only, past the cache.
  virtual void CheckFile(int64_t depth) = 0;
  // The part of CheckFile that judges records: those from file position
  // `first` up to `end` (excluded, and no further than the file's end), each
  // against the one before it, so that a check may go over the file in steps.
  // Reads only, past the cache.
  virtual void CheckRecords(int64_t first, int64_t end) = 0;
  // Whether blocks between the initial and the last one may be missing from
  // the file (a chain that discards its history).
  virtual bool KeepsGaps() const { return false; }
  // Writes the blocks of the range as entries of index and record, then the end marker.
  virtual void WriteTo(TStream& stream) = 0;
  // Reads one block stream up to its end marker and appends every entry whose
  // index is the chain's next one; other entries are skipped. A stream that ends
  // before its end marker raises EReadError; entries appended before stay.
  virtual void ReadFrom(TStream& stream) = 0;

  // The commit journal's access to the chain file: records by file position,
  // past the cache, in records of RecordSize() bytes.
  virtual int32_t RecordSize() const = 0;
  virtual int64_t FileRecordCount() = 0;
  // The file's length in bytes, a last record cut short included.
  virtual int64_t FileBytes() = 0;
  virtual void ReadRecords(int64_t position, int64_t count, void* records) = 0;
  virtual void WriteRecords(int64_t position, int64_t count, const void* records) = 0;
  // Cuts the file to `count` records.
  virtual void TruncateRecords(int64_t count) = 0;
  // Whether ApplyUpdates has anything to write.
  virtual bool PendingUpdates() const = 0;
  // The file positions ApplyUpdates rewrites in place, ascending, each once.
  virtual std::vector<int64_t> PendingRewrites() = 0;

 protected:
  void CheckCachedUpdates() const;
  void SetCachedFlag(bool value) {
    if (FShared != nullptr && value != FCachedUpdates) FShared->Uncached += value ? -1 : 1;
    FCachedUpdates = value;
  }
  // Raises when the calling thread may not use the chain now; compiled away in
  // release builds.
  void CheckAccess() const {
    if constexpr (kCheckThreadOwnership) {
      if (FOwnership) FOwnership->CheckAccess();
    }
  }
  // Reads exactly `count` bytes of a block stream or raises EReadError.
  void ReadStreamBytes(TStream& stream, void* buffer, size_t count) const;

  std::string FChainFileName;
  bool FCachedUpdates = false;
  bool FDistributed = false;
  std::string FDataName;
  int32_t FID = 0;
  const TThreadOwnership* FOwnership = nullptr;
  TSharedTransaction* FShared = nullptr;
};

// A block rewritten in cached-update mode: its index and its new record.
template <typename T>
struct TCachePair {
  int64_t Key;
  T Value;
};

// The updates of a chain in cached-update mode. Additional[k] is the block with
// index MemoryIndex + k; Updated holds blocks below MemoryIndex that were
// rewritten, one pair per index, in the order of their first rewrite.
template <typename T>
class TCache {
 public:
  int64_t MemoryIndex = 0;
  std::vector<T> Additional;
  std::vector<TCachePair<T>> Updated;

  void Clear() {
    MemoryIndex = 0;
    Additional.clear();
    Updated.clear();
    FUpdatedPositions.clear();
    FMarks.clear();
    FUndo.clear();
  }

  // Appends `block`; returns its index.
  int64_t Add(const T& block) {
    // Not resize, which would fill the new record with zeros first; the copy
    // after the push takes the padding too.
    Additional.push_back(block);
    CopyRecord(Additional.back(), block);
    return MemoryIndex + int64_t(Additional.size()) - 1;
  }

  // Finds the cached block of `index`; leaves `block` untouched when there is none.
  bool TryGet(int64_t index, T& block) const {
    if (const T* cached = Find(index)) {
      CopyRecord(block, *cached);
      return true;
    }
    return false;
  }

  // Replaces the cached block of `index`, or caches the rewrite of a file block.
  void Update(int64_t index, const T& block) {
    if (T* cached = Find(index)) {
      // A block cached before the innermost mark gets its record back when the
      // cache rolls back; one cached since then is dropped whole.
      if (!FMarks.empty() && CachedBefore(index, FMarks.back())) {
        FUndo.resize(FUndo.size() + 1);
        FUndo.back().Key = index;
        CopyRecord(FUndo.back().Value, *cached);
      }
      CopyRecord(*cached, block);
      return;
    }
    FUpdatedPositions.emplace(index, Updated.size());
    Updated.resize(Updated.size() + 1);
    Updated.back().Key = index;
    CopyRecord(Updated.back().Value, block);
  }

  // Marks of the open transaction and its savepoints, outermost first. A mark
  // costs the same however large the cache is: what comes after it is undone
  // from the blocks added since and the records a rewrite replaced.
  size_t MarkCount() const { return FMarks.size(); }
  void Mark() { FMarks.push_back({Additional.size(), Updated.size(), FUndo.size()}); }
  // Undoes every update since mark `level` and drops that mark and the inner ones.
  void RollbackTo(size_t level) {
    const TMark mark = FMarks[level];
    for (size_t i = FUndo.size(); i > mark.Undo; --i) CopyRecord(*Find(FUndo[i - 1].Key), FUndo[i - 1].Value);
    FUndo.resize(mark.Undo);
    Additional.resize(mark.Additional);
    for (size_t i = mark.Updated; i < Updated.size(); ++i) FUpdatedPositions.erase(Updated[i].Key);
    Updated.resize(mark.Updated);
    FMarks.resize(level);
  }
  // Drops mark `level` and the inner ones, keeping their updates.
  void ReleaseFrom(size_t level) {
    FMarks.resize(level);
    if (FMarks.empty()) FUndo.clear();
  }

 private:
  // What the cache held when a mark was made.
  struct TMark {
    size_t Additional, Updated, Undo;
  };

  T* Find(int64_t index) { return const_cast<T*>(static_cast<const TCache*>(this)->Find(index)); }
  const T* Find(int64_t index) const {
    // Compared before subtracting: an index read from a block may be near the
    // bottom of the range.
    if (index >= MemoryIndex && index - MemoryIndex < int64_t(Additional.size()))
      return &Additional[size_t(index - MemoryIndex)];
    const auto found = FUpdatedPositions.find(index);
    return found == FUpdatedPositions.end() ? nullptr : &Updated[found->second].Value;
  }
  // Whether the cached block of `index` was in the cache when `mark` was made.
  bool CachedBefore(int64_t index, const TMark& mark) const {
    if (index >= MemoryIndex && index - MemoryIndex < int64_t(Additional.size()))
      return size_t(index - MemoryIndex) < mark.Additional;
    return FUpdatedPositions.at(index) < mark.Updated;
  }

  // Key → element of Updated, so that lookups do not scan.
  std::unordered_map<int64_t, size_t> FUpdatedPositions;
  std::vector<TMark> FMarks;
  // The records that rewrites inside the marks replaced, oldest first.
  std::vector<TCachePair<T>> FUndo;
};

// End of a for-in over a chain.
struct TEnumerationEnd {};

template <typename T>
class TBaseChain : public TChain {
  static_assert(std::is_standard_layout_v<T> && std::is_trivially_copyable_v<T>,
                "block records are byte images");

  // The state of one enumeration.
  struct TWalk {
    int64_t Next = 0;            // the index MoveNext looks for first
    int64_t Index = -1;          // the current index
    int64_t End = 0;             // the last index visited
    int64_t PreviousIndex = -1;  // the chain's EnumerationIndex before, put back at the end
    // File records read ahead: Count of them from position Position, valid while
    // the chain has seen Writes writes.
    std::unique_ptr<T[]> ReadAhead;
    int64_t Capacity = 0;
    int64_t Count = 0;
    int64_t Position = 0;
    uint64_t Writes = 0;
    T Current{};  // the current block when it comes from the cache
  };

 public:
  // One enumeration of the chain (the for-in statement). It holds the chain file
  // open for its lifetime and ends the enumeration when destroyed. Each
  // enumeration keeps its own position, bounds and read-ahead, so that a walk or
  // a lookup inside a walk of the same chain leaves the outer walk as it was.
  class TBlockEnumerator {
   public:
    explicit TBlockEnumerator(TBaseChain& chain) : FChain(&chain) { chain.EnumerationBegin(FWalk); }
    TBlockEnumerator(TBlockEnumerator&& other) noexcept
        : FChain(std::exchange(other.FChain, nullptr)), FValid(other.FValid), FWalk(std::move(other.FWalk)) {}
    TBlockEnumerator& operator=(TBlockEnumerator&&) = delete;
    ~TBlockEnumerator() {
      if (FChain) FChain->EnumerationClose(FWalk);
    }

    bool MoveNext() { return FChain->EnumerationMoveNext(FWalk); }
    // Valid until the enumeration moves on or ends.
    const T& GetCurrent() { return FChain->EnumerationCurrent(FWalk); }
    // The index of the current block.
    int64_t Index() const { return FWalk.Index; }

    const T& operator*() { return GetCurrent(); }
    TBlockEnumerator& operator++() {
      FValid = MoveNext();
      return *this;
    }
    bool operator!=(TEnumerationEnd) const { return FValid; }

   private:
    TBaseChain* FChain;
    bool FValid = false;
    typename TBaseChain::TWalk FWalk;
  };

  // Makes a missing file with its initial block; an existing file is not read.
  // `io` must outlive the chain.
  explicit TBaseChain(const std::string& fileName, TFileIO& io = TFileIO::Default())
      : TChain(fileName), F(FChainFileName, int32_t(sizeof(T)), io), FIO(io) {
    if (!F.Exists()) CreateChain();
  }
  // Drops the cache and an open transaction; the chain file closes with the object.
  ~TBaseChain() override { ResetCache(); }

  // Switching on starts an empty cache at the file's count; switching on again
  // keeps the cache; switching off drops nothing yet, but unapplied updates are
  // lost at the next switch-on.
  void SetCachedUpdates(bool value) override {
    CheckAccess();
    if (value == FCachedUpdates) return;
    if (value) {
      ResetCache();
      Cache.MemoryIndex = Count();
    }
    SetCachedFlag(value);
  }

  int64_t GetCount() override {
    CheckAccess();
    if (FCachedUpdates) return Cache.MemoryIndex + int64_t(Cache.Additional.size());
    return PositionToIndex(FileCount());
  }

  void SetCount(int64_t) override { RaiseError("set count blockchain forbidden"); }

  // Writes the cache to the file: the rewritten blocks in place, then every
  // appended block in one write; then starts an empty cache. On failure the cache
  // is emptied too, the error passes, and no appended block is left in the file
  // in part.
  void ApplyUpdates() override {
    CheckCachedUpdates();
    CheckNotInTransaction();
    SetCachedUpdates(false);
    OpenChain();
    TDefer hold([this] { ReleaseHold(); });
    try {
      for (const auto& pair : Cache.Updated) Update(pair.Key, pair.Value);
      SeekIndex(Count());
      WriteBuffer(Cache.Additional.data(), int64_t(Cache.Additional.size()));
    } catch (...) {
      SetCachedUpdates(true);
      throw;
    }
    SetCachedUpdates(true);
  }

  void StartTransaction() override {
    CheckAccess();
    CheckCachedUpdates();
    CheckNotInTransaction();
    Cache.Mark();
  }

  void RestartTransaction() override {
    RollbackTransaction();
    StartTransaction();
  }

  void CommitTransaction() override {
    CheckAccess();
    CheckCachedUpdates();
    CheckInTransaction();
    Cache.ReleaseFrom(0);
  }

  void RollbackTransaction() override {
    CheckAccess();
    CheckCachedUpdates();
    CheckInTransaction();
    Cache.RollbackTo(0);
  }

  void Savepoint() override {
    CheckAccess();
    CheckCachedUpdates();
    CheckInTransaction();
    Cache.Mark();
  }

  void RollbackToSavepoint() override {
    CheckSavepoint();
    Cache.RollbackTo(Cache.MarkCount() - 1);
  }

  void ReleaseSavepoint() override {
    CheckSavepoint();
    Cache.ReleaseFrom(Cache.MarkCount() - 1);
  }

  void RangeReset() override {
    SetRangeStart(Count());
    SetRangeEnd(0);
  }
  bool ExistRangeData() override {
    CheckAccess();
    return FRangeEnd >= FRangeStart;
  }
  void SetRangeStart(int64_t index) override {
    CheckAccess();
    FRangeStart = index;
  }
  void SetRangeEnd(int64_t index) override {
    CheckAccess();
    FRangeEnd = index;
  }
  void RangeInclude(int64_t index) override {
    SetRangeStart(std::min(FRangeStart, index));
    SetRangeEnd(std::max(FRangeEnd, index));
  }
  void RangeStartToEnumerationStartIndex() override { FEnumerationStartIndex = FRangeStart; }
  void RangeEndToEnumerationEndIndex() override { FEnumerationEndIndex = FRangeEnd; }
  int64_t RangeStart() const { return FRangeStart; }
  int64_t RangeEnd() const { return FRangeEnd; }

  void WriteTo(TStream& stream) override {
    RangeStartToEnumerationStartIndex();
    RangeEndToEnumerationEndIndex();
    {
      TBlockEnumerator blocks = GetEnumerator();
      while (blocks.MoveNext()) {
        const T block = blocks.GetCurrent();
        stream.WriteValue(blocks.Index());
        stream.WriteBuffer(&block, sizeof(T));
      }
    }
    stream.WriteValue(kStreamEndMarker);
  }

  void ReadFrom(TStream& stream) override {
    int64_t index = 0;
    ReadStreamBytes(stream, &index, sizeof index);
    if (index == kStreamEndMarker) return;
    const TDefer hold = OpenDefer();
    int64_t next = Count();
    T block;
    while (index != kStreamEndMarker) {
      ReadStreamBytes(stream, &block, sizeof(T));
      // An entry the chain holds already is compared; one beyond a gap is skipped.
      if (index == next) {
        CheckStreamBlock(index, block);
        Add(block);
        ++next;
      } else if (index >= 0 && index < next) {
        CheckHeldBlock(index, block);
      }
      ReadStreamBytes(stream, &index, sizeof index);
    }
  }

  int32_t RecordSize() const override { return int32_t(sizeof(T)); }
  int64_t FileRecordCount() override { return FileCount(); }
  int64_t FileBytes() override {
    const TDefer hold = OpenDefer();
    return F.Size();
  }
  void ReadRecords(int64_t position, int64_t count, void* records) override {
    const TDefer hold = OpenDefer();
    SeekPosition(position);
    ReadBuffer(records, count);
  }
  void WriteRecords(int64_t position, int64_t count, const void* records) override {
    const TDefer hold = OpenDefer();
    SeekPosition(position);
    WriteBuffer(records, count);
  }
  void TruncateRecords(int64_t count) override {
    const TDefer hold = OpenDefer();
    SeekPosition(count);
    TruncateFile();
  }
  bool PendingUpdates() const override {
    CheckAccess();
    return FCachedUpdates && (!Cache.Additional.empty() || !Cache.Updated.empty());
  }
  std::vector<int64_t> PendingRewrites() override {
    CheckAccess();
    std::vector<int64_t> positions;
    if (!FCachedUpdates) return positions;
    positions.reserve(Cache.Updated.size());
    for (const auto& pair : Cache.Updated) positions.push_back(IndexToPosition(pair.Key));
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
  }

  TBlockEnumerator GetEnumerator() { return TBlockEnumerator(*this); }
  TBlockEnumerator begin() {
    TBlockEnumerator blocks = GetEnumerator();
    ++blocks;
    return blocks;
  }
  TEnumerationEnd end() { return {}; }

  // The first block in enumeration order that `match` accepts; nullopt when none.
  // Uses the chain's enumeration.
  template <typename TMatch>
  std::optional<T> FindFirst(const TMatch& match) {
    for (const T& block : *this)
      if (match(block)) return block;
    return std::nullopt;
  }

  // Take and release one hold on the open file; the file is open exactly while a
  // hold exists (its mapping is kept between holds, and a hold that only reads
  // from it takes no descriptor: see TChainFile). A failed open takes no hold.
  void OpenChain() {
    CheckAccess();
    if (FOpenCount == 0) {
      OpenFile();
      // Under HoldOnceOpened the first hold keeps the file open for its keepers.
      if (FKeepers > 0) {
        FKept = true;
        ++FOpenCount;
      }
    }
    ++FOpenCount;
  }
  // A close without a hold is a caller's fault: it is refused before it could
  // close the file under another holder.
  void CloseChain() {
    if (FOpenCount <= 0) Require(false, FDataName + " closed more often than opened");
    if (--FOpenCount == 0) CloseFile();
  }
  // Takes a hold now and releases it when the returned holder goes.
  [[nodiscard]] TDefer OpenDefer() {
    OpenChain();
    return TDefer([this] { ReleaseHold(); });
  }
  TDefer HoldFile() override { return OpenDefer(); }
  // Keeps the file open, from the first hold taken on it, until the returned
  // holder goes: a scan that may or may not read the chain opens it only when
  // it does, and then once.
  [[nodiscard]] TDefer HoldOnceOpened() {
    CheckAccess();
    ++FKeepers;
    return TDefer([this] {
      if (--FKeepers == 0 && std::exchange(FKept, false)) ReleaseHold();
    });
  }
  int32_t OpenCount() const { return FOpenCount; }
  // See TChainFile::SetExclusive.
  void SetExclusive() { F.SetExclusive(); }

  // A block record of all zero bytes, padding included. Copied from a zero
  // record made once: the compiler writes a fixed-size copy as a few vector
  // moves but a fixed-size fill as a string instruction, slow to start, and
  // appends make one block each.
  T NewBlock() const {
    static const T zero = [] {
      T block;
      std::memset(static_cast<void*>(&block), 0, sizeof(T));
      return block;
    }();
    T block;
    CopyRecord(block, zero);
    return block;
  }

  // Appends `block` at index Count and returns that index; `block` comes back
  // linked (LinkBlock). In cached-update mode only the cache changes.
  int64_t Add(T& block) {
    if (FCachedUpdates) {
      const int64_t index = Count();
      LinkBlock(index, block);
      JoinTransaction();
      Cache.Add(block);
      return index;
    }
    const TDefer hold = OpenDefer();
    const int64_t index = Count();
    LinkBlock(index, block);
    SeekIndex(index);
    WriteBlock(block);
    return index;
  }

  // The block of `index`, from the cache when it holds it. An index the file does
  // not hold raises EInOutError.
  T Get(int64_t index) {
    CheckAccess();
    T block;
    if (!FCachedUpdates || !Cache.TryGet(index, block)) {
      const TDefer hold = OpenDefer();
      ReadBlock(index, block);
    }
    return block;
  }

  // Leaves `block` untouched and returns false when the index does not exist.
  bool TryGet(int64_t index, T& block) {
    if (!Exists(index)) return false;
    const T found = Get(index);
    CopyRecord(block, found);
    return true;
  }

  bool Exists(int64_t index) { return index >= 0 && index <= Count() - 1; }

  // The blocks from `startIndex` to `endIndex`, read with one seek and one read.
  virtual std::vector<T> GetRange(int64_t startIndex, int64_t endIndex) {
    Require(startIndex <= endIndex, "invalid index range");
    Require(endIndex < Count(), "index out of count");
    if (FCachedUpdates) RaiseError("not implemented in cached mode");
    const TDefer hold = OpenDefer();
    return ReadRange(startIndex, endIndex);
  }
  std::vector<T> GetRange() { return GetRange(FRangeStart, FRangeEnd); }

  // Replaces the block at `index` (only chains of mutable records allow it).
  virtual void Update(int64_t index, const T& block) = 0;

  int64_t EnumerationIndex() const { return FEnumerationIndex; }
  int64_t EnumerationStartIndex() const { return FEnumerationStartIndex; }
  void SetEnumerationStartIndex(int64_t index) {
    CheckAccess();
    FEnumerationStartIndex = index;
  }
  int64_t EnumerationEndIndex() const { return FEnumerationEndIndex; }
  void SetEnumerationEndIndex(int64_t index) {
    CheckAccess();
    FEnumerationEndIndex = index;
  }

  const TCache<T>& GetCache() const {
    CheckAccess();
    return Cache;
  }

 protected:
  virtual void OpenFile() { F.Open(); }
  virtual void CloseFile() { F.Close(); }
  // The blocks of the file from `startIndex` to `endIndex`.
  virtual std::vector<T> ReadRange(int64_t startIndex, int64_t endIndex) {
    SeekIndex(startIndex);
    return ReadBlocks(endIndex - startIndex + 1);
  }
  // The smallest index at or above `index` whose block the file holds.
  virtual int64_t ExistingIndex(int64_t index) { return index; }
  virtual int64_t IndexToPosition(int64_t index) { return index; }
  virtual int64_t PositionToIndex(int64_t position) { return position; }
  virtual void WriteInitialBlock() { WriteBlock(InitialBlock()); }
  // Prepares `block` for being appended at `index`.
  virtual void LinkBlock(int64_t index, T& block) {}
  // Refuses a block that a stream brings for `index` before it is appended.
  virtual void CheckStreamBlock(int64_t index, const T& block) {}
  // Refuses a block that a stream brings for an `index` the chain holds already.
  virtual void CheckHeldBlock(int64_t index, const T& block) {}

  void ReadBlock(int64_t index, T& block) {
    SeekIndex(index);
    ReadBuffer(&block, 1);
  }

  // As OpenChain, but the first hold creates the file anew.
  void RewriteChain() {
    if (FOpenCount == 0) F.Rewrite();
    ++FOpenCount;
  }
  // Makes the file with its initial record. A file whose initial record could
  // not be written is removed: it would open later as a chain without one.
  void CreateChain() {
    RewriteChain();
    try {
      WriteInitialBlock();
    } catch (...) {
      ReleaseHold();
      FIO.Unlink(FChainFileName.c_str());
      throw;
    }
    CloseChain();
  }

  void SeekIndex(int64_t index) { F.Seek(IndexToPosition(index)); }
  void SeekPosition(int64_t position) { F.Seek(position); }
  void ReadBuffer(void* buffer, int64_t count) { F.Read(buffer, count); }
  std::vector<T> ReadBlocks(int64_t count) {
    std::vector<T> blocks(static_cast<size_t>(count));
    ReadBuffer(blocks.data(), count);
    return blocks;
  }
  std::vector<T> ReadBlocksAt(int64_t position, int64_t count) {
    SeekPosition(position);
    return ReadBlocks(count);
  }
  void WriteBuffer(const void* buffer, int64_t count) {
    ++FWrites;
    F.Write(buffer, count);
  }
  void WriteBlock(const T& block) { WriteBuffer(&block, 1); }
  void TruncateFile() {
    ++FWrites;
    F.Truncate();
  }
  // Drops what enumerations read ahead: the file changed.
  void FileChanged() { ++FWrites; }
  int64_t FileCount() {
    const TDefer hold = OpenDefer();
    return F.Count();
  }

  T InitialBlock() const { return NewBlock(); }
  T LastBlock() { return Get(Count() - 1); }

  // The file's record count, at least the initial record and with no record
  // cut short at its end; raises EPanicException (code 2) otherwise.
  int64_t CheckedFileCount() {
    const TDefer hold = OpenDefer();
    const int64_t count = F.Count();
    if (count == 0) Panic(true, FDataName + " has no initial block");
    if (F.Size() % int64_t(sizeof(T)) != 0) Panic(true, FDataName + " ends in a block cut short");
    return count;
  }
  // Calls `visit`(position, record) for the file records from `first` up to
  // `end`, excluded, read in batches.
  template <typename TVisit>
  void ForEachFileRecord(int64_t first, int64_t end, const TVisit& visit) {
    const TDefer hold = OpenDefer();
    for (int64_t p = first; p < end;) {
      const int64_t count = std::min(kReadAheadBlocks, end - p);
      const std::vector<T> blocks = ReadBlocksAt(p, count);
      for (int64_t i = 0; i < count; ++i) visit(p + i, blocks[size_t(i)]);
      p += count;
    }
  }
  // The first position that a check of the last `depth` records looks at.
  static int64_t CheckStart(int64_t count, int64_t depth) {
    return depth < 0 ? 0 : std::max<int64_t>(0, count - depth);
  }

  // Get of the current index, valid until the enumeration moves on. File blocks
  // are read ahead in batches, so that a walk over the chain costs few system
  // calls, and are not copied; any write drops the batch.
  const T& EnumerationCurrent(TWalk& walk) {
    if (FCachedUpdates && Cache.TryGet(walk.Index, walk.Current)) return walk.Current;
    const int64_t position = IndexToPosition(walk.Index);
    int64_t k = position - walk.Position;
    if (walk.Writes != FWrites || k < 0 || k >= walk.Count) {
      const TDefer hold = OpenDefer();
      // A negative position is left for the file to refuse.
      int64_t count = 1;
      if (position >= 0 && walk.Index >= 0)
        count = std::max<int64_t>(
            1, std::min({kReadAheadBlocks, F.Count() - position, walk.End - walk.Index + 1}));
      walk.Count = 0;
      SeekPosition(position);
      // Left uninitialised: the read overwrites it.
      if (walk.Capacity < count) {
        walk.ReadAhead = std::make_unique_for_overwrite<T[]>(size_t(count));
        walk.Capacity = count;
      }
      ReadBuffer(walk.ReadAhead.get(), count);
      walk.Count = count;
      walk.Position = position;
      walk.Writes = FWrites;
      k = 0;
    }
    return walk.ReadAhead[size_t(k)];
  }
  bool EnumerationMoveNext(TWalk& walk) {
    const int64_t index = ExistingIndex(walk.Next);
    walk.Index = index;
    FEnumerationIndex = index;
    if (index > walk.End) return false;
    walk.Next = index + 1;  // below the end, which is below the largest index
    return true;
  }
  void EnumerationClose(TWalk& walk) noexcept {
    walk.ReadAhead.reset();
    walk.Capacity = walk.Count = 0;
    ReleaseHold();
    FEnumerationIndex = walk.PreviousIndex;
  }

  void ResetCache() { Cache.Clear(); }
  // The cache's first mark is the transaction's, the others its savepoints'.
  // Like CheckCachedUpdates, each message is made only when its check fails.
  void CheckNotInTransaction() const {
    if (Cache.MarkCount() != 0 || (FShared != nullptr && FShared->Depth != 0))
      throw ERequireException("transaction started", 0);
  }
  void CheckInTransaction() const {
    if (Cache.MarkCount() == 0) throw ERequireException("transaction not started", 0);
  }
  void CheckSavepoint() const {
    CheckAccess();
    CheckCachedUpdates();
    CheckInTransaction();
    if (Cache.MarkCount() < 2) throw ERequireException("no savepoint", 0);
  }
  // Before a cached write: the chain takes its part in its database's open
  // transaction, unless it already has, and is ended with it.
  void JoinTransaction() {
    if (FShared == nullptr || FShared->Depth == 0 || Cache.MarkCount() != 0) return;
    for (size_t level = 0; level < FShared->Depth; ++level) Cache.Mark();
    FShared->Joined.push_back(this);
  }

  int64_t FRangeStart = 0;
  int64_t FRangeEnd = 0;
  int32_t FOpenCount = 0;
  int32_t FKeepers = 0;  // HoldOnceOpened holders
  bool FKept = false;    // one of FOpenCount's holds is the keepers'
  int64_t FEnumerationIndex = -1;
  int64_t FEnumerationStartIndex = 0;
  int64_t FEnumerationEndIndex = 0;
  TChainFile F;
  TFileIO& FIO;
  TCache<T> Cache;

 private:
  // Records an enumeration reads from the file at a time: about 256 KiB, so
  // that they are still in the processor's cache when they are visited.
  static constexpr int64_t kReadAheadBlocks = std::max<int64_t>(1, (256 << 10) / int64_t(sizeof(T)));

  // The end of a scoped hold, which may run while an exception unwinds: a close
  // that reports an error has still released the descriptor, so it is not raised.
  void ReleaseHold() noexcept {
    try {
      CloseChain();
    } catch (const Exception&) {
    }
  }

  uint64_t FWrites = 0;  // writes to the file so far: read-ahead older than the last is stale

  // Takes the bounds set for this enumeration (0 and 0 for the next one again)
  // and the hold it keeps.
  void EnumerationBegin(TWalk& walk) {
    OpenChain();
    walk.PreviousIndex = FEnumerationIndex;
    // No block lies below 0; a start far below it must not reach the file.
    walk.Next = std::max<int64_t>(FEnumerationStartIndex, 0);
    const int64_t end = FEnumerationEndIndex;
    FEnumerationStartIndex = 0;
    FEnumerationEndIndex = 0;
    try {
      // An end of 0 stands for the last block; blocks added later are not visited.
      const int64_t last = Count() - 1;
      walk.End = end != 0 ? std::min(end, last) : last;
    } catch (...) {
      EnumerationClose(walk);
      throw;
    }
  }
};

// The hash of the last of the first `count` blocks of `chain`, by which a
// reader notices the chain rewritten below what it read; zero for none.
template <typename C>
TBlockHash LastHash(C& chain, int64_t count) {
  return count > 0 ? chain.Get(count - 1).GetHash() : TBlockHash{};
}

// The templates of one block type's chain, for ZT_EXTERN_*_CHAIN and
// ZT_INSTANTIATE_*_CHAIN of the chain headers: `how` is extern or empty.
#define ZT_BASE_CHAIN_TEMPLATES(how, Block) \
  how template class TCache<Block>;         \
  how template class TBaseChain<Block>
