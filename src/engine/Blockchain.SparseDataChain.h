#pragma once
// A data chain that can discard its history. After a discard the file keeps the
// initial block, the blocks chosen to stay and the last block, while every index
// the chain ever had stays an index of it: Count does not shrink, new blocks
// link to the last one, enumerations and the block stream pass over the gaps,
// and reading a discarded block raises ESparseIndexException.
//
// File layout after a discard: position 0 the initial block; 1 .. P0 − 1 the kept
// blocks in rising ID order; P0 the block of index FSparseIndex; from P0 + 1 on the
// blocks appended since, at index − FDiscardCount. P0 = FSparseIndex − FDiscardCount.
// The discard state lives only in the object: a chain made on a discarded file
// must be discarded again before anything else uses it. A discard writes the new
// layout to a file beside the chain file and renames it over it, so that a
// failure or a crash part-way leaves the file as it was; discarding again
// completes it.

#include <algorithm>
#include <cerrno>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Blockchain.DataChain.h"
#include "Lib.Exceptions.h"
#include "Lib.FormatString.h"

// Reading a block that was discarded.
ZT_DECLARE_EXCEPTION(ESparseIndexException, Exception);

template <typename T>
class TSparseDataChain : public TDataChain<T> {
 public:
  using TBlock = TDataBlock<T>;
  // True keeps the block.
  using TDiscardFilterFunc = std::function<bool(const TBlock&)>;

  explicit TSparseDataChain(const std::string& fileName, TFileIO& io = TFileIO::Default())
      : TDataChain<T>(fileName, io) {
    // A discard cut short by a crash leaves its new file behind.
    this->FIO.Unlink(TReplacement::TempName(this->FChainFileName).c_str());
  }

  // Discards every block between the initial block and the last one. A file
  // whose last block cannot carry the chain's last index is left as it was and
  // raises EPanicException (code 2), the data name followed by " wrong block index".
  void Discard() {
    const TDefer hold = this->OpenDefer();
    CheckNoCachedBlocks();
    const TBlock last = LastRecord();
    if (last.ID < 2) return;
    if (this->FileCount() >= 3) {
      TReplacement replacement(*this);
      replacement.Append(this->ReadBlocksAt(0, 1));
      replacement.Append({last});
      replacement.PutInPlace();
    }
    SetDiscarded(last.ID);
  }

  // Discards the blocks between the initial block and the last one for which
  // `filter` returns false; the filter sees each of them once, in order. A file
  // from which nothing is dropped is not written. Without a filter raises
  // EAssertionFailed "filter unassigned"; IDs that do not rise raise as Discard.
  void Discard(const TDiscardFilterFunc& filter) {
    if (!filter) throw EAssertionFailed("filter unassigned");
    const TDefer hold = this->OpenDefer();
    CheckNoCachedBlocks();
    const TBlock last = LastRecord();
    if (last.ID < 2) return;
    auto kept = TStaticArray<TBlock>::Create(kKeptRun + 1);
    const int64_t lastPosition = this->FileCount() - 2;
    std::optional<TReplacement> replacement;
    int64_t previousID = 0;
    for (int64_t p = 1; p <= lastPosition;) {
      const int64_t e = std::min(p + kReadBatch - 1, lastPosition);
      const std::vector<TBlock> blocks = this->ReadBlocksAt(p, e - p + 1);
      for (int64_t i = 0; i < int64_t(blocks.size()); ++i) {
        const TBlock& block = blocks[size_t(i)];
        PanicIfNotRising(previousID, block.ID, last.ID);
        previousID = block.ID;
        if (!filter(block)) {
          // Until the first drop the kept blocks already lie where they belong.
          if (!replacement) {
            replacement.emplace(*this);
            replacement->CopyFrom(p + i - kept.Length());
          }
          continue;
        }
        kept.Add(block);
        if (kept.Length() == kKeptRun) {
          if (replacement) replacement->Append(kept);
          kept.Clear();
        }
      }
      p = e + 1;
    }
    if (replacement) {
      kept.Add(last);
      replacement->Append(kept);
      replacement->PutInPlace();
    }
    SetDiscarded(last.ID);
  }

  bool KeepsGaps() const override { return true; }

