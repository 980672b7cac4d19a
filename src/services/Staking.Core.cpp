#include "Staking.Core.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Blockchain.Core.h"
#include "Blockchain.Royalty.h"
#include "Blockchain.Staking.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"
#include "Lib.Report.h"
#include "Services.ReadBlocks.h"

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

TStakingCore::TStakingCore(TBlockchain& blockchain, TQueriesCore& queriesCore, TStakingReports reports)
    : FBlockchain(blockchain), FQueriesCore(queriesCore), FReports(std::move(reports)) {
  // No screen is told at creation: the network switch that follows reports.
  Reset(0);
}

void TStakingCore::DoSwitchNetwork(const std::string&) { SetAccount(0); }

void TStakingCore::Reset(int64_t accountID) {
  FAccountID = accountID;
  FLastStakingBlock = 0;
  FLastUnstakingBlock = 0;
  FHoldingsRead = 0;
  FRoyaltiesRead = 0;
  FTerms.clear();
  FEarning.clear();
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
  const int64_t from = FHoldingsRead;
  FHoldingsRead = count;
  ReadBlocks(holdings, from, count, [this](const TOwnedTokenChain::TBlock& holding) {
    if (holding.Data.OwnerID != FAccountID || holding.Data.IcoID != FIco.ID) return true;
    FTokenID = holding.ID;
    return false;
  });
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
  std::vector<TFound>& found = FFound;
  found.clear();
  for (int64_t index = state.LastStakingBlock; index > FLastStakingBlock;) {
    const TStakingChain::TBlock stake = stakes.Get(index);
    if (stake.ID > lastListed || Find(stake.ID) == nullptr) {
      found.push_back({stake.ID, stake.Data.DelegateAccountID, stake.Data.Amount,
                       stake.TimeEvent.ToLocalDateTime(), stake.Data.StakeDays});
      FTerms[stake.ID] = {stake.TimeEvent.Data, stake.Data.StakeDays, stake.Data.Amount, {}};
    }
    if (stake.Data.FromBlock >= index) break;
    index = stake.Data.FromBlock;
  }
  FLastStakingBlock = std::max(FLastStakingBlock, state.LastStakingBlock);
  bool changed = !found.empty();
  Insert(found);

  for (int64_t index = state.LastUnstakingBlock; index > FLastUnstakingBlock;) {
    const TUnstakingChain::TBlock unstake = returns.Get(index);
    if (TStaking* staking = Find(unstake.Data.StakingBlock)) {
      staking->Unstaked = true;
      staking->UnstakeDate = unstake.TimeEvent.ToLocalDateTime();
      changed = true;
    }
    if (unstake.Data.FromBlock >= index) break;
    index = unstake.Data.FromBlock;
  }
  FLastUnstakingBlock = std::max(FLastUnstakingBlock, state.LastUnstakingBlock);
  // After the stakes: a royalty counts the stakes made before it.
  if (ScanRoyalties()) changed = true;
  return changed;
}

bool TStakingCore::ScanRoyalties() {
  TRoyaltyChain& royalties = *FBlockchain.RoyaltyChain();
  const int64_t count = royalties.Count();
  // Block 0 is no payment.
  const int64_t from = std::max<int64_t>(FRoyaltiesRead, 1);
  FRoyaltiesRead = std::max(FRoyaltiesRead, count);
  if (FTerms.empty() || from >= count) return false;
  int64_t firstStart = std::numeric_limits<int64_t>::max();
  for (const auto& [id, terms] : FTerms) firstStart = std::min(firstStart, terms.Start);
  // The payments since the first stake by payer and time, with the last
  // transfer each wrote: a payment's shares are transfers of its time from its
  // payer, written before its block.
  std::map<std::pair<int64_t, int64_t>, int64_t> payments;
  int64_t earliest = std::numeric_limits<int64_t>::max();
  ReadBlocks(royalties, from, count, [&](const TRoyaltyChain::TBlock& royalty) {
    if (royalty.Data.Royalty == 0 || royalty.TimeEvent.Data < firstStart) return;
    payments[{royalty.Data.TokenID, royalty.TimeEvent.Data}] = royalty.Data.TransferLastBlock;
    earliest = std::min(earliest, royalty.TimeEvent.Data);
  });
  if (payments.empty()) return false;
  TStateTokenChain& balances = *FBlockchain.StateTokenChain();
  if (FTokenID >= balances.Count()) return false;
  TTransferChain& transfers = *FBlockchain.TransferChain();
  const TDefer holdTransfers = transfers.OpenDefer();
  bool earned = false;
  // The holding's transfers newest first, back to the earliest payment; each
  // link must point to an older block, so a damaged one ends the walk.
  for (int64_t index = balances.Get(FTokenID).Data.LastBlock; index > 0;) {
    const TTransferChain::TBlock transfer = transfers.Get(index);
    if (transfer.TimeEvent.Data < earliest) break;
    const TBlockTransfer& data = transfer.Data;
    const bool received = data.Tkn[1].TokenID == FTokenID;
    if (received) {
      const auto payment = payments.find({data.Tkn[0].TokenID, transfer.TimeEvent.Data});
      if (payment != payments.end() && index <= payment->second && Share(transfer.TimeEvent.Data, data.Delta))
        earned = true;
    } else if (data.Tkn[0].TokenID != FTokenID) {
      break;
    }
    const int64_t next = data.Tkn[received ? 1 : 0].FromBlock;
    if (next >= index) break;
    index = next;
  }
  return earned;
}

