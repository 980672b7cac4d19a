#pragma once
// Each holding's balance summed from the transfers that name it, in chain
// order, beside the balances "tokens-state" holds: Validate's check of the
// balances, which the background check runs in steps.

#include <cstdint>
#include <vector>

#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"

class TBalanceSums {
 public:
  // Holdings 0 .. `holdings` - 1 may be named from now on; never fewer than before.
  void SetHoldings(int64_t holdings);
  // Moves the transfer's amount. A holding out of range raises
  // ERequireException "invalid balance token_id=<ID>", a sum out of range
  // "amount overflow".
  void Add(const TTransferChain::TBlock& transfer);
  // Raises "invalid balance token_id=<ID>" unless `state` holds its holding's
  // sum; a state block without a holding can only hold nothing.
  void Compare(const TStateTokenChain::TBlock& state) const;

 private:
  std::vector<TAmount> FSums;
};
