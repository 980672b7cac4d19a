#pragma once
// What an upload to the distributed storage costs and who receives the fee, and
// the text of a payment result's status. The fee is paid in the token of the
// request's pay category: 0 "JXT", 1 "NUBX"; any other category raises
// ERequireException "wrong PayCategory".

#include <cstdint>
#include <string>

// The account that receives the storage fee on `network` (the same on every network).
int64_t GetStoragePaymentAccount(const std::string& network);
// The fee, in whole units of the category's token, for a file of `fileSize`
// bytes: one unit's price at least, then in proportion to the size.
long double GetStoragePrice(int64_t fileSize, uint8_t payCategory);
std::string GetStoragePaySymbol(uint8_t payCategory);

// "unpaid", "paid", "declain", "incorrect_data", "unknown_format",
// "transfer_error", "contract_closed" for 0..6; "unknown" for any other status.
std::string PaymentStatusToStr(uint8_t status);
