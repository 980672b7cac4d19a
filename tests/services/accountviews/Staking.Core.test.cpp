#include "Staking.Core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "LedgerFixture.h"
#include "Queries.Core.h"
#include "TokenFixture.h"
#include "ViewsFixture.h"

namespace {

constexpr TAmount kCoin = 100'000'000;  // QVX has 8 decimals here

class StakingCoreTest : public testing::Test, public TLedgerFixture {
 protected:
  StakingCoreTest() {
    Qvx = CreateToken(1, "QVX", "qvx", 0, 8, 0);
    Staker = Register("staker@example.com", "pw", "", "key");
    Other = Register("other@example.com", "pw", "", "key");
  }

  std::vector<int64_t> IDs() const {
    std::vector<int64_t> ids;
    for (const TStaking& staking : UI.Stakings) ids.push_back(staking.ID);
    return ids;
  }
  std::vector<int32_t> Nums() const {
    std::vector<int32_t> nums;
    for (const TStaking& staking : UI.Stakings) nums.push_back(staking.Num);
    return nums;
  }

  // A royalty of one share: the transfer and the payment's block at one time.
  void PayShare(int64_t payer, int64_t receiver, TAmount share) {
    const int64_t transfer = Transfer(payer, receiver, share);
    --Time.Data;
    PayRoyalty(payer, transfer, share);
  }

