#pragma once
// The royalty chain "royalty": one block per royalty payment of a holding to the
// holders of a token. The shares themselves are transfers; this is their summary.

#include <cstddef>
#include <cstdint>

#include "Blockchain.DataChain.h"
#include "Blockchain.Types.h"

struct TBlockRoyalty {
  int64_t TokenID;            // the paying holding
  int64_t TransferLastBlock;  // the payment's last transfer, or the holding's last before it
  TAmount Royalty;            // the sum of the shares paid
};
static_assert(offsetof(TBlockRoyalty, TransferLastBlock) == 8 && offsetof(TBlockRoyalty, Royalty) == 16 &&
              sizeof(TBlockRoyalty) == 24);
static_assert(offsetof(TDataBlock<TBlockRoyalty>, TimeEvent) == 72 &&
              sizeof(TDataBlock<TBlockRoyalty>) == 80);

// Compiled once, in Blockchain.Royalty.cpp.
ZT_EXTERN_DATA_CHAIN(TBlockRoyalty);

class TRoyaltyChain : public TDataChain<TBlockRoyalty> {
 public:
  using TDataChain::TDataChain;
};
