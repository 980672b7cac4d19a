#pragma once
// The transfer chain "tokens-transfer": one block per token movement, naming the
// paying and the receiving holding with each one's balance after the move and
// its previous transfer. A holding's transfers form a list, newest first, from
// its state's LastBlock through the FromBlock of its side down to 0.

#include <cstddef>
#include <cstdint>

#include "Blockchain.DataChain.h"
#include "Blockchain.DataTypes.h"
#include "Blockchain.Types.h"

// One side of a transfer.
struct TTknFromTo {
  int64_t TokenID;    // the holding; 0 for none (the source of an issue, the sink of a burn)
  TAmount Amount;     // the holding's balance after the transfer
  int64_t FromBlock;  // the holding's previous transfer; 0 for none
};
static_assert(offsetof(TTknFromTo, Amount) == 8 && offsetof(TTknFromTo, FromBlock) == 16 &&
              sizeof(TTknFromTo) == 24);

struct TBlockTransfer {
  TAmount Delta;  // moved from side 1 to side 2
  // The side with code d (TDirect::From = 1 pays, TDirect::To = 2 receives) is
  // Tkn[d - 1].
  TTknFromTo Tkn[2];
};
static_assert(offsetof(TBlockTransfer, Tkn) == 8 && sizeof(TBlockTransfer) == 56);
static_assert(offsetof(TDataBlock<TBlockTransfer>, Data) == 48 &&
              offsetof(TDataBlock<TBlockTransfer>, TimeEvent) == 104 &&
              sizeof(TDataBlock<TBlockTransfer>) == 112);

// Compiled once, in Blockchain.Transfer.cpp.
ZT_EXTERN_DATA_CHAIN(TBlockTransfer);

class TTransferChain : public TDataChain<TBlockTransfer> {
 public:
  using TDataChain::TDataChain;
};
