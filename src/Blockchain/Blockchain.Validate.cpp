// The check of a whole chain database (TBlockchain::Validate).

#include "Blockchain.BalanceSums.h"
#include "Blockchain.Core.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"

void TBlockchain::Validate() {
  for (const auto& chain : FChains) chain->Validate();
  // The master chain is registered last: without it there is no whole database.
  if (FMasterChain == nullptr) return;
  ValidateBalances();
}

void TBlockchain::ValidateBalances() {
  // A transfer naming a holding that does not exist has no balance to move.
  TBalanceSums sums;
  sums.SetHoldings(OwnedTokenChain()->Count());
  for (const TTransferChain::TBlock& transfer : *TransferChain()) sums.Add(transfer);
  for (const TStateTokenChain::TBlock& state : *StateTokenChain()) sums.Compare(state);
}
