/*
 * Checks that a rating call covers just the transfers added since the call before it. The position
 * reached is kept in the values storage, so each call starts where the last one ended and a call
 * with nothing new returns an empty list.
 */
#include "Net.Rating.h"

#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "Lib.Config.h"
#include "Queries.Core.h"
#include "TempFolder.h"

namespace {

TEST(NetRating, RatesTheTransfersSinceThePreviousCall) {
  TLedgerFixture f;
  f.BuildHistory();
  const auto& h = f.History;
  TTempFolder values;
  TValuesStorage storage;
  storage.Open(values.Path());
  TQueriesCore queries(f.Db);
  TNetRating rating(queries, storage);

  const int64_t end = f.Db.TransferChain()->Count();
  // Alice's three transfers and Bob's burn so far.
  const TNetRatings first = rating.GetNetRatings();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(storage.GetInt64("NetRating.TransactionsStartIndex"), end);

  for (int i = 0; i < 68; ++i) f.Transfer(h.BobAbc, h.CarolAbc, 0);
  for (int i = 0; i < 17; ++i) f.Transfer(h.CarolAbc, h.BobAbc, 0);
  const TNetRatings second = rating.GetNetRatings();
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0].AccountID, h.Bob);
  // Transfers count for their sender: Bob's 68 against Carol's 17 is 4 to 1, as is 2.0 to 0.5.
  EXPECT_EQ(second[0].Value, 2.0L);
  EXPECT_EQ(second[1].AccountID, h.Carol);
  EXPECT_EQ(second[1].Value, 0.5L);

  EXPECT_TRUE(rating.GetNetRatings().empty());
  // 68 + 17 = 85 transfers were consumed, and the empty call moved nothing.
  EXPECT_EQ(storage.GetInt64("NetRating.TransactionsStartIndex"), end + 85);
}

}  // namespace
