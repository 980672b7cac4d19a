#pragma once
// The value forms of the NFT replies: amounts and percentages stored as
// integers of fixed decimals.

#include <cstdint>
#include <string>

#include "Lib.JSON.h"

// The decimals of the NFT records' percentages and market amounts.
constexpr int kNftDecimals = 10;

// `amount` / 10^`decimals` as a plain decimal text without trailing zeros
// ("12.5", "0.0001", "0").
std::string DecimalText(uint64_t amount, int decimals);
