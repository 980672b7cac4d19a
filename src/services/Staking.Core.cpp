#include "Staking.Core.h"

#include <algorithm>

#include "Blockchain.Core.h"
#include "Blockchain.Staking.h"
#include "Blockchain.Token.h"
#include "UI.Intf.h"

TStakingCore::TStakingCore(TBlockchain& blockchain, TQueriesCore& queriesCore)
    : FBlockchain(blockchain), FQueriesCore(queriesCore) {
  // No screen is told at creation: the network switch that follows reports.
  Reset(0);
}

void TStakingCore::DoSwitchNetwork(const std::string&) { SetAccount(0); }

void TStakingCore::Reset(int64_t accountID) {
  FAccountID = accountID;
  FLastStakingBlock = 0;
  FLastUnstakingBlock = 0;
  FHoldingsRead = 0;
  FStakings.clear();
  FStakingAmount = 0;
  FTokenID = 0;
  FIco = {};
}

void TStakingCore::SetAccount(int64_t accountID) {
  Reset(accountID);
  if (accountID != 0) {
    FIco = FBlockchain.IcoChain()->GetBySymbol(FStakingSymbol);
    FindHolding();
  }
  DoStaking();
  DoUpdateStaking();
}

void TStakingCore::FindHolding() {
  TOwnedTokenChain& holdings = *FBlockchain.OwnedTokenChain();
  const int64_t count = holdings.Count();
  if (FIco.ID == 0 || FHoldingsRead >= count) return;
  // Block 0 is no holding; the search starts past it.
  const int64_t from = std::max<int64_t>(FHoldingsRead, 1);
  FHoldingsRead = count;
  if (from >= count) return;
  for (const TOwnedTokenChain::TBlock& holding : holdings.GetRange(from, count - 1)) {
    if (holding.Data.OwnerID == FAccountID && holding.Data.IcoID == FIco.ID) {
      FTokenID = holding.ID;
      return;
    }
  }
}

long double TStakingCore::ToCoins(TAmount amount) const {
  return TAmountHelper::SafeGet(amount, FIco.Data.Decimals);
}

bool TStakingCore::Scan() {
  TStateStakingChain& states = *FBlockchain.StateStakingChain();
  // A holding whose staking state is not written yet has nothing staked.
  if (FTokenID >= states.Count()) return false;
  const TBlockStateStaking state = states.Get(FTokenID).Data;
  FStakingAmount = ToCoins(state.Amount);
  bool found = false;

  TStakingChain& stakes = *FBlockchain.StakingChain();
  TUnstakingChain& returns = *FBlockchain.UnstakingChain();
  // Held open for the walks rather than opened again for every block.
  const TDefer holds[] = {stakes.OpenDefer(), returns.OpenDefer()};
  // Each link must point to an older block: a damaged one ends the walk
  // instead of looping.
  for (int64_t index = state.LastStakingBlock; index > FLastStakingBlock;) {
    const TStakingChain::TBlock stake = stakes.Get(index);
    const bool known = std::any_of(FStakings.begin(), FStakings.end(),
                                   [&](const TStaking& staking) { return staking.ID == stake.ID; });
    if (!known) {
      TStaking& staking = FStakings.emplace_back();
      staking.ID = stake.ID;
      staking.DelegateAccountID = stake.Data.DelegateAccountID;
      staking.Amount = ToCoins(stake.Data.Amount);
      staking.Symbol = FStakingSymbol;
      staking.StakeDate = stake.TimeEvent.ToLocalDateTime();
      staking.StakeDays = stake.Data.StakeDays;
      found = true;
    }
    if (stake.Data.FromBlock >= index) break;
    index = stake.Data.FromBlock;
  }
  FLastStakingBlock = std::max(FLastStakingBlock, state.LastStakingBlock);

  for (int64_t index = state.LastUnstakingBlock; index > FLastUnstakingBlock;) {
    const TUnstakingChain::TBlock unstake = returns.Get(index);
    for (TStaking& staking : FStakings) {
      if (staking.ID != unstake.Data.StakingBlock) continue;
      staking.Unstaked = true;
      staking.UnstakeDate = unstake.TimeEvent.ToLocalDateTime();
      found = true;
    }
    if (unstake.Data.FromBlock >= index) break;
    index = unstake.Data.FromBlock;
  }
  FLastUnstakingBlock = std::max(FLastUnstakingBlock, state.LastUnstakingBlock);
  return found;
}

void TStakingCore::DoStaking() {
  if (FAccountID == 0) return;
  if (FTokenID == 0) FindHolding();
  if (FTokenID != 0 && Scan()) DoUpdateStaking();
}

void TStakingCore::DoUpdateStaking() {
  // Newest first, the higher ID newer at equal times, numbered from 1; then
  // handed on in ID order.
  std::sort(FStakings.begin(), FStakings.end(), [](const TStaking& a, const TStaking& b) {
    return a.StakeDate != b.StakeDate ? a.StakeDate > b.StakeDate : a.ID > b.ID;
  });
  for (size_t i = 0; i < FStakings.size(); ++i) FStakings[i].Num = static_cast<int32_t>(i + 1);
  std::sort(FStakings.begin(), FStakings.end(), [](const TStaking& a, const TStaking& b) { return a.ID < b.ID; });
  UI().SetStakingBalance(FStakingSymbol, FStakingAmount);
  UI().DoUpdateStakings(FStakings);
}
