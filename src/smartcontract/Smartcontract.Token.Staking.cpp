// The "Token" contract's staking of the native coin and its two distributions:
// the royalty to the stakers of a token and the award to its holders.

#include <algorithm>
#include <iterator>
#include <vector>

#include "Blockchain.Account.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Royalty.h"
#include "Lib.Text.h"
#include "Smartcontract.Token.h"

namespace {

constexpr char kStakedSymbol[] = "QVX";
constexpr long double kMinStake = 10;  // whole coins

// The system accounts whose holdings of the native coin on mainnet earn no award.
constexpr int64_t kMainnetSystemHolders[] = {5960, 6654};

// a × b ÷ c, truncated, without intermediate overflow; the result must fit
// (a ≤ c or b ≤ c).
TAmount MulDiv(TAmount a, TAmount b, TAmount c) { return TAmount((unsigned __int128)a * b / c); }

struct THolder {
  int64_t AccountID;
  TAmount Amount;
};

// The holdings of `symbol` with their balances in chain order, without the
// issuer's and, for the native coin on mainnet, the system accounts'.
std::vector<THolder> HoldersOf(TBlockchain& blockchain, const std::string& symbol) {
  std::vector<THolder> holders;
  const TIcoChain::TBlock ico = blockchain.IcoChain()->GetBySymbol(symbol);
  if (ico.ID == 0) return holders;
  const bool systemExcluded = blockchain.IsMainnet() && SameTextAscii(symbol, kStakedSymbol);
  const TDefer holdStates = blockchain.StateTokenChain()->OpenDefer();
  for (const auto& holding : *blockchain.OwnedTokenChain()) {
    const int64_t owner = holding.Data.OwnerID;
    if (holding.Data.IcoID != ico.ID || owner == ico.Data.OwnerID) continue;
    if (systemExcluded && std::ranges::find(kMainnetSystemHolders, owner) != std::end(kMainnetSystemHolders))
      continue;
    holders.push_back({owner, blockchain.StateTokenChain()->Get(holding.ID).Data.Amount});
  }
  return holders;
}

}  // namespace

void TContractToken::Stake(const TDataStake& data) {
  Require(FromToken.Get(data.TokenID, 0, 0));
  Require(IsOwner(FromToken.OwnedToken.Data.OwnerID), "foreign token");
  Require(Ico.Get(FromToken.OwnedToken.Data.IcoID));
  Require(Ico.Ico.Data.Symbol.ToString() == kStakedSymbol, "invalid token");
  Require(data.Amount >= kMinStake, "insufficient staking size");
  const TAmount amount = Ico.Ico.Data.ToAmount(data.Amount);
  if (amount == 0) return;
  Require(FromToken.AvailableAmount(amount, 1));
  FromToken.Stake(amount, data.DelegateAccountID, data.StakeDays);
}

void TContractToken::Unstake(const TDataUnstake& data) {
  const auto staking = Blockchain.StakingChain()->Get(data.StakingID);
  Require(FromToken.Get(staking.Data.TokenID, 0, 0));
  const int64_t days = (TUnixTime::Now().Data - staking.TimeEvent.Data) / kSecondsPerStakeDay;
  Require(days >= int64_t(staking.Data.StakeDays), "staking time less than require");
  Require(IsOwner(FromToken.OwnedToken.Data.OwnerID), "invalid staking account");
  for (int64_t index = FromToken.StateStaking.Data.LastUnstakingBlock; index != 0;) {
    const auto unstaking = Blockchain.UnstakingChain()->Get(index);
    Require(unstaking.Data.StakingBlock != data.StakingID, "already unstake");
    index = unstaking.Data.FromBlock;
  }
  FromToken.Unstake(staking);
}

TAmount TContractToken::StakeWeight(int64_t tokenID, TUnixTime now) {
  TAmount weight = 0;
  // A stake is returned only after its end, so the returns need no look.
  for (int64_t index = Blockchain.StateStakingChain()->Get(tokenID).Data.LastStakingBlock; index > 0;) {
    const auto stake = Blockchain.StakingChain()->Get(index);
    if (stake.TimeEvent.Data + int64_t(stake.Data.StakeDays) * kSecondsPerStakeDay > now.Data)
      weight = TAmountHelper::SafeAdd(weight, StakeWeightOf(stake.Data.Amount, stake.Data.StakeDays));
    index = stake.Data.FromBlock;
  }
  return weight;
}

