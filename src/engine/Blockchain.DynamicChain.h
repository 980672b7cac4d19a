#pragma once
// The chain of state records: one TDynamicBlock<T> per index, rewritten in place
// whenever the state it holds changes. Index and file position are the same
// number, and record p carries ID p. Record 0 is the all-zero initial record.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Blockchain.Chain.h"

// The state record: stored and streamed as this exact byte image, padding included.
template <typename T>
struct TDynamicBlock {
  int64_t ID;      // the record's own index
  uint8_t Status;  // stored, never interpreted by the engine
  T Data;
};

template <typename T>
class TDynamicChain : public TBaseChain<TDynamicBlock<T>> {
 public:
  using TBlock = TDynamicBlock<T>;

  static_assert(alignof(T) <= 8, "payload fields are at most 8-byte aligned");
  static_assert(offsetof(TBlock, ID) == 0 && offsetof(TBlock, Status) == 8);
  static_assert(offsetof(TBlock, Data) == (9 + alignof(T) - 1) / alignof(T) * alignof(T));
  static_assert(sizeof(TBlock) == (offsetof(TBlock, Data) + sizeof(T) + 7) / 8 * 8);

  using TBaseChain<TBlock>::TBaseChain;

  // Grows the chain to `value` records, all zero but their IDs, with one write,
  // also in cached-update mode. A value below Count raises EArgumentException and
  // writes nothing. In cached-update mode it is refused inside a transaction and
  // while appended blocks wait in the cache, whose indexes it would take.
  void SetCount(int64_t value) override {
    const TDefer hold = this->OpenDefer();
    const int64_t count = this->Count();
    if (value < count) throw EArgumentException(this->FDataName + " count cannot shrink");
    if (this->FCachedUpdates) {
      this->CheckNotInTransaction();
      Require(this->Cache.Additional.empty(), "cached blocks not applied");
    }
    if (value == count) return;
    std::vector<TBlock> blocks(size_t(value - count));
    std::memset(static_cast<void*>(blocks.data()), 0, blocks.size() * sizeof(TBlock));
    for (size_t i = 0; i < blocks.size(); ++i) LinkBlock(count + int64_t(i), blocks[i]);
    this->SeekIndex(count);
    this->WriteBuffer(blocks.data(), int64_t(blocks.size()));
    if (this->FCachedUpdates) this->Cache.MemoryIndex = value;
  }

  // Raises EPanicException (code 2) "wrong block index" at the first record that
  // does not carry its own index.
  void Validate() override {
    for (auto blocks = this->GetEnumerator(); blocks.MoveNext();)
      Panic(blocks.GetCurrent().ID != blocks.Index(), "wrong block index");
  }

  // Every record checked carries its position as ID.
  void CheckFile(int64_t depth) override {
    const int64_t count = this->CheckedFileCount();
    CheckRecords(this->CheckStart(count, depth), count);
  }

  void CheckRecords(int64_t first, int64_t end) override {
    const TDefer hold = this->OpenDefer();
    this->ForEachFileRecord(std::max<int64_t>(first, 0), std::min(end, this->FileCount()),
                            [this](int64_t position, const TBlock& block) {
                              if (block.ID != position) Panic(true, this->FDataName + " wrong block index");
                            });
  }

  // Replaces the record at `index`: in the cache in cached-update mode, in the
  // file otherwise (a write past the end extends the file). `block` keeps its ID.
  void Update(int64_t index, const TBlock& block) override {
    this->CheckAccess();
    if (this->FCachedUpdates) {
      this->JoinTransaction();
      this->Cache.Update(index, block);
      return;
    }
    const TDefer hold = this->OpenDefer();
    this->SeekIndex(index);
    this->WriteBlock(block);
  }

 protected:
  void LinkBlock(int64_t index, TBlock& block) override { block.ID = index; }
};

// As ZT_EXTERN_DATA_CHAIN and ZT_INSTANTIATE_DATA_CHAIN, for a chain of state records.
#define ZT_DYNAMIC_CHAIN_TEMPLATES(how, T)        \
  ZT_BASE_CHAIN_TEMPLATES(how, TDynamicBlock<T>); \
  how template class TDynamicChain<T>
#define ZT_EXTERN_DYNAMIC_CHAIN(T) ZT_DYNAMIC_CHAIN_TEMPLATES(extern, T)
#define ZT_INSTANTIATE_DYNAMIC_CHAIN(T) ZT_DYNAMIC_CHAIN_TEMPLATES(, T)