  int64_t SparseIndex() const { return FSparseIndex; }
  int64_t DiscardCount() const { return FDiscardCount; }

 protected:
  enum class TFindMode { Exact, AtOrBefore, AtOrAfter };

  void CloseFile() override {
    // The sparse index lives while the file is open.
    FSparseIndexes = {};
    TDataChain<T>::CloseFile();
  }

  std::vector<TBlock> ReadRange(int64_t startIndex, int64_t endIndex) override {
    if (!Discarded() || startIndex >= FSparseIndex) return TDataChain<T>::ReadRange(startIndex, endIndex);
    const TDefer hold = this->OpenDefer();
    const int64_t s = FindSparseIndex(startIndex, TFindMode::AtOrAfter);
    const int64_t e = FindSparseIndex(endIndex, TFindMode::AtOrBefore);
    const int64_t beyond = std::max<int64_t>(endIndex - FSparseIndex, 0);
    return this->ReadBlocksAt(s, e - s + beyond + 1);
  }

  // A discarded block is gone: there is nothing to compare it with.
  void CheckHeldBlock(int64_t index, const TBlock& block) override {
    if (ExistingIndex(index) == index) TDataChain<T>::CheckHeldBlock(index, block);
  }

  int64_t ExistingIndex(int64_t index) override {
    if (!Discarded() || index == 0 || index >= FSparseIndex) return index;
    const TDefer hold = this->OpenDefer();
    return FSparseIndexes[size_t(FindSparseIndex(index, TFindMode::AtOrAfter))];
  }

  int64_t IndexToPosition(int64_t index) override {
    if (!Discarded() || index == 0) return index;
    if (index < FSparseIndex) return FindSparseIndex(index, TFindMode::Exact);
    return index - FDiscardCount;
  }

  int64_t PositionToIndex(int64_t position) override {
    if (!Discarded() || position == 0) return position;
    if (position >= FSparseIndex - FDiscardCount) return position + FDiscardCount;
    const TDefer hold = this->OpenDefer();
    LoadSparseIndexes();
    return FSparseIndexes[size_t(position)];
  }

  // Builds the sparse index, the ID of every record up to P0, when it is missing.
  // The caller holds the file open. IDs that do not rise are a corrupted chain:
  // the lookups could not find every kept block.
  void LoadSparseIndexes() {
    if (FDiscardCount <= 0 || !FSparseIndexes.empty()) return;
    const int64_t p0 = FSparseIndex - FDiscardCount;
    std::vector<int64_t> indexes(size_t(p0 + 1));
    for (int64_t p = 0; p <= p0;) {
      const int64_t e = std::min(p + kReadBatch - 1, p0);
      const std::vector<TBlock> blocks = this->ReadBlocksAt(p, e - p + 1);
      for (const TBlock& block : blocks) {
        if (p > 0) PanicIfNotRising(indexes[size_t(p - 1)], block.ID, FSparseIndex + 1);
        indexes[size_t(p++)] = block.ID;
      }
    }
    if (indexes[size_t(p0)] != FSparseIndex) PanicWrongIndex();
    FSparseIndexes = std::move(indexes);
  }

  // The file position of a kept index; for an index that was discarded, the
  // position of the next kept one (AtOrAfter), of the one before (AtOrBefore), or
  // ESparseIndexException (Exact).
  int32_t FindSparseIndex(int64_t index, TFindMode mode) {
    const TDefer hold = this->OpenDefer();
    LoadSparseIndexes();
    const auto found = std::lower_bound(FSparseIndexes.begin(), FSparseIndexes.end(), index);
    const auto position = int32_t(found - FSparseIndexes.begin());
    if (found != FSparseIndexes.end() && *found == index) return position;
    if (mode == TFindMode::Exact)
      throw ESparseIndexException(
          FormatString("Sparse index (%d) not found in chain \"%s\"", {index, this->FDataName}));
    return mode == TFindMode::AtOrAfter ? position : position - 1;
  }

 private:
  // Records read at a time, and kept records written at a time, by a discard.
  static constexpr int64_t kReadBatch = 50001;
  static constexpr int64_t kKeptRun = 10001;

  // A discard that dropped nothing leaves every index at its own position.
  bool Discarded() const { return FSparseIndex != 0 && FDiscardCount != 0; }

