/*
 * Checks the requests for staking and unstaking: the order of the refusals, the limits on days,
 * and the parameters of accepted calls. Whether a stake can be withdrawn depends on the clock, so
 * the test makes its own stakes at the present time and compares them with one from the history
 * whose days are over.
 */
#include "BuilderFixture.h"
#include "Lib.Localization.h"
#include "Transaction.Types.Nft.h"

namespace {

class TStakingBuildersTest : public TBuilderFixture {};

}  // namespace

TEST_F(TStakingBuildersTest, StakeAndUnstakeChecksInOrder) {
  const int32_t bob = int32_t(History.Bob);
  const auto stake = [this](int32_t accountID, const std::string& symbol, int32_t delegate) {
    return [=, this] { return Core->GetRequestStakeToken(accountID, symbol, 2.5L, delegate, 30); };
  };
  const auto stakeFor = [this, bob](uint32_t days) {
    return [=, this] { return Core->GetRequestStakeToken(bob, "ABC", 2.5L, 0, days); };
  };
  const auto unstake = [this](int32_t accountID, int64_t stakingID) {
    return [=, this] { return Core->GetRequestUnstakeToken(accountID, int32_t(stakingID)); };
  };
  // Two stakes of Bob's made just now, for no days and for one day.
  Time = TUnixTime::Now();
  // A stake of 0 days can be withdrawn at once, while the next one is held for a day.
  const int64_t today = Stake(History.BobAbc, 1, 0, 0);
  const int64_t tomorrow = Stake(History.BobAbc, 1, 1, 0);
  // An account that holds no ABC gets the same message as an unknown symbol. 372 days is the
  // longest stake. 3000000000 read as a signed 32-bit number would be -1294967296, which an upper
  // limit alone would let through.
  ExpectChecks({
      {"stake without account", stake(0, "XYZ", -1), "unknown account"},
      {"stake unknown", stake(bob, "XYZ", -1), "unknown token"},
      {"stake without holding", stake(int32_t(Dave), "ABC", -1), "unknown token"},
      {"negative delegate", stake(bob, "ABC", -1), "invalid delegate account"},
      {"no delegate", stake(bob, "ABC", 0), ""},
      {"no days", stakeFor(0), ""},
      {"the longest rewarded stake", stakeFor(372), ""},
      {"longer", stakeFor(373), "wrong StakeDays"},
      {"negative as a number", stakeFor(3000000000u), "wrong StakeDays"},
      {"unstake without account", unstake(0, 999), "unknown account"},
      {"unstake nothing", unstake(bob, 999), "unknown staking"},
      {"unstake another's", unstake(int32_t(Dave), History.SecondStake), "invalid staking account"},
      {"unstake after its days", unstake(bob, History.SecondStake), ""},
      {"unstake a stake of no days", unstake(bob, today), ""},
  });
  // Before its day: the day it can be withdrawn is told.
  TUnixTime until = Time;
  // One day is 86400 seconds, counted from the time at which the stake was made.
  until.Data += 86400;
  EXPECT_EQ(MessageOf(unstake(bob, tomorrow)), "Stake is not completed: it can be withdrawn from " +
                                                   FormatDayMonthTime(until.ToLocalDateTime()));
  const TRequest staked = RequestOf(stake(bob, "ABC", 3)());
  EXPECT_EQ(staked.UserRandomKey, "");
  EXPECT_EQ(staked.Contract + "." + staked.Method, "Token.Stake");
  // The symbol has been replaced by the ID of Bob's ABC holding.
  EXPECT_EQ(staked.Params, std::to_string(History.BobAbc) +
                               "\x01"
                               "2.5\x01"
                               "3\x01"
                               "30");
  // The stake's ID is the whole of the parameters.
  EXPECT_EQ(ParamsOf(unstake(bob, today)()), std::to_string(today));
}
