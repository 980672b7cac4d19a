#pragma once
// The value forms of the NFT replies: amounts and percentages stored as
// integers of fixed decimals, an item's title, and an item's properties.

#include <cstdint>
#include <string>

#include "WebApi.JSON.h"

// The decimals of the NFT records' percentages and market amounts.
constexpr int kNftDecimals = 10;

// `amount` / 10^`decimals` as a plain decimal text without trailing zeros
// ("12.5", "0.0001", "0").
std::string DecimalText(uint64_t amount, int decimals);

// The NFT's name, followed by " #" and the item number when the NFT has more
// than one item.
std::string NftItemTitle(const std::string& name, uint64_t totalSupply, uint64_t number);

// The NFT's parameter names (`pairsKeys`, a JSON object of "a", "b" ... to
// names) joined with an item's values (`pairsData`, the same letters to
// values) into {name: value}; a name without a value gets "". Texts that are
// not JSON objects give an empty object: the chain stores them unchecked.
TJSON NftProperties(const std::string& pairsKeys, const std::string& pairsData);