  TCallLog Log;
  TViewsUI UI{Log};
  TQueriesCore Queries{Db};
  int64_t Qvx = 0, Staker = 0, Other = 0;
};

TEST_F(StakingCoreTest, StakesComeInBlockOrderNumberedFromTheOldestAndReturnsMarkThem) {
  const int64_t holding = NewHolding(Staker, Qvx, "");
  const int64_t first = Stake(holding, 10 * kCoin, 30, 7);
  const int64_t second = Stake(holding, 20 * kCoin, 90, 0);
  const int64_t third = Stake(holding, 5 * kCoin, 30, 0);
  TStakingCore core(Db, Queries, StakingReportsTo(UI));
  core.SetAccount(Staker);
  EXPECT_EQ(IDs(), (std::vector<int64_t>{first, second, third}));
  EXPECT_EQ(Nums(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(UI.Stakings[0].DelegateAccountID, 7);
  EXPECT_EQ(UI.Stakings[1].Amount, 20);
  EXPECT_EQ(UI.Stakings[1].StakeDays, 90u);
  EXPECT_EQ(UI.Stakings[1].Symbol, "QVX");
  EXPECT_EQ(Log.Calls.back(), "UI.DoUpdateStakings 3");
  EXPECT_TRUE(Log.Has("UI.SetStakingBalance QVX 35"));

  Log.Clear();
  core.DoStaking();
  EXPECT_TRUE(Log.Calls.empty()) << "nothing new, nothing reported";

  const int64_t unstake = Unstake(first);
  core.DoStaking();
  ASSERT_EQ(UI.Stakings.size(), 3u);
  EXPECT_TRUE(UI.Stakings[0].Unstaked);
  EXPECT_EQ(UI.Stakings[0].UnstakeDate, Db.UnstakingChain()->Get(unstake).TimeEvent.ToLocalDateTime());
  EXPECT_FALSE(UI.Stakings[1].Unstaked);
  EXPECT_TRUE(Log.Has("UI.SetStakingBalance QVX 25"));

  Log.Clear();
  core.SetAccount(0);
  EXPECT_EQ(Log.Calls, (std::vector<std::string>{"UI.SetStakingBalance QVX 0", "UI.DoUpdateStakings 0"}));
}

// A royalty in the coin is shared among the holding's stakes running at its
// time by their weights (30 days: the amount, 90 days: 1.1 times it, 100 days:
// nothing); ordinary transfers, other payers' royalties and stakes made after
// a payment earn nothing.
TEST_F(StakingCoreTest, RoyaltiesInTheCoinBecomeTheRunningStakesProfit) {
  constexpr int64_t kDay = 86400;
  const int64_t holding = NewHolding(Staker, Qvx, "");
  const int64_t fees = NewHolding(Other, Qvx, "");
  Transfer(0, fees, 1000 * kCoin);
  const int64_t month = Stake(holding, 100 * kCoin, 30, 0);
  const int64_t quarter = Stake(holding, 300 * kCoin, 90, 0);
  const int64_t odd = Stake(holding, 50 * kCoin, 100, 0);
  const int64_t paidAt = Time.Data + 1;
  PayShare(fees, holding, 43 * kCoin);
  Transfer(fees, holding, 7 * kCoin);  // a plain transfer, no royalty
  const int64_t late = Stake(holding, 100 * kCoin, 30, 0);

  TStakingCore core(Db, Queries, StakingReportsTo(UI));
  core.Clock = [&] { return TUnixTime{paidAt + 2 * kDay}; };
  core.SetAccount(Staker);
  ASSERT_EQ(IDs(), (std::vector<int64_t>{month, quarter, odd, late}));
  const TStaking& first = UI.Stakings[0];
  EXPECT_NEAR(double(first.Profit), 10, 1e-9);
  EXPECT_NEAR(double(UI.Stakings[1].Profit), 33, 1e-9);
  EXPECT_EQ(UI.Stakings[2].Profit, 0);
  EXPECT_EQ(UI.Stakings[3].Profit, 0);
  EXPECT_TRUE(UI.Stakings[3].Profits.empty());
  // Two days run: 5 a day; 10 % of the amount in two days is a yearly rate of 18.25 (1825 %).
  EXPECT_NEAR(double(first.DailyProfit), 5, 1e-9);
  EXPECT_NEAR(double(first.APY), 18.25, 1e-9);
  ASSERT_EQ(first.Profits.size(), TStakingCore::kProfitDays);
  const long double paidDay = std::floor(TUnixTime{paidAt}.ToLocalDateTime());
  const long double today = std::floor(TUnixTime{paidAt + 2 * kDay}.ToLocalDateTime());
  const size_t paidBar = TStakingCore::kProfitDays - 1 - size_t(today - paidDay);
  EXPECT_NEAR(double(first.Profits[paidBar]), 10, 1e-9);
  EXPECT_NEAR(double(std::accumulate(first.Profits.begin(), first.Profits.end(), 0.0L)), 10, 1e-9);

  Log.Clear();
  core.DoStaking();
  EXPECT_TRUE(Log.Calls.empty()) << "a royalty counts once";

  // A later royalty of another payer to another holding leaves the stakes alone;
  // the next one to this holding adds to them, the late stake now sharing.
  const int64_t otherHolding = NewHolding(Other, Qvx, "");
  PayShare(fees, otherHolding, kCoin);
  core.DoStaking();
  EXPECT_TRUE(Log.Calls.empty());
  PayShare(fees, holding, 53 * kCoin);
  core.DoStaking();
  ASSERT_EQ(UI.Stakings.size(), 4u);
  EXPECT_NEAR(double(UI.Stakings[0].Profit), 20, 1e-9);
  EXPECT_NEAR(double(UI.Stakings[1].Profit), 66, 1e-9);
  EXPECT_NEAR(double(UI.Stakings[3].Profit), 10, 1e-9);

  core.SetAccount(0);
  EXPECT_TRUE(UI.Stakings.empty());
}

TEST_F(StakingCoreTest, AtEqualTimesTheHigherIDIsNewer) {
  const int64_t holding = NewHolding(Staker, Qvx, "");
  const int64_t first = Stake(holding, kCoin, 30, 0);
  --Time.Data;
  const int64_t second = Stake(holding, kCoin, 30, 0);
  ASSERT_EQ(Db.StakingChain()->Get(first).TimeEvent, Db.StakingChain()->Get(second).TimeEvent);
  TStakingCore core(Db, Queries, StakingReportsTo(UI));
  core.SetAccount(Staker);
  EXPECT_EQ(IDs(), (std::vector<int64_t>{first, second}));
  EXPECT_EQ(Nums(), (std::vector<int32_t>{1, 2}));
}

// Stakes arriving in batches whose times go forward, back and stay: after each
// batch the numbers are those of ordering every stake again.
TEST_F(StakingCoreTest, NumbersKeptBetweenLooksEqualThoseOfOrderingEveryStake) {
  const int64_t holding = NewHolding(Staker, Qvx, "");
  TStakingCore core(Db, Queries, StakingReportsTo(UI));
  core.SetAccount(Staker);
  struct TBatch {
    const char* Name;
    std::vector<int64_t> TimeSteps;  // added to the block time before each stake
  };
  const TBatch batches[] = {
      {"the first stakes", {10, 10, 10}},
      {"newer stakes", {5, 1}},
      {"stakes older than some kept ones", {-15, -1, -30}},
      {"a stake at a kept stake's time", {0}},
      {"stakes older than all", {-1000, 0, 3}},
      {"old and new mixed", {2000, -3000, 10, -5}},
  };
  for (const TBatch& batch : batches) {
    SCOPED_TRACE(batch.Name);
    for (const int64_t step : batch.TimeSteps) {
      Time.Data += step - 1;  // each write moves the time on by one
      Stake(holding, kCoin, 30, 0);
    }
    core.DoStaking();
    std::vector<const TStaking*> order;
    for (const TStaking& staking : core.Stakings()) order.push_back(&staking);
    std::sort(order.begin(), order.end(), [](const TStaking* a, const TStaking* b) {
      return a->StakeDate != b->StakeDate ? a->StakeDate < b->StakeDate : a->ID < b->ID;
    });
    for (size_t i = 0; i < order.size(); ++i)
      EXPECT_EQ(order[i]->Num, int32_t(i + 1)) << "stake " << order[i]->ID;
    const std::vector<int64_t> reported = IDs();
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(reported.size(), core.Stakings().size());
  }
}

TEST_F(StakingCoreTest, AnAccountWithoutTheCoinAtLogInIsPickedUpWhenItGetsSome) {
  NewHolding(Other, Qvx, "");
  TStakingCore core(Db, Queries, StakingReportsTo(UI));
  core.SetAccount(Staker);
  EXPECT_EQ(core.TokenID(), 0);
  EXPECT_TRUE(UI.Stakings.empty());

  const int64_t holding = NewHolding(Staker, Qvx, "");
  const int64_t stake = Stake(holding, 12 * kCoin, 30, 0);
  core.DoStaking();
  EXPECT_EQ(core.TokenID(), holding);
  EXPECT_EQ(IDs(), (std::vector<int64_t>{stake}));
  EXPECT_TRUE(Log.Has("UI.SetStakingBalance QVX 12"));
}

// An account that logged in before the coin was defined (a new chain) sees
// its stakes once the coin exists.
TEST(StakingBeforeTheCoin, StakesAppearForAnAccountThatLoggedInFirst) {
  TLedgerFixture chain;
  TCallLog log;
  TViewsUI ui{log};
  TQueriesCore queries{chain.Db};
  const int64_t staker = chain.Register("staker@example.com", "pw", "", "key");
  TStakingCore core(chain.Db, queries, StakingReportsTo(ui));
  core.SetAccount(staker);
  core.DoStaking();
  EXPECT_TRUE(ui.Stakings.empty());

  const int64_t qvx = chain.CreateToken(1, "QVX", "qvx", 0, 8, 0);
  const int64_t holding = chain.NewHolding(staker, qvx, "");
  const int64_t stake = chain.Stake(holding, 3 * kCoin, 30, 0);
  core.DoStaking();
  EXPECT_EQ(core.TokenID(), holding);
  ASSERT_EQ(ui.Stakings.size(), 1u);
  EXPECT_EQ(ui.Stakings[0].ID, stake);
  EXPECT_EQ(ui.Stakings[0].Amount, 3);
  EXPECT_TRUE(log.Has("UI.SetStakingBalance QVX 3"));
}

TEST_F(StakingCoreTest, ALinkThatDoesNotPointToAnOlderBlockEndsTheWalk) {
  const int64_t holding = NewHolding(Staker, Qvx, "");
  const int64_t first = Stake(holding, kCoin, 30, 0);
  // A stake whose link names itself, as a damaged chain could.
  auto state = Db.StateStakingChain()->Get(holding);
  auto looping = Db.StakingChain()->NewBlock();
  looping.Data.TokenID = holding;
  looping.Data.Amount = kCoin;
  looping.Data.StakeDays = 30;
  looping.Data.FromBlock = Db.StakingChain()->Count();
  const int64_t loopID = AddWithMaster(*Db.StakingChain(), 21, looping);
  Db.StateStakingChain()->UpdateStaking(state, kCoin, loopID);

  TStakingCore core(Db, Queries, StakingReportsTo(UI));
  core.SetAccount(Staker);
  EXPECT_EQ(IDs(), (std::vector<int64_t>{loopID}));
  EXPECT_NE(loopID, first);
}

// The contract's own royalty, paid from the fee account's coin to the stakers:
// each stake's profit is its part of what the contract paid its holding.
class StakingRoyaltyTest : public TTokenFixture {
 protected:
  static std::string RoyaltyParams(int64_t tokenID) {
    TDataRoyalty data;
    data.TokenID = int32_t(tokenID);
    data.HoldersSymbol = "QVX";
    return data.Format();
  }
  // A stake made a day before now; the fixture steps the time before each write.
  int64_t StakeADayAgo(int64_t tokenID, TAmount amount, uint32_t days) {
    Time.Data = TUnixTime::Now().Data - 86400 - 1;
    return Stake(tokenID, amount, days, 0);
  }

  TCallLog Log;
  TViewsUI UI{Log};
};

TEST_F(StakingRoyaltyTest, EachStakeEarnsItsWeightsPartOfWhatTheContractPaidItsHolding) {
  const int64_t qvx = CreateToken(kAdministrator, "QVX", "Qvx", 0, 0, 0);
  const int64_t holding = Fund(4, qvx, 1000);
  const int64_t month = StakeADayAgo(holding, 110, 30);    // weight 110
  const int64_t quarter = StakeADayAgo(holding, 220, 90);  // weight 242
  StakeADayAgo(Fund(5, qvx, 500), 110, 30);                // another account's, weight 110
  const int64_t fees = Fund(kPlatform, qvx, 462);
  TStakingCore core(Db, Queries, StakingReportsTo(UI));
  core.SetAccount(4);
  ASSERT_EQ(UI.Stakings.size(), 2u);
  EXPECT_EQ(UI.Stakings[0].Profit, 0);

  ASSERT_EQ(Call(kPlatform, "Royalty", RoyaltyParams(fees)), "");
  ASSERT_EQ(Balance(holding), 1000u + 352u) << "the contract paid the holding its weight's share";
  core.DoStaking();
  ASSERT_EQ(UI.Stakings.size(), 2u);
  EXPECT_EQ(UI.Stakings[0].ID, month);
  EXPECT_NEAR(double(UI.Stakings[0].Profit), 110, 1e-9);
  EXPECT_EQ(UI.Stakings[1].ID, quarter);
  EXPECT_NEAR(double(UI.Stakings[1].Profit), 242, 1e-9);
  EXPECT_NEAR(double(UI.Stakings[1].Profits.back()), 242, 1e-9) << "earned today";
  EXPECT_GT(UI.Stakings[1].APY, 0);
}

}  // namespace
