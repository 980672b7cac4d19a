/*
 * Pins the text of each NFT condition and transfer purpose to its numeric code, so a reordered
 * enumeration makes a case fail. Codes past the last named value raise an error instead of
 * returning a text.
 */
#include "Blockchain.Nft.Types.h"

#include <gtest/gtest.h>

#include "ChainTestSupport.h"

TEST(NftTypes, ConditionTexts) {
  const char* const texts[] = {"none",     "available", "request", "approved",
                               "rejected", "sale",      "sold",    "cancelled"};
  for (uint8_t code = 0; code < 8; ++code)
    EXPECT_EQ(TNftConditionHelper::AsString(TNftCondition(code)), texts[code]) << int(code);
  // 8 is the first code after the table and 255 the largest that fits in 8 bits.
  for (const int code : {8, 255})
    EXPECT_EQ(MessageOf([&] { TNftConditionHelper::AsString(TNftCondition(code)); }),
              "invalid nft state code");
}

TEST(NftTypes, PurposeTexts) {
  const char* const texts[] = {"none", "owner", "author", "coauthor", "blockchain", "marketplace"};
  for (uint8_t code = 0; code < 6; ++code)
    EXPECT_EQ(TNftPurposeHelper::AsString(TNftPurpose(code)), texts[code]) << int(code);
  for (const int code : {6, 255})
    EXPECT_EQ(MessageOf([&] { TNftPurposeHelper::AsString(TNftPurpose(code)); }),
              "invalid nft transfer purpose");
}
