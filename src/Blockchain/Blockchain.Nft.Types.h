#pragma once
// The one-byte codes of the NFT records: an item's condition on the market, the
// purpose of a share paid out of a sale, and the kind of a co-author. Stored as
// read, so a code may hold any byte value.

#include <cstdint>
#include <string>

enum class TNftCondition : uint8_t {
  CONDITION_CODE_NONE = 0,
  CONDITION_CODE_AVAILABLE = 1,
  CONDITION_CODE_REQUEST = 2,
  CONDITION_CODE_APPROVED = 3,
  CONDITION_CODE_REJECTED = 4,
  CONDITION_CODE_SALE = 5,
  CONDITION_CODE_SOLD = 6,
  CONDITION_CODE_CANCELLED = 7,
};

enum class TNftPurpose : uint8_t {
  PURPOSE_NONE = 0,
  PURPOSE_OWNER = 1,
  PURPOSE_AUTHOR = 2,
  PURPOSE_COAUTHOR = 3,
  PURPOSE_BLOCKCHAIN = 4,
  PURPOSE_MARKETPLACE = 5,
};

enum class TNftCoauthorType : uint8_t {
  COAUTHOR_NONE = 0,
  COAUTHOR_AGENT = 1,
};

namespace TNftConditionHelper {
// "none", "available", "request", "approved", "rejected", "sale", "sold",
// "cancelled"; a code above 7 raises Exception "invalid nft state code".
std::string AsString(TNftCondition value);
}  // namespace TNftConditionHelper

namespace TNftPurposeHelper {
// "none", "owner", "author", "coauthor", "blockchain", "marketplace"; a code
// above 5 raises Exception "invalid nft transfer purpose".
std::string AsString(TNftPurpose value);
}  // namespace TNftPurposeHelper
