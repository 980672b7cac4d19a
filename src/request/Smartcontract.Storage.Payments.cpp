/*
 * Looks up the storage fee's token and price by pay category in a small table, scales the price by
 * file size, and names payment statuses.
 */
#include "Smartcontract.Storage.Payments.h"

#include <algorithm>
#include <array>

#include "Lib.Types.h"

namespace {

struct TStoragePrice {
  const char* Symbol;
  long double Price;
  int32_t Unit;  // bytes priced at Price
};

// The position is the pay category, so reordering rows changes which token is charged.
constexpr std::array<TStoragePrice, 2> kStoragePrices = {{
    {"JXT", 5.59e-08L, 1024},
    {"NUBX", 0.0001L, 1048576},
}};

constexpr int64_t kStorageFeeReceiver = 3;

const TStoragePrice& StoragePriceOf(uint8_t payCategory) {
  Require(payCategory < kStoragePrices.size(), "wrong PayCategory");
  return kStoragePrices[payCategory];
}

}  // namespace

int64_t GetStoragePaymentAccount(const std::string& network) { return kStorageFeeReceiver; }

long double GetStoragePrice(int64_t fileSize, uint8_t payCategory) {
  const TStoragePrice& entry = StoragePriceOf(payCategory);
  // The cast keeps the fraction: in category 1, 1572864 bytes are 1.5 units and cost 0.00015.
  // Sizes below one unit, 0 included, cost one unit.
  return entry.Price * std::max(1.0L, (long double)fileSize / entry.Unit);
}

std::string GetStoragePaySymbol(uint8_t payCategory) { return StoragePriceOf(payCategory).Symbol; }

std::string PaymentStatusToStr(uint8_t status) {
  static constexpr const char* kNames[] = {
      "unpaid", "paid", "declain", "incorrect_data", "unknown_format", "transfer_error", "contract_closed"};
  return status < std::size(kNames) ? kNames[status] : "unknown";
}
