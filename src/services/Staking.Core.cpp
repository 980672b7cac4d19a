#include "Staking.Core.h"

#include <algorithm>

#include "Blockchain.Core.h"
#include "Blockchain.Staking.h"
#include "Blockchain.Token.h"
#include "UI.Intf.h"

namespace {

bool LowerID(const TStaking& a, const TStaking& b) { return a.ID < b.ID; }

// Moves `tail` (ordered by `less`) to the end of `items` (ordered too) and
// merges it in, moving only the items that come after the first of it. `tail`
// is left empty, its room kept for the next.
template <typename T, typename TLess>
void MergeIn(std::vector<T>& items, std::vector<T>& tail, TLess less) {
  const size_t kept = items.size();
  items.insert(items.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
  tail.clear();
  const auto middle = items.begin() + ptrdiff_t(kept);
  if (middle == items.end()) return;
  std::inplace_merge(std::upper_bound(items.begin(), middle, *middle, less), middle, items.end(), less);
}

}  // namespace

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
  FRanks.clear();
  FStakingAmount = 0;
  FTokenID = 0;
  FIco = {};
  FCoinUnit = 1;
}

void TStakingCore::SetAccount(int64_t accountID) {
  Reset(accountID);
  if (accountID != 0) FindHolding();
  DoStaking();
  DoUpdateStaking();
}

void TStakingCore::FindHolding() {
  // An account may log in before the coin is defined (a new chain): the
  // definition is read again until it exists.
  if (FIco.ID == 0) {
    FIco = FBlockchain.IcoChain()->GetBySymbol(FStakingSymbol);
    FCoinUnit = TAmountHelper::Unit(FIco.Data.Decimals);
  }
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

long double TStakingCore::ToCoins(TAmount amount) const { return (long double)amount / FCoinUnit; }

bool TStakingCore::Scan() {
  TStateStakingChain& states = *FBlockchain.StateStakingChain();
  const TDefer holdState = states.OpenDefer();
  // A holding whose staking state is not written yet has nothing staked.
  if (FTokenID >= states.Count()) return false;
  const TBlockStateStaking state = states.Get(FTokenID).Data;
  FStakingAmount = ToCoins(state.Amount);
  TStakingChain& stakes = *FBlockchain.StakingChain();
  TUnstakingChain& returns = *FBlockchain.UnstakingChain();
  // Held open for a walk rather than opened again for every block.
  const TDefer holdStakes = state.LastStakingBlock > FLastStakingBlock ? stakes.OpenDefer() : TDefer();
  const TDefer holdReturns = state.LastUnstakingBlock > FLastUnstakingBlock ? returns.OpenDefer() : TDefer();
  // Each link must point to an older block: a damaged one ends the walk
  // instead of looping. The walk goes to ever lower IDs, so it meets each
  // stake once, and it stays above the stakes listed before: only a damaged
  // block's ID needs the search for one of them.
  const int64_t lastListed = FStakings.empty() ? 0 : FStakings.back().ID;
  TStakings& added = FAdded;
  added.clear();
  for (int64_t index = state.LastStakingBlock; index > FLastStakingBlock;) {
    const TStakingChain::TBlock stake = stakes.Get(index);
    if (stake.ID > lastListed || Find(stake.ID) == nullptr) {
      TStaking& staking = added.emplace_back();
      staking.ID = stake.ID;
      staking.DelegateAccountID = stake.Data.DelegateAccountID;
      staking.Amount = ToCoins(stake.Data.Amount);
      staking.Symbol = FStakingSymbol;
      staking.StakeDate = stake.TimeEvent.ToLocalDateTime();
      staking.StakeDays = stake.Data.StakeDays;
    }
    if (stake.Data.FromBlock >= index) break;
    index = stake.Data.FromBlock;
  }
  FLastStakingBlock = std::max(FLastStakingBlock, state.LastStakingBlock);
  bool found = !added.empty();
  Insert(added);

  for (int64_t index = state.LastUnstakingBlock; index > FLastUnstakingBlock;) {
    const TUnstakingChain::TBlock unstake = returns.Get(index);
    if (TStaking* staking = Find(unstake.Data.StakingBlock)) {
      staking->Unstaked = true;
      staking->UnstakeDate = unstake.TimeEvent.ToLocalDateTime();
      found = true;
    }
    if (unstake.Data.FromBlock >= index) break;
    index = unstake.Data.FromBlock;
  }
  FLastUnstakingBlock = std::max(FLastUnstakingBlock, state.LastUnstakingBlock);
  return found;
}

TStaking* TStakingCore::Find(int64_t id) {
  TStaking key;
  key.ID = id;
  const auto at = std::lower_bound(FStakings.begin(), FStakings.end(), key, LowerID);
  return at != FStakings.end() && at->ID == id ? &*at : nullptr;
}

void TStakingCore::Insert(TStakings& added) {
  if (added.empty()) return;
  // The numbers change by what the new stakes add, so that a few new stakes
  // cost a pass over the list rather than a sort of it.
  std::vector<TRank>& fresh = FFreshRanks;
  fresh.clear();
  for (const TStaking& staking : added) fresh.push_back({staking.StakeDate, staking.ID});
  // The walk brings them newest first as a rule.
  std::reverse(fresh.begin(), fresh.end());
  if (!std::is_sorted(fresh.begin(), fresh.end(), Older)) std::sort(fresh.begin(), fresh.end(), Older);
  // How many of `ranks` (oldest first) are newer than `staking`.
  const auto newerIn = [](const std::vector<TRank>& ranks, const TStaking& staking) {
    const TRank rank{staking.StakeDate, staking.ID};
    return int32_t(ranks.end() - std::upper_bound(ranks.begin(), ranks.end(), rank, Older));
  };
  // Each stake moves down by the new stakes newer than it; a new stake comes
  // after the stakes newer than it, old and new. When every new stake is the
  // newer, as blocks in time order make them, every stake moves alike and no
  // old one comes before a new one.
  const bool newest = FRanks.empty() || Older(FRanks.back(), fresh.front());
  if (newest) {
    for (TStaking& staking : FStakings) staking.Num += int32_t(fresh.size());
  } else if (Older(FRanks.front(), fresh.back())) {
    // Stakes newer than every new one keep their numbers, and those older than
    // every new one all move alike.
    for (TStaking& staking : FStakings) {
      const TRank rank{staking.StakeDate, staking.ID};
      if (Older(fresh.back(), rank)) continue;
      staking.Num += Older(rank, fresh.front()) ? int32_t(fresh.size()) : newerIn(fresh, staking);
    }
  }
  for (TStaking& staking : added)
    staking.Num = (newest ? 0 : newerIn(FRanks, staking)) + newerIn(fresh, staking) + 1;
  MergeIn(FRanks, fresh, Older);
  // The walk brings the stakes highest ID first: turned round, they are in order.
  std::reverse(added.begin(), added.end());
  if (!std::is_sorted(added.begin(), added.end(), LowerID)) std::sort(added.begin(), added.end(), LowerID);
  MergeIn(FStakings, added, LowerID);
}

void TStakingCore::DoStaking() {
  if (FAccountID == 0) return;
  if (FTokenID == 0) FindHolding();
  if (FTokenID != 0 && Scan()) DoUpdateStaking();
}

void TStakingCore::DoUpdateStaking() {
  UI().SetStakingBalance(FStakingSymbol, FStakingAmount);
  UI().DoUpdateStakings(FStakings);
}