void TContractToken::Royalty(const TDataRoyalty& data) {
  // Every holding and its stakes are read; the files stay open throughout.
  const TDefer holds[] = {
      Blockchain.IcoChain()->OpenDefer(),          Blockchain.OwnedTokenChain()->OpenDefer(),
      Blockchain.StateTokenChain()->OpenDefer(),   Blockchain.TransferChain()->OpenDefer(),
      Blockchain.StateStakingChain()->OpenDefer(), Blockchain.StakingChain()->OpenDefer()};
  const TIcoChain::TBlock holdersIco = Blockchain.IcoChain()->GetBySymbol(data.HoldersSymbol);
  const bool found = FromToken.Get(data.TokenID, 0, 0);
  Require(found && IsOwner(FromToken.OwnedToken.Data.OwnerID), "foreign token");
  // Only what may leave the holding is shared: its hold, stakes and locks stay.
  const TAmount total = FromToken.Available();
  const int64_t paidIcoID = FromToken.OwnedToken.Data.IcoID;

  // Per account: its holding of the paid token and the weight of all its stakes
  // of the holders' token.
  struct TEntry {
    int64_t Token = 0;
    TAmount Weight = 0;
  };
  std::vector<TEntry> entries(size_t(Blockchain.AccountChain()->Count()));
  TAmount totalWeight = 0;
  const TUnixTime now = TUnixTime::Now();
  for (const auto& holding : *Blockchain.OwnedTokenChain()) {
    const int64_t owner = holding.Data.OwnerID;
    if (owner <= 0 || owner >= int64_t(entries.size())) continue;
    if (holding.Data.IcoID == paidIcoID) entries[size_t(owner)].Token = holding.ID;
    if (holding.Data.IcoID == holdersIco.ID) {
      const TAmount weight = StakeWeight(holding.ID, now);
      entries[size_t(owner)].Weight = TAmountHelper::SafeAdd(entries[size_t(owner)].Weight, weight);
      totalWeight = TAmountHelper::SafeAdd(totalWeight, weight);
    }
  }

  TAmount distributed = 0;
  for (size_t account = 1; totalWeight > 0 && account < entries.size(); ++account) {
    const TEntry& entry = entries[account];
    if (entry.Token == FromToken.OwnedToken.ID || entry.Weight == 0) continue;
    const TAmount share = MulDiv(entry.Weight, total, totalWeight);
    if (share == 0) continue;
    if (entry.Token != 0)
      Require(ToToken.Get(entry.Token, 0, 0));
    else
      ToToken.Create(int64_t(account), paidIcoID, "", 1, 0);
    Move(ToToken, share);
    distributed += share;
  }
  AddRoyaltyBlock(distributed);
}

void TContractToken::Award(const std::string& holdersSymbol, const std::string& paidSymbol, int64_t payerID,
                           long double amount) {
  Require(Ico.Get(paidSymbol));
  Require(FromToken.Get(0, payerID, Ico.Ico.ID));
  const TAmount units = Ico.Ico.Data.ToAmount(amount);
  Require(FromToken.AvailableAmount(units, 1));
  const std::vector<THolder> holders = HoldersOf(Blockchain, holdersSymbol);
  TAmount total = 0;
  for (const THolder& holder : holders) total = TAmountHelper::SafeAdd(total, holder.Amount);

  TAmount distributed = 0;
  for (const THolder& holder : holders) {
    if (total == 0 || holder.AccountID == payerID) continue;
    const TAmount share = MulDiv(holder.Amount, units, total);
    if (share == 0) continue;
    ToToken.Create(0, holder.AccountID, Ico.Ico.ID, "", 1, 0);
    Move(ToToken, share);
    distributed += share;
  }
  AddRoyaltyBlock(distributed);
}

void TContractToken::AddRoyaltyBlock(TAmount distributed) {
  auto block = Blockchain.RoyaltyChain()->NewBlock();
  block.Data.TokenID = FromToken.OwnedToken.ID;
  block.Data.TransferLastBlock = FromToken.StateToken.Data.LastBlock;
  block.Data.Royalty = distributed;
  AppendBlock(Blockchain, *Blockchain.RoyaltyChain(), block, Request.TimeEvent);
}
