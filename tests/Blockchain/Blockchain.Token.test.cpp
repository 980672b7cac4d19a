/*
 * Checks how holdings are looked up, how their balances are stored and how locked amounts are
 * summed. The TokenChains tests run on a fixture whose SetUp writes a fixed history first, so the
 * indices in History name existing blocks. The locked-token test opens its own ledger without that
 * history. A holding's index also addresses its balance block, which ties the owned and state
 * chains together.
 */
#include "Blockchain.Token.h"

#include <gtest/gtest.h>

#include "LedgerFixture.h"

namespace {

class TokenChains : public ::testing::Test {
 protected:
  void SetUp() override { L.BuildHistory(); }

  // A failed lookup must leave its output block as it was, and the ID -7 makes any write to it
  // visible.
  TOwnedTokenChain::TBlock Marker() {
    auto block = Owned().NewBlock();
    block.ID = -7;
    return block;
  }
  TOwnedTokenChain& Owned() { return *L.Db.OwnedTokenChain(); }

  TLedgerFixture L;
};

TEST_F(TokenChains, NewHoldings) {
  const auto& h = L.History;
  const auto supply = Owned().Get(h.AliceAbc);
  EXPECT_EQ(supply.Status, kStatusSupplyHolding);
  EXPECT_EQ(supply.Data.HoldAmount, 2500u);  // 2.5 % of 100000
  EXPECT_TRUE(supply.Data.Owned(int32_t(h.Alice), int32_t(h.Abc)));
  EXPECT_FALSE(supply.Data.Owned(int32_t(h.Alice), int32_t(h.Bob0)));
  const auto carol = Owned().Get(h.CarolAbc);
  EXPECT_EQ(carol.Status, 1);
  EXPECT_EQ(carol.Data.HoldAmount, 0u);
  // Both chains must stay equally long, since a holding's index is used to fetch its balance.
  EXPECT_EQ(L.Db.StateTokenChain()->Count(), Owned().Count());
}

TEST_F(TokenChains, GetTokenByAccount) {
  const auto& h = L.History;
  auto block = Marker();
  ASSERT_TRUE(Owned().GetTokenByAccount(int32_t(h.Bob), int32_t(h.Abc), block));
  EXPECT_EQ(block.ID, h.BobAbc);
  EXPECT_EQ(block.Data.Address.ToString(), "BobAbcHolding");

  // A second holding of the same token is never found: the lower index wins.
  const int64_t duplicate = L.NewHolding(h.Bob, h.Abc, "BobAbcAgain");
  ASSERT_TRUE(Owned().GetTokenByAccount(int32_t(h.Bob), int32_t(h.Abc), block));
  EXPECT_EQ(block.ID, h.BobAbc);
  EXPECT_GT(duplicate, h.BobAbc);

  const struct {
    // The pair 0/0 has to miss too, although a zero-filled record would carry just these values.
    int64_t account, ico;
  } misses[] = {{0, 0}, {0, h.Abc}, {h.Carol, h.Bob0}, {h.Alice, 0}, {99, h.Abc}};
  for (const auto& miss : misses) {
    block = Marker();
    EXPECT_FALSE(Owned().GetTokenByAccount(int32_t(miss.account), int32_t(miss.ico), block));
    EXPECT_EQ(block.ID, -7) << miss.account << "/" << miss.ico;
  }
}

TEST_F(TokenChains, GetTokenByAddressComparesTheStoredBytes) {
  auto block = Marker();
  ASSERT_TRUE(Owned().GetTokenByAddress("CarolAbcHolding", block));
  EXPECT_EQ(block.ID, L.History.CarolAbc);

  // The address fills 32 characters, and the search with "tail" appended still finds it, so
  // characters past the 32nd do not count.
  const std::string full(32, 'Z');
  const int64_t fullHolding = L.NewHolding(L.History.Carol, L.History.Bob0, full);
  ASSERT_TRUE(Owned().GetTokenByAddress(full + "tail", block));
  EXPECT_EQ(block.ID, fullHolding);

  // Case matters, and neither an empty string nor a prefix one character short may match.
  for (const char* miss : {"carolabcholding", "", "CarolAbcHoldin", "nowhere"}) {
    block = Marker();
    EXPECT_FALSE(Owned().GetTokenByAddress(miss, block)) << miss;
    EXPECT_EQ(block.ID, -7) << miss;
  }
}

TEST_F(TokenChains, UpdateBalanceLeavesBlockZeroAlone) {
  auto& states = *L.Db.StateTokenChain();
  auto zero = states.Get(0);
  // Neither the block passed in nor the stored one may change, because issues and burns name token
  // 0 as their missing side.
  states.UpdateBalance(zero, 55, 9, TDirect::From);
  EXPECT_EQ(zero.Data.Amount, 0u);
  EXPECT_EQ(states.Get(0).Data.Amount, 0u);

  auto carol = states.Get(L.History.CarolAbc);
  states.UpdateBalance(carol, 55, 9, TDirect::From);
  const auto stored = states.Get(L.History.CarolAbc);
  EXPECT_EQ(stored.Data.Amount, 55u);
  EXPECT_EQ(stored.Data.LastBlock, 9);
  EXPECT_EQ(stored.Data.Direct, TDirect::From);
  EXPECT_EQ(stored.Status, 1);
  EXPECT_EQ(stored.ID, L.History.CarolAbc);
}

TEST(LockedTokens, LockedAmountSumsTheHoldingsBlocks) {
  TLedgerFixture l;
  auto& locked = *l.Db.LockedTokenChain();
  // A holding without locked blocks sums to 0 rather than raising.
  for (int64_t id = 0; id < 10; ++id) EXPECT_EQ(locked.LockedAmount(id), 0u);
  const struct {
    int64_t tokenID;
    TAmount amount;
  } blocks[] = {{7, 10}, {3, 4}, {7, 5}};
  for (const auto& b : blocks) {
    auto block = locked.NewBlock();
    block.Data.TokenID = b.tokenID;
    block.Data.Amount = b.amount;
    locked.Add(block);
  }
  EXPECT_EQ(locked.LockedAmount(7), 15u);
  EXPECT_EQ(locked.LockedAmount(3), 4u);
  EXPECT_EQ(locked.LockedAmount(0), 0u);

  // Two blocks of 2^63 add up to 2^64, one more than 64 bits hold; unchecked, the sum would wrap
  // to 0.
  for (int i = 0; i < 2; ++i) {
    auto block = locked.NewBlock();
    block.Data.TokenID = 8;
    block.Data.Amount = TAmount(1) << 63;
    locked.Add(block);
  }
  try {
    locked.LockedAmount(8);
    FAIL() << "the sum passed the largest amount";
  } catch (const ERequireException& e) {
    EXPECT_EQ(e.Message(), "amount overflow");
  }
}

}  // namespace