bool TStakingCore::Share(int64_t time, TAmount share) {
  // The royalty weighed every stake running at its time; the holding's share
  // is split by the same weights.
  const auto weightAt = [time](const TTerms& terms) {
    const bool running =
        terms.Start <= time && time < terms.Start + int64_t(terms.Days) * kSecondsPerStakeDay;
    return running ? (long double)StakeWeightOf(terms.Amount, terms.Days) : 0.0L;
  };
  long double total = 0;
  for (const auto& [id, terms] : FTerms) total += weightAt(terms);
  if (total <= 0) return false;
  const long double coins = ToCoins(share);
  for (auto& [id, terms] : FTerms) {
    const long double weight = weightAt(terms);
    TStaking* staking = weight > 0 ? Find(id) : nullptr;
    if (staking == nullptr) continue;
    const long double part = coins * weight / total;
    if (terms.Earnings.empty()) FEarning.push_back(id);
    terms.Earnings.push_back({time, part});
    staking->Profit += part;
  }
  return true;
}

void TStakingCore::DescribeEarnings(TStaking& staking, const TTerms& terms, int64_t now,
                                    long double today) const {
  // Whole days run so far, at least one: the yearly rate of a stake that
  // earned on its first day is not infinite.
  const int64_t end = std::min(now, terms.Start + int64_t(terms.Days) * kSecondsPerStakeDay);
  const int64_t days = std::max<int64_t>(1, (end - terms.Start) / kSecondsPerStakeDay);
  staking.DailyProfit = staking.Profit / days;
  staking.APY = staking.Amount > 0 ? staking.Profit / staking.Amount * 365 / days : 0;
  staking.Profits.assign(kProfitDays, 0);
  for (const TEarning& earning : terms.Earnings) {
    const long double day = std::floor(TUnixTime{earning.Time}.ToLocalDateTime());
    const long double ago = today - day;
    if (ago >= 0 && ago < kProfitDays) staking.Profits[kProfitDays - 1 - size_t(ago)] += earning.Coins;
  }
}

TStaking* TStakingCore::Find(int64_t id) {
  TStaking key;
  key.ID = id;
  const auto at = std::lower_bound(FStakings.begin(), FStakings.end(), key, LowerID);
  return at != FStakings.end() && at->ID == id ? &*at : nullptr;
}

void TStakingCore::Describe(TStaking& staking, const TFound& found, int32_t num) const {
  staking.ID = found.ID;
  staking.Num = num;
  staking.DelegateAccountID = found.DelegateAccountID;
  staking.Amount = ToCoins(found.Amount);
  staking.Symbol = FStakingSymbol;
  staking.StakeDate = found.StakeDate;
  staking.StakeDays = found.StakeDays;
}

void TStakingCore::Insert(const std::vector<TFound>& found) {
  if (found.empty()) return;
  // Stakes are numbered from the oldest, so that new stakes, which come
  // newest as blocks do, take the next numbers and leave the others alone.
  std::vector<TRank>& fresh = FFreshRanks;
  fresh.clear();
  // The walk brings them newest first as a rule.
  for (auto at = found.rbegin(); at != found.rend(); ++at) fresh.push_back({at->StakeDate, at->ID});
  if (!std::is_sorted(fresh.begin(), fresh.end(), Older)) std::sort(fresh.begin(), fresh.end(), Older);
  // How many of `ranks` (oldest first) are older than `rank`.
  const auto olderIn = [](const std::vector<TRank>& ranks, const TRank& rank) {
    return int32_t(std::lower_bound(ranks.begin(), ranks.end(), rank, Older) - ranks.begin());
  };
  const bool newest = FRanks.empty() || Older(FRanks.back(), fresh.front());
  if (!newest) {
    // A stake older than one listed moves those newer than it up; the listed
    // stakes older than every new one keep their numbers.
    for (TStaking& staking : FStakings) {
      const TRank rank{staking.StakeDate, staking.ID};
      if (Older(rank, fresh.front())) continue;
      staking.Num += Older(fresh.back(), rank) ? int32_t(fresh.size()) : olderIn(fresh, rank);
    }
  }
  const auto numOf = [&](const TFound& stake) {
    const TRank rank{stake.StakeDate, stake.ID};
    return (newest ? int32_t(FRanks.size()) : olderIn(FRanks, rank)) + olderIn(fresh, rank) + 1;
  };
  // The walk brings the stakes highest ID first, above the listed ones as a
  // rule: taken from the back, they go straight to the list's end.
  const bool ordered = std::is_sorted(found.begin(), found.end(),
                                      [](const TFound& a, const TFound& b) { return a.ID > b.ID; });
  if (ordered && (FStakings.empty() || found.back().ID > FStakings.back().ID)) {
    // Room for as many again, so that the list seldom moves as it grows.
    if (FStakings.capacity() < FStakings.size() + found.size())
      FStakings.reserve(2 * (FStakings.size() + found.size()));
    for (auto at = found.rbegin(); at != found.rend(); ++at)
      Describe(FStakings.emplace_back(), *at, numOf(*at));
  } else {
    TStakings& added = FAdded;
    added.clear();
    for (const TFound& stake : found) Describe(added.emplace_back(), stake, numOf(stake));
    std::sort(added.begin(), added.end(), LowerID);
    MergeIn(FStakings, added, LowerID);
  }
  MergeIn(FRanks, fresh, Older);
}

void TStakingCore::DoStaking() {
  if (FAccountID == 0) return;
  if (FTokenID == 0) FindHolding();
  if (FTokenID != 0 && Scan()) DoUpdateStaking();
}

void TStakingCore::DoUpdateStaking() {
  const TUnixTime now = Clock();
  const long double today = std::floor(now.ToLocalDateTime());
  for (const int64_t id : FEarning)
    if (TStaking* staking = Find(id)) DescribeEarnings(*staking, FTerms.at(id), now.Data, today);
  Report(FReports.SetStakingBalance, FStakingSymbol, FStakingAmount);
  Report(FReports.DoUpdateStakings, FStakings);
}
