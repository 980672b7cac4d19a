#include "Blockchain.Royalty.h"

#include <gtest/gtest.h>

#include <map>

#include "LedgerFixture.h"

namespace {

TEST(RoyaltyChain, PaymentSumsItsSharesAndNamesTheLastTransfer) {
  TLedgerFixture l;
  l.BuildHistory();
  const auto& h = l.History;
  const auto payment = l.Db.RoyaltyChain()->Get(h.Royalty);
  EXPECT_EQ(payment.Status, 1);
  EXPECT_EQ(payment.Data.TokenID, h.AliceAbc);
  EXPECT_EQ(payment.Data.TransferLastBlock, h.ShareCarol);
  const TAmount shares =
      l.Db.TransferChain()->Get(h.ShareBob).Data.Delta + l.Db.TransferChain()->Get(h.ShareCarol).Data.Delta;
  EXPECT_EQ(payment.Data.Royalty, shares);

  // A payment of nothing still leaves a block, naming the holding's last transfer.
  const int64_t empty = l.PayRoyalty(h.AliceAbc, h.ShareCarol, 0);
  EXPECT_EQ(l.Db.RoyaltyChain()->Get(empty).Data.Royalty, 0u);

  // The newest payment of each holding is the one with the highest index.
  std::map<int64_t, TUnixTime> latest;
  for (const auto& block : *l.Db.RoyaltyChain())
    if (block.ID != 0) latest[block.Data.TokenID] = block.TimeEvent;
  EXPECT_EQ(latest[h.AliceAbc], l.Db.RoyaltyChain()->Get(empty).TimeEvent);
  EXPECT_GT(latest[h.AliceAbc], payment.TimeEvent);
  l.Db.RoyaltyChain()->Validate();
}

}  // namespace
