// The builders of the "Token" contract's staking.

#include <cstdlib>

#include "Blockchain.Core.h"
#include "Blockchain.Staking.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "Transaction.Core.h"
#include "Transaction.Types.Nft.h"

namespace {

// Builds the signed requests that lock tokens for a number of days and release them again. Both
// work on a holding, one account's entry for one token: staking finds it by symbol and account,
// and unstaking reaches it through the stake's TokenID to learn who may withdraw. The time of the
// stake and its StakeDays decide when that is possible.
constexpr int64_t kSecondsPerDay = 86400;
// The longest stake that the token contract's stake weights reward; a longer one
// would only lock the tokens.
constexpr uint32_t kMaxStakeDays = 372;

}  // namespace

TBytes TTransactionCore::GetRequestStakeToken(int32_t accountID, const std::string& tokenSymbol,
                                              long double amount, int32_t delegateAccountID,
                                              uint32_t stakeDays) {
  Require(accountID != 0, "unknown account");
  TIcoChain::TBlock token{};
  TOwnedTokenChain::TBlock holding{};
  RequireHolding(tokenSymbol, accountID, token, holding);
  Require(delegateAccountID >= 0, "invalid delegate account");
  Require(stakeDays <= kMaxStakeDays, "wrong StakeDays");

  TDataStake payload;
  // TokenID is the ID of the holding, not of the token; GetRequestUnstakeToken relies on this when
  // it looks up the owner.
  payload.TokenID = int32_t(holding.ID);
  payload.Amount = amount;
  payload.DelegateAccountID = delegateAccountID;
  payload.StakeDays = stakeDays;
  return Signed(NewRequest(accountID, "", "Token", "Stake", payload.Format()));
}

TBytes TTransactionCore::GetRequestUnstakeToken(int32_t accountID, int32_t stakingID) {
  Require(accountID != 0, "unknown account");
  Require(Blockchain.StakingChain()->Exists(stakingID), "unknown staking");
  const auto stake = Blockchain.StakingChain()->Get(stakingID);
  const int32_t owner = Blockchain.OwnedTokenChain()->Get(stake.Data.TokenID).Data.OwnerID;
  Require(owner == accountID, "invalid staking account");
  // The division drops the started day: 4 days and 23 hours count as 4, so a stake of 5 days is
  // still refused.
  const int64_t days = std::llabs(TUnixTime::Now().Data - stake.TimeEvent.Data) / kSecondsPerDay;
  if (days < int64_t(stake.Data.StakeDays)) {
    TUnixTime until = stake.TimeEvent;
    // The end is counted from the stake's own time, 5 days being 432000 seconds, and is shown in
    // local time.
    until.Data += int64_t(stake.Data.StakeDays) * kSecondsPerDay;
    Require(false, GetUIText(TUIText::StakeIsNotCompleted) + ": " +
                       FormatUIText(TUIText::WithdrawnFrom, {FormatDayMonthTime(until.ToLocalDateTime())}));
  }

  TDataUnstake payload;
  payload.StakingID = stakingID;
  return Signed(NewRequest(accountID, "", "Token", "Unstake", payload.Format()));
}
