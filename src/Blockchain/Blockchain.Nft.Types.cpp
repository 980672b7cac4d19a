/*
 * Turns NFT condition and purpose codes into text by table lookup, raising an error for a code
 * past the table's end.
 */
#include "Blockchain.Nft.Types.h"

#include <iterator>

#include "Lib.Types.h"

namespace {

// Indexed by the code.
const char* const kConditionTexts[] = {"none",     "available", "request", "approved",
                                       "rejected", "sale",      "sold",    "cancelled"};
const char* const kPurposeTexts[] = {"none", "owner", "author", "coauthor", "blockchain", "marketplace"};

}  // namespace

std::string TNftConditionHelper::AsString(TNftCondition value) {
  const auto code = size_t(value);
  // The table's size sets the limit, so a new code needs its text at its own index: 7 gives
  // "cancelled", 8 raises.
  if (code >= std::size(kConditionTexts)) RaiseError("invalid nft state code");
  return kConditionTexts[code];
}

std::string TNftPurposeHelper::AsString(TNftPurpose value) {
  const auto code = size_t(value);
  if (code >= std::size(kPurposeTexts)) RaiseError("invalid nft transfer purpose");
  return kPurposeTexts[code];
}
