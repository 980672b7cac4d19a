/*
 * Tests what a stake does for its holder, from its making and return to the payments shared out by
 * it. The fixture writes stakes directly with a chosen age, which lets a test have running and
 * finished stakes without waiting, while the contract's own calls are used where their checks
 * matter. Royalty shares a payer's free balance by the weight of running QVX stakes, and Award
 * shares a given amount by plain holdings; both leave a royalty block that tells how much was paid
 * out.
 */
#include <gtest/gtest.h>

#include "Blockchain.Royalty.h"
#include "Smartcontract.Token.h"
#include "TokenFixture.h"

namespace {

constexpr int64_t kDay = 86400;

class TokenStaking : public TTokenFixture {
 protected:
  TokenStaking() {
    Qvx = CreateToken(kAdministrator, "QVX", "Qvx", 0, 0, 0);
    Paid = CreateToken(2, "PAID", "Paid", 100000, 0, 0);
  }
  // A stake written as made `age` seconds before `now`.
  int64_t StakeAt(int64_t tokenID, TAmount amount, uint32_t days, int64_t age, int64_t now) {
    Time.Data = now - age - 1;  // the fixture's writes step the time first
    return Stake(tokenID, amount, days, 0);
  }
  static std::string StakeParams(int64_t tokenID, long double amount) {
    TDataStake data;
    data.TokenID = int32_t(tokenID);
    data.Amount = amount;
    data.DelegateAccountID = 6;
    data.StakeDays = 30;
    return data.Format();
  }
  static std::string UnstakeParams(int64_t stakingID) {
    TDataUnstake data;
    data.StakingID = int32_t(stakingID);
    return data.Format();
  }
  static std::string RoyaltyParams(int64_t tokenID, const std::string& holdersSymbol) {
    TDataRoyalty data;
    data.TokenID = int32_t(tokenID);
    data.HoldersSymbol = holdersSymbol;
    return data.Format();
  }

