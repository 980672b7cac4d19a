#pragma once
// The "payments" chain: one block per share of a paid NFT market invoice,
// naming the share's purpose and percentage, the invoice in "contracts-result"
// and the transfer in "tokens-transfer" that moved it.

#include <cstddef>
#include <cstdint>

#include "Blockchain.DataChain.h"
#include "Blockchain.Nft.Types.h"
#include "Blockchain.Types.h"

struct TBlockDataPayment {
  TNftPurpose Purpose;
  TAmount Percent;   // the share's percentage × 10^10
  int64_t Payment;   // the invoice's ID in "contracts-result"
  int64_t Transfer;  // the transfer's ID in "tokens-transfer"
  int64_t Reserved;  // always 0
};
static_assert(offsetof(TBlockDataPayment, Purpose) == 0 && offsetof(TBlockDataPayment, Percent) == 8 &&
              offsetof(TBlockDataPayment, Payment) == 16 && offsetof(TBlockDataPayment, Transfer) == 24 &&
              offsetof(TBlockDataPayment, Reserved) == 32 && sizeof(TBlockDataPayment) == 40);
static_assert(offsetof(TDataBlock<TBlockDataPayment>, Data) == 48 &&
              sizeof(TDataBlock<TBlockDataPayment>) == 96);

// Compiled once, in Blockchain.Payments.cpp.
ZT_EXTERN_DATA_CHAIN(TBlockDataPayment);

class TPaymentsChain : public TDataChain<TBlockDataPayment> {
 public:
  using TDataChain::TDataChain;
};
