/*
 * Tests a list of agreed payments in which each entry can be used once. Payments are added, looked
 * up with Has and used up with Take.
 */
#include "App.CloudPayments.h"

#include <gtest/gtest.h>

namespace {

TEST(TCloudPayments, AnAgreementPaysOneMatchingPaymentOnce) {
  TCloudPayments payments;
  payments.Add({TCloudPaymentKind::Exchange, "QVX", 500});
  payments.Add({TCloudPaymentKind::Exchange, "QVX", 500});
  payments.Add({TCloudPaymentKind::Offer, "JXT", 30});
  const struct {
    TCloudPayment Payment;
    bool Taken;
  } cases[] = {
      {{TCloudPaymentKind::Exchange, "QVX", 499}, false}, {{TCloudPaymentKind::Offer, "QVX", 500}, false},
      {{TCloudPaymentKind::Exchange, "qvx", 500}, true},  {{TCloudPaymentKind::Exchange, "QVX", 500}, true},
      {{TCloudPaymentKind::Exchange, "QVX", 500}, false}, {{TCloudPaymentKind::Offer, "JXT", 30}, true},
      {{TCloudPaymentKind::Offer, "JXT", 30}, false},
  };
  // Has goes before Take, because Take removes the entry. Two equal entries pay twice and the
  // third try fails; the symbol matches in lower case too, while kind and amount must be equal.
  for (const auto& c : cases) {
    EXPECT_EQ(payments.Has(c.Payment), c.Taken) << c.Payment.Symbol << " " << c.Payment.Amount;
    EXPECT_EQ(payments.Take(c.Payment), c.Taken) << c.Payment.Symbol << " " << c.Payment.Amount;
  }
}

TEST(TCloudPayments, NothingAgreedToPayNothingAndTheOldestAreForgotten) {
  TCloudPayments payments;
  payments.Add({TCloudPaymentKind::Offer, "QVX", 0});
  EXPECT_FALSE(payments.Take({TCloudPaymentKind::Offer, "QVX", 0}));

  // One more than the limit is added, so the first, amount 1, is pushed out while amount 2 stays.
  for (TAmount amount = 1; amount <= kMaxCloudPayments + 1; ++amount)
    payments.Add({TCloudPaymentKind::Offer, "QVX", amount});
  EXPECT_FALSE(payments.Has({TCloudPaymentKind::Offer, "QVX", 1}));
  EXPECT_TRUE(payments.Has({TCloudPaymentKind::Offer, "QVX", 2}));
  EXPECT_TRUE(payments.Has({TCloudPaymentKind::Offer, "QVX", kMaxCloudPayments + 1}));

  // Same symbol and amount but another kind, which shows that Drop goes by kind.
  payments.Add({TCloudPaymentKind::Exchange, "QVX", 2});
  payments.Drop(TCloudPaymentKind::Offer);
  EXPECT_FALSE(payments.Has({TCloudPaymentKind::Offer, "QVX", 2}));
  EXPECT_TRUE(payments.Has({TCloudPaymentKind::Exchange, "QVX", 2}));
}

}  // namespace
