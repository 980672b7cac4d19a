/*
 * Keeps one running sum per holding: SetHoldings sizes the table, Add books a transfer's Delta on
 * both its sides, and Compare tests a state block's amount against the sum.
 */
#include "Blockchain.BalanceSums.h"

#include <string>

#include "Lib.Types.h"

namespace {

void InvalidBalance(int64_t tokenID) {
  Require(false, "invalid balance token_id=" + std::to_string(tokenID));
}

}  // namespace

void TBalanceSums::SetHoldings(int64_t holdings) {
  // Grows only, so sums already booked survive a later call and new holdings start at 0.
  if (holdings > int64_t(FSums.size())) FSums.resize(size_t(holdings), 0);
}

void TBalanceSums::Add(const TTransferChain::TBlock& transfer) {
  const auto balance = [this](int64_t tokenID) -> TAmount& {
    if (tokenID < 0 || tokenID >= int64_t(FSums.size())) InvalidBalance(tokenID);
    return FSums[size_t(tokenID)];
  };
  const int64_t to = transfer.Data.Tkn[int(TDirect::To) - 1].TokenID;
  const int64_t from = transfer.Data.Tkn[int(TDirect::From) - 1].TokenID;
  // A side with ID 0 is skipped: a Delta of 5 from 0 to 7 only adds 5 to sum 7.
  if (to != 0) balance(to) = TAmountHelper::SafeAdd(balance(to), transfer.Data.Delta);
  if (from != 0) balance(from) = TAmountHelper::SafeSub(balance(from), transfer.Data.Delta);
}

void TBalanceSums::Compare(const TStateTokenChain::TBlock& state) const {
  const bool held = state.ID >= 0 && state.ID < int64_t(FSums.size());
  if (state.Data.Amount != (held ? FSums[size_t(state.ID)] : 0)) InvalidBalance(state.ID);
}
