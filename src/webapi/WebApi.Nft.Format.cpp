/*
 * Renders stored integers, item titles and stored property texts in the forms the NFT replies
 * show.
 */
#include "WebApi.Nft.Format.h"

#include "Lib.Math.h"

std::string DecimalText(uint64_t amount, int decimals) {
  std::string digits = std::to_string(amount);
  // Must be taken before the zeros are cut: 125000000000 at 10 decimals has 12 digits, so the
  // point goes after 2, and the remaining "125" reads 12.5.
  const int exponent = int(digits.size()) - decimals;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return DecimalDigitsToStr(digits, exponent, '.');
}

std::string NftItemTitle(const std::string& name, uint64_t totalSupply, uint64_t number) {
  return totalSupply > 1 ? name + " #" + std::to_string(number) : name;
}

TJSON NftProperties(const std::string& pairsKeys, const std::string& pairsData) {
  TJSON properties = TJSON::object();
  // With exceptions off, a malformed text yields a discarded value, which is not an object.
  const TJSON keys = TJSON::parse(pairsKeys, nullptr, false);
  if (!keys.is_object()) return properties;
  TJSON values = TJSON::parse(pairsData, nullptr, false);
  if (!values.is_object()) values = TJSON::object();
  for (const auto& [letter, name] : keys.items()) {
    if (!name.is_string()) continue;
    const auto value = values.find(letter);
    properties[name.get<std::string>()] = value == values.end() ? TJSON("") : *value;
  }
  return properties;
}
