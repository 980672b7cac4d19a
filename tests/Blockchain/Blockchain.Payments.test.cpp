/*
 * Adds two payment shares, reopens the database and checks that their purpose, percent and
 * references come back from the file.
 */
#include "Blockchain.Payments.h"

#include <gtest/gtest.h>

#include "LedgerFixture.h"

namespace {

class Payments : public ::testing::Test, public TLedgerFixture {};

TEST_F(Payments, SharesReadBackTheirPurposeAndPercent) {
  const int64_t blockchain = AddPayment(TNftPurpose::PURPOSE_BLOCKCHAIN, 1, 4, 6);
  const int64_t owner = AddPayment(TNftPurpose::PURPOSE_OWNER, 0, 4, 7);

  Db.Open("testnet", Db.DataPath(), nullptr);
  const TBlockDataPayment share = Db.PaymentsChain()->Get(blockchain).Data;
  EXPECT_EQ(TNftPurposeHelper::AsString(share.Purpose), "blockchain");
  // Shares are stored with ten decimals, so 10^10 stands for 1.0, the whole payment, and the
  // owner's share reads as 0.0.
  EXPECT_EQ(share.Percent, 10'000'000'000u);
  EXPECT_EQ(TAmountHelper::SafeGet(share.Percent, 10), 1.0L);
  EXPECT_EQ(share.Payment, 4);
  EXPECT_EQ(share.Transfer, 6);
  EXPECT_EQ(share.Reserved, 0);
  EXPECT_EQ(TAmountHelper::SafeGet(Db.PaymentsChain()->Get(owner).Data.Percent, 10), 0.0L);
}

}  // namespace