  int64_t Qvx = 0, Paid = 0;
};

// Only lengths of 1, 3, 6, 9 or 12 months count, a month being 28 to 31 days: three months run
// from 3 * 28 = 84 to 3 * 31 = 93 days. A stake of 1000 then weighs 1000, 1100, 1150, 1200 or
// 1350, and any length tried between the windows weighs nothing.
TEST_F(TokenStaking, AStakeWeighsByItsWindowWhileItRuns) {
  const int64_t now = kStartTime + 1000 * kDay;
  struct TCase {
    uint32_t Days;
    int64_t Age;
    TAmount Weight;
  };
  const TCase cases[] = {
      {27, kDay, 0},
      {28, kDay, 1000},
      {31, kDay, 1000},
      {32, kDay, 0},
      {83, kDay, 0},
      {84, kDay, 1100},
      {93, kDay, 1100},
      {94, kDay, 0},
      {100, kDay, 0},
      {167, kDay, 0},
      {168, kDay, 1150},
      {186, kDay, 1150},
      {187, kDay, 0},
      {251, kDay, 0},
      {252, kDay, 1200},
      {279, kDay, 1200},
      {280, kDay, 0},
      {335, kDay, 0},
      {336, kDay, 1350},
      {372, kDay, 1350},
      {373, kDay, 0},
      // Running until its last second, over at its end.
      {30, 30 * kDay - 1, 1000},
      {30, 30 * kDay, 0},
      {30, 31 * kDay, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Days << " days, " << c.Age << " s old");
    // Fund makes a new holding here, so the stakes of earlier cases do not add to this weight. The
    // fixture's stake needs no balance behind it.
    const int64_t holding = Fund(4, Qvx, 0);
    StakeAt(holding, 1000, c.Days, c.Age, now);
    EXPECT_EQ(ContractOf(4).StakeWeight(holding, TUnixTime{now}), c.Weight);
  }
  // The weights of a holding's running stakes add up.
  const int64_t holding = Fund(4, Qvx, 0);
  StakeAt(holding, 100, 30, kDay, now);
  StakeAt(holding, 100, 90, kDay, now);
  StakeAt(holding, 100, 30, 40 * kDay, now);
  // 100 for the 30 days and 110 for the 90 days; the third stake ended ten days ago and adds
  // nothing.
  EXPECT_EQ(ContractOf(4).StakeWeight(holding, TUnixTime{now}), 210u);
}

TEST_F(TokenStaking, OnlyTheOwnerStakesAvailableQvx) {
  const int64_t holding = Fund(4, Qvx, 1000);
  const int64_t other = Fund(4, Paid, 1000);
  struct TCase {
    int64_t Sender, Token;
    long double Amount;
    std::string Error;
  };
  // The one valid case has to come last: the checks after the loop read the newest stake and count
  // on 10 of the 1000 coins being reserved.
  const TCase cases[] = {
      {4, holding, 9.5, "insufficient staking size"},
      {4, other, 10, "invalid token"},
      {5, holding, 10, "foreign token"},
      {4, 0, 10, "token not found"},
      {4, holding, 1001, "insufficient funds"},
      {4, holding, 10, ""},
  };
  for (const TCase& c : cases) {
    const auto files = DataFiles();
    EXPECT_EQ(Call(c.Sender, "Stake", StakeParams(c.Token, c.Amount)), c.Error);
    if (!c.Error.empty()) {
      EXPECT_EQ(DataFiles(), files);
    }
  }
  const auto stake = Db.StakingChain()->Get(Db.StakingChain()->Count() - 1);
  EXPECT_EQ(stake.Data.TokenID, holding);
  EXPECT_EQ(stake.Data.Amount, 10u);
  EXPECT_EQ(stake.Data.StakeDays, 30u);
  EXPECT_EQ(stake.Data.DelegateAccountID, 6);
  // The staked coins stay in the balance but cannot leave it.
  EXPECT_EQ(Balance(holding), 1000u);
  // With 10 coins staked, 990 of the 1000 are free, so 991 is one too many.
  EXPECT_EQ(Call(4, "Transfer", TransferParams(holding, 0, 5, 991)), "insufficient funds");
  EXPECT_EQ(Call(4, "Transfer", TransferParams(holding, 0, 5, 990)), "");
}

TEST_F(TokenStaking, AStakeIsReturnedOnceAfterItsDays) {
  const int64_t now = TUnixTime::Now().Data;
  const int64_t holding = Fund(4, Qvx, 1000);
  // One stake is almost a day short of its 30 days and the other a minute past them, so the time
  // the test itself takes cannot change the outcome.
  const int64_t early = StakeAt(holding, 100, 30, 29 * kDay + 3600, now);
  const int64_t due = StakeAt(holding, 200, 30, 30 * kDay + 60, now);
  EXPECT_EQ(Db.StateStakingChain()->Get(holding).Data.Amount, 300u);

  EXPECT_EQ(Call(4, "Unstake", UnstakeParams(early)), "staking time less than require");
  EXPECT_EQ(Call(5, "Unstake", UnstakeParams(due)), "invalid staking account");
  ASSERT_EQ(Call(4, "Unstake", UnstakeParams(due)), "");
  // Only the returned 200 leave the staked sum of 300; the stake that is still running keeps its
  // 100.
  EXPECT_EQ(Db.StateStakingChain()->Get(holding).Data.Amount, 100u);
  EXPECT_EQ(Db.UnstakingChain()->Get(Db.UnstakingChain()->Count() - 1).Data.StakingBlock, due);
  EXPECT_EQ(Call(4, "Unstake", UnstakeParams(due)), "already unstake");
  EXPECT_EQ(Call(4, "Unstake", UnstakeParams(0)), "token not found");
}

TEST_F(TokenStaking, RoyaltySharesTheBalanceByStakeWeight) {
  const int64_t now = TUnixTime::Now().Data;
  // Account 4 stakes 110; account 5 stakes 110 and 220 from two holdings, so
  // its weight is 330; account 6's stake is over.
  StakeAt(Fund(4, Qvx, 110), 110, 30, kDay, now);
  StakeAt(Fund(5, Qvx, 110), 110, 30, kDay, now);
  StakeAt(Fund(5, Qvx, 220), 220, 30, kDay, now);
  StakeAt(Fund(6, Qvx, 500), 500, 30, 31 * kDay, now);
  const int64_t payer = Fund(kPlatform, Paid, 1000);
  const int64_t fourth = Fund(4, Paid, 0);

  EXPECT_EQ(Call(4, "Royalty", RoyaltyParams(payer, "QVX")), "foreign token");
  ASSERT_EQ(Call(kPlatform, "Royalty", RoyaltyParams(payer, "QVX")), "");
  // The weights are 110 and 330, together 440, so account 4 gets 1000 * 110 / 440 = 250 and
  // account 5 the other 750. Account 5 had no holding of the paid token; the payment makes one,
  // while account 6 gets none.
  EXPECT_EQ(Balance(fourth), 250u);
  EXPECT_EQ(BalanceOf(5, Paid), 750u);
  EXPECT_EQ(HoldingOf(6, Paid), 0);
  EXPECT_EQ(Balance(payer), 0u);
  const auto royalty = Db.RoyaltyChain()->Get(Db.RoyaltyChain()->Count() - 1);
  EXPECT_EQ(royalty.Data.TokenID, payer);
  EXPECT_EQ(royalty.Data.Royalty, 1000u);
  EXPECT_EQ(royalty.Data.TransferLastBlock, Db.TransferChain()->Count() - 1);
  EXPECT_EQ(Db.MasterChain()->Get(Db.MasterChain()->Count() - 1).Data.ChainID, 20);
}

// The payer keeps the larger of its two reserves and not their sum: with 100 held and 300 staked
// it shares 1000 - 300 = 700. A reserve above the balance leaves nothing to share and is not an
// error.
TEST_F(TokenStaking, RoyaltyPaysOutOnlyWhatTheHoldAndTheStakesLeave) {
  const int64_t now = TUnixTime::Now().Data;
  StakeAt(Fund(4, Qvx, 100), 100, 30, kDay, now);  // the only weight of "QVX"
  const struct {
    const char* Name;
    TAmount Hold, Staked, Shared;
  } cases[] = {
      {"the issuer's hold of 10 %", 100, 0, 900},
      {"a stake of the payer", 0, 300, 700},
      {"both: the larger reserve stays", 100, 300, 700},
      {"a reserve above the balance", 1500, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const int64_t payer = Fund(2, Paid, 1000, c.Hold);
    if (c.Staked != 0) Stake(payer, c.Staked, 30, 0);
    ASSERT_EQ(Call(2, "Royalty", RoyaltyParams(payer, "QVX")), "");
    EXPECT_EQ(Db.RoyaltyChain()->Get(Db.RoyaltyChain()->Count() - 1).Data.Royalty, c.Shared);
    EXPECT_EQ(Balance(payer), 1000 - c.Shared);
  }
}

// A token nobody stakes and a symbol that does not exist end the same way: the call succeeds and
// writes a royalty of 0. Its TransferLastBlock then still points at the transfer made before the
// call.
TEST_F(TokenStaking, RoyaltyWithoutStakersWritesOnlyItsBlock) {
  const int64_t payer = Fund(kPlatform, Paid, 1000);
  const int64_t lastTransfer = Db.TransferChain()->Count() - 1;
  for (const std::string symbol : {"QVX", "NONE"}) {
    ASSERT_EQ(Call(kPlatform, "Royalty", RoyaltyParams(payer, symbol)), "");
    EXPECT_EQ(Db.TransferChain()->Count() - 1, lastTransfer);
    const auto royalty = Db.RoyaltyChain()->Get(Db.RoyaltyChain()->Count() - 1);
    EXPECT_EQ(royalty.Data.Royalty, 0u);
    EXPECT_EQ(royalty.Data.TransferLastBlock, lastTransfer);
  }
  EXPECT_EQ(Balance(payer), 1000u);
}

// The issuer's 900 are left out, so the other 100 coins share the award: 50, 30 and 20 for
// accounts 4, 5 and 6. Account 6 pays, so its own 20 stay where they are and the royalty block
// shows 80.
TEST_F(TokenStaking, AwardPaysTheHoldersAndThePayerKeepsItsShare) {
  const int64_t holders = CreateToken(2, "HOLD", "Holders", 1000, 0, 0);
  Fund(2, holders, 900);  // the issuer's holding earns nothing
  Fund(4, holders, 50);
  Fund(5, holders, 30);
  Fund(6, holders, 20);
  const int64_t payer = Fund(6, Paid, 100);

  TContractToken contract = ContractOf(6);
  // One more than the payer holds. The refusal must leave the balance untouched, or the award of
  // exactly 100 that follows would fail.
  EXPECT_THROW(contract.Award("HOLD", "PAID", 6, 101), ERequireException);
  contract.Award("HOLD", "PAID", 6, 100);
  EXPECT_EQ(BalanceOf(4, Paid), 50u);
  EXPECT_EQ(BalanceOf(5, Paid), 30u);
  EXPECT_EQ(Balance(payer), 20u);
  EXPECT_EQ(HoldingOf(2, Paid), 0);
  const auto royalty = Db.RoyaltyChain()->Get(Db.RoyaltyChain()->Count() - 1);
  EXPECT_EQ(royalty.Data.TokenID, payer);
  EXPECT_EQ(royalty.Data.Royalty, 80u);
}

}  // namespace
