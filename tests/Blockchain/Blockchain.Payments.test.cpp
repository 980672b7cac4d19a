#include "Blockchain.Payments.h"

#include <gtest/gtest.h>

#include "ChainTestSupport.h"
#include "LedgerTestSupport.h"

TEST(Payments, SharesReadBackTheirPurposeAndPercent) {
  TChainTestFolder folder;
  TPaymentsChain chain(folder.File("payments"));
  const int64_t id = AppendBlock(chain, [](TBlockDataPayment& p) {
    p.Purpose = TNftPurpose::PURPOSE_BLOCKCHAIN;
    TAmountHelper::SafeSet(p.Percent, 1.0L, 10);
    p.Payment = 4;
    p.Transfer = 6;
  });

  TPaymentsChain reopened(folder.File("payments"));
  const TBlockDataPayment share = reopened.Get(id).Data;
  EXPECT_EQ(TNftPurposeHelper::AsString(share.Purpose), "blockchain");
  EXPECT_EQ(share.Percent, 10'000'000'000u);
  EXPECT_EQ(TAmountHelper::SafeGet(share.Percent, 10), 1.0L);
  EXPECT_EQ(share.Payment, 4);
  EXPECT_EQ(share.Transfer, 6);
  EXPECT_EQ(share.Reserved, 0);
}