  // A discard rewrites the file only: blocks waiting in the cache would land at
  // positions the new layout gives to others.
  void CheckNoCachedBlocks() const {
    Require(!this->FCachedUpdates || this->Cache.Additional.empty(), "cached blocks not applied");
  }

  // The last record of the file. Its ID is at least its position, since IDs rise
  // from 0, and leaves room for a next index; anything else is a damaged file.
  TBlock LastRecord() {
    const int64_t position = this->FileCount() - 1;
    const TBlock last = this->ReadBlocksAt(position, 1)[0];
    if (last.ID < position || last.ID == std::numeric_limits<int64_t>::max()) PanicWrongIndex();
    return last;
  }

  void PanicIfNotRising(int64_t previousID, int64_t id, int64_t limit) const {
    if (id <= previousID || id >= limit) PanicWrongIndex();
  }
  void PanicWrongIndex() const { Panic(true, this->FDataName + " wrong block index"); }

  // The discarded file, written beside the chain file and renamed over it, so
  // that a failure or a crash leaves the old file or the new one, never a mix.
  // Until then the chain file is only read. Destroyed unplaced, it is removed.
  class TReplacement {
   public:
    explicit TReplacement(TSparseDataChain& chain)
        : FChain(chain),
          FName(TempName(chain.FChainFileName)),
          FFile(FName, int32_t(sizeof(TBlock)), chain.FIO) {
      FFile.Rewrite();
    }
    ~TReplacement() {
      if (FPlaced) return;
      if (FFile.IsOpen()) {
        try {
          FFile.Close();
        } catch (const Exception&) {
        }
      }
      FChain.FIO.Unlink(FName.c_str());
    }
    TReplacement(const TReplacement&) = delete;
    TReplacement& operator=(const TReplacement&) = delete;

    void Append(const std::vector<TBlock>& blocks) { Append(blocks.data(), int64_t(blocks.size())); }
    void Append(const TStaticArray<TBlock>& blocks) { Append(blocks.Data.data(), blocks.Length()); }
    // Copies the chain file's records from position 0 up to `end`.
    void CopyFrom(int64_t end) {
      for (int64_t p = 0; p < end;) {
        const int64_t count = std::min(kReadBatch, end - p);
        Append(FChain.ReadBlocksAt(p, count));
        p += count;
      }
    }
    // Renames the new file over the chain file and reopens the chain on it.
    void PutInPlace() {
      FFile.Close();
      if (FChain.FIO.Rename(FName.c_str(), FChain.FChainFileName.c_str()) != 0)
        RaiseFileError(errno, FChain.FChainFileName);
      FPlaced = true;
      FChain.FileChanged();
      try {
        FChain.F.Close();
      } catch (const Exception&) {
        // The descriptor is released all the same.
      }
      FChain.F.Replaced();
      FChain.F.Open();
    }

    static std::string TempName(const std::string& chainFileName) { return chainFileName + ".discard"; }

   private:
    void Append(const TBlock* blocks, int64_t count) {
      FFile.Seek(FCount);
      FFile.Write(blocks, count);
      FCount += count;
    }

    TSparseDataChain& FChain;
    std::string FName;
    TChainFile FFile;
    int64_t FCount = 0;
    bool FPlaced = false;
  };

  void SetDiscarded(int64_t lastIndex) {
    FSparseIndexes = {};
    FSparseIndex = lastIndex;
    FDiscardCount = FSparseIndex - (this->FileCount() - 1);
  }

  int64_t FSparseIndex = 0;
  int64_t FDiscardCount = 0;
  std::vector<int64_t> FSparseIndexes;
};

// As ZT_EXTERN_DATA_CHAIN and ZT_INSTANTIATE_DATA_CHAIN, for a sparse chain.
#define ZT_SPARSE_DATA_CHAIN_TEMPLATES(how, T) \
  ZT_DATA_CHAIN_TEMPLATES(how, T);             \
  how template class TSparseDataChain<T>
#define ZT_EXTERN_SPARSE_DATA_CHAIN(T) ZT_SPARSE_DATA_CHAIN_TEMPLATES(extern, T)
#define ZT_INSTANTIATE_SPARSE_DATA_CHAIN(T) ZT_SPARSE_DATA_CHAIN_TEMPLATES(, T)
