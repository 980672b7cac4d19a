/*
 * Checks how TBalancesCore turns the ledger into the holdings, balances and latest transactions of
 * one account. A test points B at an account with SetAccount, calls Update to read the ledger, and
 * compares the lists; entry i of Balances belongs to entry i of Tokens. B reads the same database
 * that F writes, so a test changes the ledger through F and then asks B again.
 */
#include "Balances.Core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LedgerFixture.h"
#include "Lib.Format.h"

namespace {

// Reduces transactions to their indexes, so that both the content and the order of a list are
// checked by one comparison.
std::vector<int64_t> Indexes(const Balances::TTransactions& transactions) {
  std::vector<int64_t> indexes;
  for (const auto& t : transactions) indexes.push_back(t.Index);
  return indexes;
}

class BalancesCore : public ::testing::Test {
 protected:
  void SetUp() override { F.BuildHistory(); }

  // F must stay declared before B: members are constructed in order of declaration, and B is built
  // from F.Db.
  TLedgerFixture F;
  TBalancesCore B{F.Db};
};

TEST_F(BalancesCore, BalancesOfEveryHoldingInChainOrder) {
  B.SetAccount(F.History.Bob);
  // SetAccount alone reads no holdings; the list stays empty until Update.
  EXPECT_TRUE(B.Balances().empty());
  B.Update();
  // An assertion that ends the test, because the lines below read entries 0 and 1.
  ASSERT_EQ(B.Tokens().size(), 2u);
  EXPECT_EQ(B.Tokens()[0].ID, F.History.BobB0b);
  EXPECT_EQ(B.Tokens()[1].ID, F.History.BobAbc);
  const struct {
    const char* symbol;
    const char* name;
    std::string amountS;
    double amount, available;
  } expected[] = {
      {"B0B", "Bob Token", "5000", 5000, 5000},
      // 27.00 ABC, of which 10.00 stay staked (two stakes, one returned).
      {"ABC", "Alpha Beta Coin", "27", 27, 17},
  };
  for (size_t i = 0; i < 2; ++i) {
    const Balances::TBalance& b = B.Balances()[i];
    EXPECT_EQ(b.Symbol, expected[i].symbol);
    EXPECT_EQ(b.Name, expected[i].name);
    EXPECT_EQ(b.AmountS, expected[i].amountS);
    EXPECT_DOUBLE_EQ(double(b.Amount), expected[i].amount) << i;
    EXPECT_DOUBLE_EQ(double(b.AvailableAmount), expected[i].available) << i;
    // Bob has been given no address in this test, so his balances carry an empty one.
    EXPECT_EQ(b.Address, "");
  }
}

TEST_F(BalancesCore, AnIDPast32BitsNamesNoAccount) {
  F.ChangeAddress(F.History.Bob, "BobAddress000000000000000000000B");
  // Bob's number plus 2^32 has the same low 32 bits as Bob's. If the number were cut to 32 bits,
  // Bob's address, set just above, would come back instead of an empty one.
  B.SetAccount(F.History.Bob + (int64_t(1) << 32));
  EXPECT_EQ(B.Address(), "");
}

TEST_F(BalancesCore, DecimalsAndStakesAndAStakeAboveTheBalance) {
  // The token has two decimals, so the 12345 units transferred below are shown as 123.45.
  const int64_t dec = F.CreateToken(F.History.Carol, "DEC", "Decimals", 20000, 2, 0);
  const int64_t over = F.NewHolding(F.History.Carol, F.History.Bob0, "CarolB0b");
  F.Transfer(F.History.BobB0b, over, 10);
  F.Stake(over, 50, 30, 0);  // more than the 10 held
  const int64_t holding = F.NewHolding(F.History.Carol, dec, "CarolDec");
  F.Transfer(0, holding, 12345);
  F.Stake(holding, 2345, 30, 0);
  B.SetAccount(F.History.Carol);
  B.Update();
  ASSERT_EQ(B.Balances().size(), 3u);
  // 10 held less 50 staked would be -40; the available amount stops at 0.
  EXPECT_DOUBLE_EQ(double(B.Balances()[1].AvailableAmount), 0);  // the update goes on
  const Balances::TBalance& b = B.Balances()[2];
  // The decimal separator depends on the locale, so the expected text is put together with the
  // current one.
  EXPECT_EQ(b.AmountS, std::string("123") + LocaleDecimalSeparator() + "45");
  EXPECT_DOUBLE_EQ(double(b.Amount), 123.45);
  // 12345 units less 2345 staked leaves 10000 units, which is 100 with two decimals.
  EXPECT_DOUBLE_EQ(double(b.AvailableAmount), 100);
}

TEST_F(BalancesCore, LastTransactionsNewestFirstWithTheOtherSide) {
  F.ChangeAddress(F.History.Bob, "BobAddress000000000000000000000B");
  B.SetAccount(F.History.Bob);
  EXPECT_EQ(B.Address(), "BobAddress000000000000000000000B");
  B.Update();
  EXPECT_TRUE(B.LastTransactionsUpdated());
  const auto& h = F.History;
  const auto& last = B.LastTransactions();
  // The list mixes the transfers of both holdings, ABC and B0B, in one order.
  EXPECT_EQ(Indexes(last), (std::vector<int64_t>{h.ShareBob, h.BurnBob, h.PayBob, h.IssueB0b}));
  const struct {
    double amount;
    const char* token;
    const char* address;
  } expected[] = {
      {2, "ABC", "AliceAddress0000000000000000000A"},  // received from Alice
      {-5, "ABC", ""},                                 // burnt: no other side
      {30, "ABC", "AliceAddress0000000000000000000A"},
      {5000, "B0B", ""},  // issued
  };
  for (size_t i = 0; i < last.size(); ++i) {
    EXPECT_DOUBLE_EQ(double(last[i].Amount), expected[i].amount) << i;
    EXPECT_EQ(last[i].Token, expected[i].token) << i;
    EXPECT_EQ(last[i].Address, expected[i].address) << i;
  }
  const auto transfer = F.Db.TransferChain()->Get(h.ShareBob);
  EXPECT_EQ(last[0].Hash, transfer.PreviousHash.ToString());
  EXPECT_EQ(last[0].Date, transfer.TimeEvent.ToLocalDateTime());

  // The symbol must match exactly, so "abc" finds nothing, and the count is an upper limit: 20
  // gives the three ABC transfers there are, 0 gives none.
  const struct {
    const char* symbol;
    int32_t count;
    std::vector<int64_t> indexes;
  } cases[] = {
      {"ABC", 2, {h.ShareBob, h.BurnBob}},
      {"ABC", 20, {h.ShareBob, h.BurnBob, h.PayBob}},
      {"ABC", 0, {}},
      {"abc", 5, {}},
      {"XYZ", 5, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Indexes(B.GetLastTransactions(c.symbol, c.count)), c.indexes) << c.symbol << " " << c.count;
}

TEST_F(BalancesCore, UpdatesFollowNewHoldingsAndChangedTransfersOnly) {
  B.SetAccount(F.History.Carol);
  B.Update();
  ASSERT_EQ(B.Tokens().size(), 1u);
  // Held by value, so that it still shows the old list after the second Update.
  const Balances::TTransactions before = B.LastTransactions();
  B.Update();
  // Nothing was written between the two calls, so the flag goes back to false while the list stays
  // as it was.
  EXPECT_FALSE(B.LastTransactionsUpdated());
  EXPECT_EQ(Indexes(B.LastTransactions()), Indexes(before));

  const int64_t b0b = F.NewHolding(F.History.Carol, F.History.Bob0, "CarolB0b");
  const int64_t paid = F.Transfer(F.History.BobB0b, b0b, 7);
  B.Update();
  ASSERT_EQ(B.Tokens().size(), 2u);
  EXPECT_EQ(B.Tokens()[1].ID, b0b);
  EXPECT_EQ(B.Balances()[1].Symbol, "B0B");
  EXPECT_TRUE(B.LastTransactionsUpdated());
  EXPECT_EQ(Indexes(B.LastTransactions()), (std::vector<int64_t>{paid, F.History.ShareCarol}));

  F.ChangeAddress(F.History.Carol, "CarolAddress00000000000000000000");
  // The new address reaches the balances already loaded without another Update.
  B.DoSetAddress();
  for (const auto& b : B.Balances()) EXPECT_EQ(b.Address, "CarolAddress00000000000000000000");
}

TEST_F(BalancesCore, ATransferOfOtherHoldingsInTheListIsPassedOver) {
  // Bob's newest transfer points at Carol's: the walk moves on below it.
  auto state = F.Db.StateTokenChain()->Get(F.History.BobAbc);
  // LastBlock is where the walk through the holding's transfers begins. The foreign transfer must
  // be left out of the result without ending the walk, or Bob's three would be lost.
  state.Data.LastBlock = F.History.ShareCarol;
  F.Db.StateTokenChain()->Update(F.History.BobAbc, state);
  B.SetAccount(F.History.Bob);
  B.Update();
  EXPECT_EQ(Indexes(B.GetLastTransactions("ABC", 20)),
            (std::vector<int64_t>{F.History.ShareBob, F.History.BurnBob, F.History.PayBob}));
}

}  // namespace
