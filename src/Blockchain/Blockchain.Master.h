#pragma once
// The master chain "master": one entry per data block of the network, in the
// order the blocks were produced, naming the block's chain, index and hash. The
// hash of its last entry sums up the whole database.

#include <cstddef>
#include <cstdint>

#include "Blockchain.DataTypes.h"
#include "Blockchain.SparseDataChain.h"

// A master entry's payload.
struct TBlockMaster {
  int32_t ChainID;       // chain ID of the chain holding the block
  int64_t BlockIndex;    // the block's ID in that chain
  TBlockHash BlockHash;  // GetHash of the block
};
static_assert(offsetof(TBlockMaster, ChainID) == 0 && offsetof(TBlockMaster, BlockIndex) == 8 &&
              offsetof(TBlockMaster, BlockHash) == 16 && sizeof(TBlockMaster) == 48);
static_assert(offsetof(TDataBlock<TBlockMaster>, Data) == 48 &&
              offsetof(TDataBlock<TBlockMaster>, TimeEvent) == 96 && sizeof(TDataBlock<TBlockMaster>) == 104);

// Compiled once, in Blockchain.Master.cpp.
ZT_EXTERN_SPARSE_DATA_CHAIN(TBlockMaster);

class TMasterChain : public TSparseDataChain<TBlockMaster> {
 public:
  using TSparseDataChain::TSparseDataChain;

  // GetHash of the last entry, a pending one included.
  TBlockHash GetLastBlockHash();
  // Raises ERequireException "master-chain wrong hash" when `hash` is not
  // GetLastBlockHash; changes nothing.
  void CheckLastBlockHash(const TBlockHash& hash);
};
