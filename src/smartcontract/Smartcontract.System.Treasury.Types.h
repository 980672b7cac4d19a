#pragma once
// The data a treasury invoice carries for the treasury: the first byte of the
// invoice's ContractData.

#include <cstdint>

enum TTreasuryDirection : uint8_t { TREASURY_MINT = 0, TREASURY_BURN = 1 };

struct TPaymentTreasuryData {
  TTreasuryDirection Direction;
};
static_assert(sizeof(TPaymentTreasuryData) == 1);
