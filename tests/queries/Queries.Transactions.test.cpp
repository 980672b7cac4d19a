/*
 * Checks how many transfers each account sent from a given position to the end of the transfer
 * chain. Transfers run between holdings, so the query has to go from the paying holding to its
 * account. Accounts that sent nothing are left out, and the length of the chain is returned as
 * well.
 */
#include "Queries.Transactions.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "LedgerFixture.h"

namespace {

using TCounts = std::vector<std::pair<int64_t, int64_t>>;

TCounts Counts(const Queries::TAccountsTransactions& counts) {
  TCounts result;
  for (const auto& c : counts) result.emplace_back(c.AccountID, c.Count);
  return result;
}

TEST(QueriesTransactions, CountsTheTransfersEachAccountSent) {
  TLedgerFixture f;
  f.BuildHistory();
  const auto& h = f.History;
  // Bob also pays from his second holding; Carol only receives.
  const int64_t carolB0b = f.NewHolding(h.Carol, h.Bob0, "CarolB0bHolding");
  f.Transfer(h.BobB0b, carolB0b, 10);
  TQueriesTransactions q(f.Db);
  const int64_t count = f.Db.TransferChain()->Count();
  // Starting at ShareBob leaves out one earlier transfer of Alice and one of Bob. A start at or
  // past the end gives no counts, but the chain length is still reported.
  const struct {
    int64_t start;
    TCounts counts;
  } cases[] = {
      {0, {{h.Alice, 3}, {h.Bob, 2}}},
      {h.PayBob, {{h.Alice, 3}, {h.Bob, 2}}},
      {h.ShareBob, {{h.Alice, 2}, {h.Bob, 1}}},
      {count - 1, {{h.Bob, 1}}},
      {count, {}},
      {count + 5, {}},
  };
  for (const auto& c : cases) {
    int64_t viewCount = -1;
    EXPECT_EQ(Counts(q.GetTransactionsCount(c.start, viewCount)), c.counts) << c.start;
    EXPECT_EQ(viewCount, count) << c.start;
  }
}

TEST(QueriesTransactions, CountsAcrossReadBatchesAndRefusesCachedMode) {
  TLedgerFixture f;
  f.BuildHistory();
  const auto& h = f.History;
  // The amount is 0, so 1,100 transfers do not use up Carol's single coin.
  for (int i = 0; i < 1100; ++i) f.Transfer(h.CarolAbc, h.BobAbc, 0);
  TQueriesTransactions q(f.Db);
  int64_t viewCount = 0;
  EXPECT_EQ(Counts(q.GetTransactionsCount(1, viewCount)),
            (TCounts{{h.Alice, 3}, {h.Bob, 1}, {h.Carol, 1100}}));
  EXPECT_EQ(Counts(q.GetTransactionsCount(viewCount, viewCount)), TCounts{});

  f.Db.SetChainsCachedUpdates(true);
  EXPECT_EQ(MessageOf([&] { q.GetTransactionsCount(0, viewCount); }), "not implemented in cached mode");
  // Cached mode is switched off again before the fixture is destroyed.
  f.Db.SetChainsCachedUpdates(false);
}

}  // namespace
