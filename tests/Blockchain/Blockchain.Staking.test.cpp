/*
 * Checks stakes and returns against the running state of each token holding. Stake and return
 * blocks link back to the previous one of their own kind, and the state block, found by the
 * holding's ID, keeps the staked amount with the index of the last block applied of each kind.
 * Those indexes let an update recognise a block it has already counted.
 */
#include "Blockchain.Staking.h"

#include <gtest/gtest.h>

#include "LedgerFixture.h"

namespace {

class StakingChains : public ::testing::Test {
 protected:
  void SetUp() override { L.BuildHistory(); }

  TStateStakingChain& States() { return *L.Db.StateStakingChain(); }

  TLedgerFixture L;
};

TEST_F(StakingChains, StakesAndReturnsAreLinkedPerHolding) {
  const auto& h = L.History;
  const auto first = L.Db.StakingChain()->Get(h.Stake);
  EXPECT_EQ(first.Data.TokenID, h.BobAbc);
  EXPECT_EQ(first.Data.StakeDays, 30u);
  EXPECT_EQ(first.Data.DelegateAccountID, h.Carol);
  EXPECT_EQ(first.Data.FromBlock, 0);
  EXPECT_EQ(L.Db.StakingChain()->Get(h.SecondStake).Data.FromBlock, h.Stake);

  const auto unstake = L.Db.UnstakingChain()->Get(h.Unstake);
  EXPECT_EQ(unstake.Data.StakingBlock, h.Stake);
  EXPECT_EQ(unstake.Data.FromBlock, 0);

  const auto state = States().Get(h.BobAbc).Data;
  EXPECT_EQ(state.Amount, 1000u);  // two stakes of 10.00, one returned
  EXPECT_EQ(state.LastStakingBlock, h.SecondStake);
  EXPECT_EQ(state.LastUnstakingBlock, h.Unstake);
}

TEST_F(StakingChains, UpdatesApplyEachBlockOnce) {
  const auto& h = L.History;
  auto state = States().Get(h.BobAbc);
  States().UpdateStaking(state, 500, h.SecondStake);  // already applied
  States().UpdateStaking(state, 500, 1);              // older
  States().UpdateUnstaking(state, 500, h.Unstake);
  EXPECT_EQ(States().Get(h.BobAbc).Data.Amount, 1000u);

  // A higher index is new: 1000 + 500 = 1500, both in the block passed in and in the chain.
  States().UpdateStaking(state, 500, h.SecondStake + 1);
  EXPECT_EQ(state.Data.Amount, 1500u);
  EXPECT_EQ(States().Get(h.BobAbc).Data.LastStakingBlock, h.SecondStake + 1);

  // Block 0 belongs to no holding, so the update leaves it unchanged in the chain and in the
  // caller's copy.
  auto zero = States().Get(0);
  States().UpdateStaking(zero, 500, 99);
  EXPECT_EQ(States().Get(0).Data.Amount, 0u);
  EXPECT_EQ(zero.Data.LastStakingBlock, 0);
}

TEST_F(StakingChains, ReturningAStakeTwiceSubtractsAgainUntilItOverflows) {
  const auto& h = L.History;
  // The history already returned this stake once. A further return is a new block with a higher
  // index, so it is applied too: 1000 - 1000 = 0.
  L.Unstake(h.Stake);
  EXPECT_EQ(States().Get(h.BobAbc).Data.Amount, 0u);
  const auto before = States().Get(h.BobAbc);
  try {
    // 0 - 1000 cannot be held in an unsigned amount, so the update throws and the state keeps its
    // amount and last block.
    L.Unstake(h.Stake);
    FAIL() << "the staked amount went below zero";
  } catch (const ERequireException& e) {
    EXPECT_EQ(e.Message(), "amount overflow");
  }
  const auto after = States().Get(h.BobAbc);
  EXPECT_EQ(after.Data.Amount, 0u);
  EXPECT_EQ(after.Data.LastUnstakingBlock, before.Data.LastUnstakingBlock);
}

TEST_F(StakingChains, ExtendedStateBlocksAreZeroButTheirID) {
  States().SetCount(States().Count() + 2);
  const auto block = States().Get(States().Count() - 1);
  EXPECT_EQ(block.ID, States().Count() - 1);
  EXPECT_EQ(block.Status, 0);
  EXPECT_EQ(block.Data.Amount, 0u);
  EXPECT_EQ(block.Data.LastStakingBlock, 0);
}

}  // namespace
