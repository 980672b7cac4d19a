#pragma once
// The append-only, hash-linked chain: every block carries the hash of the block
// before it, and a block once written is never rewritten. Data chains are the
// chains whose blocks travel between nodes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Blockchain.Chain.h"
#include "Blockchain.DataTypes.h"
#include "Blockchain.Types.h"

// The block record: stored, streamed and hashed as this exact byte image, padding
// included, so every block starts all zero (NewBlock).
template <typename T>
struct TDataBlock {
  int64_t ID;               // the block's index; 0 for the initial block
  TBlockHash PreviousHash;  // GetHash of block ID − 1; zero in the initial block
  uint8_t Status;           // stored and hashed, never interpreted by the engine
  T Data;
  TUnixTime TimeEvent;

  // The block hash of the whole record.
  TBlockHash GetHash() const { return TBlockHash::Create(this, uint32_t(sizeof(TDataBlock))); }
};

// A streamed block that differs from the block the chain holds at its index:
// the peer's chain and this one went apart there.
class EChainFork : public EPanicException {
 public:
  EChainFork(const std::string& dataName, int64_t index)
      : EPanicException(dataName + " fork at index " + std::to_string(index), kPanicCorruptedChain),
        FIndex(index) {}
  const char* ClassName() const override { return "EChainFork"; }
  int64_t Index() const { return FIndex; }

 private:
  int64_t FIndex;
};

template <typename T>
class TDataChain : public TBaseChain<TDataBlock<T>> {
 public:
  using TBlock = TDataBlock<T>;

  static_assert(alignof(T) <= 8, "payload fields are at most 8-byte aligned");
  static_assert(offsetof(TBlock, ID) == 0 && offsetof(TBlock, PreviousHash) == 8 &&
                offsetof(TBlock, Status) == 40);
  static_assert(offsetof(TBlock, Data) == (41 + alignof(T) - 1) / alignof(T) * alignof(T));
  static_assert(offsetof(TBlock, TimeEvent) == (offsetof(TBlock, Data) + sizeof(T) + 7) / 8 * 8);
  static_assert(sizeof(TBlock) == offsetof(TBlock, TimeEvent) + 8);

  explicit TDataChain(const std::string& fileName, TFileIO& io = TFileIO::Default())
      : TBaseChain<TBlock>(fileName, io) {
    this->FDistributed = true;
  }

  // Raises EPanicException (code 2), the data name followed by " wrong structure"
  // when block 0 is not all zero, " wrong block index" at a block that does not
  // carry its index and " wrong previous hash" at a block not linked to the one
  // before it. Cached blocks are checked too. Where blocks were discarded, the
  // first block kept after the gap links to a block that is gone: the link is
  // checked only between consecutive indexes.
  void Validate() override {
    PanicIf(this->Get(0).GetHash() != this->InitialBlock().GetHash(), " wrong structure");
    TBlockHash previousHash{};
    int64_t previousIndex = -1;
    for (auto blocks = this->GetEnumerator(); blocks.MoveNext();) {
      // Read in place: the record stays valid until the enumeration moves on.
      const TBlock& block = blocks.GetCurrent();
      const int64_t index = blocks.Index();
      PanicIf(block.ID != index, " wrong block index");
      PanicIf(index == previousIndex + 1 && block.PreviousHash != previousHash, " wrong previous hash");
      previousHash = block.GetHash();
      previousIndex = index;
    }
  }

  // Block IDs rise with the position, equal it unless the chain keeps gaps,
  // and a block whose ID follows the one before it carries that one's hash.
  void CheckFile(int64_t depth) override {
    const TDefer hold = this->OpenDefer();
    const int64_t count = this->CheckedFileCount();
    PanicIf(this->ReadBlocksAt(0, 1)[0].GetHash() != this->InitialBlock().GetHash(), " wrong structure");
    CheckRecords(this->CheckStart(count, depth), count);
  }

