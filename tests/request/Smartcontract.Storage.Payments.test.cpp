/*
 * Pins the storage fee, its currency symbol, the account that receives it and the names of payment
 * statuses. Pay categories 0 and 1 choose the price and the symbol; another category throws
 * ERequireException.
 */
#include "Smartcontract.Storage.Payments.h"

#include <gtest/gtest.h>

#include "Lib.Types.h"

// Category 0 charges per 1024 bytes, category 1 per 1048576: 1536 bytes cost 1.5 units, 3 MiB cost
// 3 units of 0.0001, and 512 KiB still cost a whole unit.
TEST(StoragePayments, PriceIsOneUnitAtLeastThenProportional) {
  struct {
    int64_t FileSize;
    uint8_t PayCategory;
    long double Fee;
  } const cases[] = {
      {0, 0, 5.59e-08L},           {100, 0, 5.59e-08L},       {1024, 0, 5.59e-08L},
      {1536, 0, 1.5L * 5.59e-08L}, {3 * 1048576, 1, 0.0003L}, {512 * 1024, 1, 0.0001L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FileSize);
    // A relative tolerance checks fees near 1e-08 as strictly as larger ones.
    EXPECT_NEAR(double(GetStoragePrice(c.FileSize, c.PayCategory)), double(c.Fee), double(c.Fee) * 1e-15);
  }
  EXPECT_EQ(GetStoragePaySymbol(0), "JXT");
  EXPECT_EQ(GetStoragePaySymbol(1), "NUBX");
}

TEST(StoragePayments, CategoryOutsideTheTableIsAnError) {
  EXPECT_THROW(GetStoragePrice(100, 2), ERequireException);
  EXPECT_THROW(GetStoragePaySymbol(255), ERequireException);
}

TEST(StoragePayments, ReceiverIsAccount3OnEveryNetwork) {
  for (const char* network : {"mainnet", "testnet", "devnet", ""})
    EXPECT_EQ(GetStoragePaymentAccount(network), 3);
}

TEST(StoragePayments, PaymentStatusNames) {
  const char* const names[] = {"unpaid",         "paid",           "declain",        "incorrect_data",
                               "unknown_format", "transfer_error", "contract_closed"};
  for (uint8_t status = 0; status < 7; ++status) EXPECT_EQ(PaymentStatusToStr(status), names[status]);
  EXPECT_EQ(PaymentStatusToStr(7), "unknown");
  EXPECT_EQ(PaymentStatusToStr(255), "unknown");
}
