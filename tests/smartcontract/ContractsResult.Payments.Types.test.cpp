/*
 * Checks that a stored payment result turns into a payment record with the right status, text,
 * amount and contract number.
 */
#include "ContractsResult.Payments.Types.h"

#include <gtest/gtest.h>

namespace {

TEST(PaymentResults, ReadTheStatusOfAnInvoice) {
  const struct {
    uint8_t Code;
    TPaymentStatus Status;
    std::string Text;
  } cases[] = {
      {0, TPaymentStatus::UNPAID, "UNPAID"},
      {1, TPaymentStatus::PAID, "PAID"},
      {2, TPaymentStatus::DECLAIN, "DECLAIN"},
      {3, TPaymentStatus::ERROR, "INCORRECT DATA FORMAT"},
      {4, TPaymentStatus::ERROR, "UNKNOWN DATA FORMAT"},
      {5, TPaymentStatus::ERROR, "TRANSFER ERROR"},
      {6, TPaymentStatus::ERROR, "CONTRACT CLOSED"},
      {9, TPaymentStatus::UNPAID, ""},
      {255, TPaymentStatus::UNPAID, ""},
  };
  // Codes 3 to 6 share the ERROR status and differ in their text alone. Codes outside the known
  // range, here 9 and 255, read as UNPAID with an empty text rather than as an error.
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Code));
    TPaymentData data{};
    data.DataType = RESULT_TYPE_PAYMENT;
    data.Status = c.Code;
    data.Invoice = 42;
    data.Amount = 125'000'000'000;
    data.Currency = TContractCurrency::Create("NUBX");
    data.ContractID = 17;
    const TPayment payment = TPayment::From(data);
    EXPECT_EQ(payment.Status, c.Status);
    EXPECT_EQ(payment.StatusText, c.Text);
    EXPECT_EQ(payment.ContractID, 17);
    EXPECT_EQ(payment.PaymentContractID, 17);
    EXPECT_EQ(payment.Invoice, 42);
    // The stored amount is divided by 1e10, so 125'000'000'000 gives 12.5, which binary floating
    // point holds exactly.
    EXPECT_EQ(payment.Amount, 12.5L);
    EXPECT_EQ(payment.CurrencySymbol, "NUBX");
    EXPECT_EQ(payment.ID, 0);
    EXPECT_TRUE(payment.PaymentIdentity.empty());
  }
}

}  // namespace
