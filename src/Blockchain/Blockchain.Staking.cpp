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

namespace {

// A stake of StakeDays in [MinDays, MaxDays] weighs its amount × Numerator / Denominator.
struct TStakeWindow {
  uint32_t MinDays, MaxDays;
  TAmount Numerator, Denominator;
};
constexpr TStakeWindow kStakeWindows[] = {
    {28, 31, 1, 1}, {84, 93, 11, 10}, {168, 186, 115, 100}, {252, 279, 12, 10}, {336, 372, 135, 100},
};

}  // namespace

TAmount StakeWeightOf(TAmount amount, uint32_t days) {
  for (const TStakeWindow& window : kStakeWindows)
    if (window.MinDays <= days && days <= window.MaxDays)
      // Every factor is at most 1.35, so amount × numerator fits in 128 bits and the result in 64.
      return TAmount((unsigned __int128)amount * window.Numerator / window.Denominator);
  return 0;
}