  void CheckRecords(int64_t first, int64_t end) override {
    const TDefer hold = this->OpenDefer();
    end = std::min(end, this->FileCount());
    // From the record before the first one checked, which that one links to.
    const int64_t start = std::max<int64_t>(first, 1);
    if (start >= end) return;
    TBlock previous = this->ReadBlocksAt(start - 1, 1)[0];
    TBlockHash previousHash = previous.GetHash();
    this->ForEachFileRecord(start, end, [&](int64_t position, const TBlock& block) {
      const bool placed =
          this->KeepsGaps() ? block.ID > previous.ID && block.ID >= position : block.ID == position;
      PanicIf(!placed, " wrong block index");
      // The ID is placed by now, so that one less cannot overflow.
      PanicIf(block.ID - 1 == previous.ID && block.PreviousHash != previousHash, " wrong previous hash");
      previous.ID = block.ID;
      previousHash = block.GetHash();
    });
  }

  // Always raises "updating block forbidden": data blocks are never rewritten.
  void Update(int64_t, const TBlock&) override { RaiseError("updating block forbidden"); }

  // block.GetHash(). The last block hashed is remembered with its hash, so that
  // a block appended and then linked to by the next one is hashed once; a
  // remembered hash is used only for a byte-identical block. The IDs are
  // compared first: a run of appends hashes a new block each time.
  TBlockHash HashOf(const TBlock& block) {
    if (!FHashed || block.ID != FHashedBlock.ID || std::memcmp(&FHashedBlock, &block, sizeof(TBlock)) != 0) {
      CopyRecord(FHashedBlock, block);
      FHashedHash = block.GetHash();
      FHashed = true;
    }
    return FHashedHash;
  }

 protected:
  // A block of ID 0 (made here from NewBlock) gets `index` and the hash of the
  // last block. A block that arrives with its ID must already carry both, or it
  // is refused with EPanicException (code 2) and the chain is not changed.
  void LinkBlock(int64_t index, TBlock& block) override {
    const TBlockHash lastHash = HashOf(this->LastBlock());
    if (block.ID == 0) {
      block.ID = index;
      block.PreviousHash = lastHash;
      return;
    }
    PanicIf(block.ID != index, " wrong block index");
    PanicIf(block.PreviousHash != lastHash, " wrong previous hash");
  }
  // A streamed block carries its index as ID: one of ID 0 would pass LinkBlock as
  // made here and be linked anew, so the chain would keep a block the peer lacks.
  void CheckStreamBlock(int64_t index, const TBlock& block) override {
    PanicIf(block.ID != index, " wrong block index");
  }
  // A block the chain holds must come back unchanged: raises EChainFork otherwise.
  // The record is compared byte for byte, which is what equal hashes would
  // stand for, without hashing both.
  void CheckHeldBlock(int64_t index, const TBlock& block) override {
    const TBlock held = this->Get(index);
    if (std::memcmp(&held, &block, sizeof(TBlock)) != 0) throw EChainFork(this->FDataName, index);
  }

 private:
  // Panic with the data name before `text`; the message is made only on failure,
  // since the checks run for every block.
  void PanicIf(bool broken, const char* text) const {
    if (broken) Panic(true, this->FDataName + text);
  }

  bool FHashed = false;
  TBlock FHashedBlock{};
  TBlockHash FHashedHash;
};

// A ledger header declares each of its chains with ZT_EXTERN_DATA_CHAIN(T) and
// the ledger's unit compiles it once with ZT_INSTANTIATE_DATA_CHAIN(T), instead
// of every unit that uses the chain compiling it again.
#define ZT_DATA_CHAIN_TEMPLATES(how, T)        \
  ZT_BASE_CHAIN_TEMPLATES(how, TDataBlock<T>); \
  how template class TDataChain<T>
#define ZT_EXTERN_DATA_CHAIN(T) ZT_DATA_CHAIN_TEMPLATES(extern, T)
#define ZT_INSTANTIATE_DATA_CHAIN(T) ZT_DATA_CHAIN_TEMPLATES(, T)
