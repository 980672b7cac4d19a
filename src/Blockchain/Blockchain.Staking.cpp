#include "Blockchain.Staking.h"

ZT_INSTANTIATE_DATA_CHAIN(TBlockStaking);
ZT_INSTANTIATE_DATA_CHAIN(TBlockUnstaking);
ZT_INSTANTIATE_DYNAMIC_CHAIN(TBlockStateStaking);

void TStateStakingChain::UpdateStaking(TBlock& block, TAmount amount, int64_t blockIndex) {
  if (block.ID == 0 || block.Data.LastStakingBlock >= blockIndex) return;
  block.Data.Amount = TAmountHelper::SafeAdd(block.Data.Amount, amount);
  block.Data.LastStakingBlock = blockIndex;
  Update(block.ID, block);
}

void TStateStakingChain::UpdateUnstaking(TBlock& block, TAmount amount, int64_t blockIndex) {
  if (block.ID == 0 || block.Data.LastUnstakingBlock >= blockIndex) return;
  block.Data.Amount = TAmountHelper::SafeSub(block.Data.Amount, amount);
  block.Data.LastUnstakingBlock = blockIndex;
  Update(block.ID, block);
}
