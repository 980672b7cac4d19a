// The check of a whole chain database (TBlockchain::Validate).

#include <string>
#include <vector>

#include "Blockchain.Core.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"
#include "Lib.Types.h"

namespace {

void InvalidBalance(int64_t tokenID) {
  Require(false, "invalid balance token_id=" + std::to_string(tokenID));
}

}  // namespace

void TBlockchain::Validate() {
  for (const auto& chain : FChains) chain->Validate();
  // The master chain is registered last: without it there is no whole database.
  if (FMasterChain == nullptr) return;
  ValidateBalances();
}

void TBlockchain::ValidateBalances() {
  // One balance per holding, summed from every transfer in chain order. A
  // transfer naming a holding that does not exist has no balance to move.
  const int64_t holdings = OwnedTokenChain()->Count();
  std::vector<TAmount> balances(size_t(holdings), 0);
  const auto balance = [&](int64_t tokenID) -> TAmount& {
    if (tokenID < 0 || tokenID >= holdings) InvalidBalance(tokenID);
    return balances[size_t(tokenID)];
  };
  for (const TTransferChain::TBlock& transfer : *TransferChain()) {
    const int64_t to = transfer.Data.Tkn[int(TDirect::To) - 1].TokenID;
    const int64_t from = transfer.Data.Tkn[int(TDirect::From) - 1].TokenID;
    if (to != 0) balance(to) = TAmountHelper::SafeAdd(balance(to), transfer.Data.Delta);
    if (from != 0) balance(from) = TAmountHelper::SafeSub(balance(from), transfer.Data.Delta);
  }

  // A state block without a holding can only hold nothing.
  for (const TStateTokenChain::TBlock& state : *StateTokenChain()) {
    const TAmount expected = state.ID >= 0 && state.ID < holdings ? balances[size_t(state.ID)] : 0;
    if (state.Data.Amount != expected) InvalidBalance(state.ID);
  }
}
