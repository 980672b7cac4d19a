/*
 * Checks the parsers and formatters of the NFT and staking payloads. A row's text goes through
 * Parse, and the record either formats back to the expected text or fails with a message that
 * names the bad value. Many rows hold several bad values, so the message also pins the order in
 * which they are read and checked. Values are separated by U+0001, and the coauthor list, itself a
 * single value, uses U+0002 inside.
 */
#include "Transaction.Types.Nft.h"

#include "PayloadTest.h"

namespace {

// Name, Description, DataURI, DataFileID, PromoFileID, CoverFileID, UnlockContent, TotalSupply, Flags,
// AuthorRoyalty.
const std::vector<std::string> kForge10 = {"Art", "desc", "uri", "1", "2", "3", "secret", "100", "4", "0.05"};

// Adds the optional tail to the ten base values: Forge({}) has ten values, Forge({"", ""}) twelve.
std::string Forge(std::vector<std::string> extra) {
  auto values = kForge10;
  values.insert(values.end(), extra.begin(), extra.end());
  return P(values);
}

}  // namespace

// The coauthors and the unlock keys after them count only as a pair. With 11 values the coauthor
// list is dropped, with 12 both are kept, a thirteenth is ignored, and 9 are too few. Format
// writes twelve values in each of these cases.
TEST(TDataNftForge, ValueCountsAndCoauthors) {
  const std::string coauthors =
      "7\x02"
      "0.1\x02"
      "8\x02"
      "0.2";
  // An account without a royalty at the end of the list is dropped without an error: 7, 0.1, 8
  // keeps only the pair 7 and 0.1.
  RunPayloadCases<TDataNftForge>({
      {Forge({}), Forge({"", ""}), ""},
      {Forge({coauthors}), Forge({"", ""}), ""},
      {Forge({coauthors, "keys"}), Forge({coauthors, "keys"}), ""},
      {Forge({"", "keys", "ignored"}), Forge({"", "keys"}), ""},
      {Forge({"7\x02"
              "0.1\x02"
              "8",
              ""}),
       Forge({"7\x02"
              "0.1",
              ""}),
       ""},
      {P({"Art", "desc", "uri", "1", "2", "3", "secret", "100", "4"}), "", "wrong params count"},
      {P({"", "d", "u", "x", "", "", "", "", "", ""}), "", "wrong Name"},
      {P({"A", "d", "u", "x", "", "", "", "", "", ""}), "", "wrong DataFileID"},
      {P({"A", "d", "u", "1", "x", "", "", "", "", ""}), "", "wrong PromoFileID"},
      {P({"A", "d", "u", "1", "2", "x", "", "", "", ""}), "", "wrong CoverFileID"},
      {P({"A", "d", "u", "1", "2", "3", "", "-1", "", ""}), "", "wrong TotalSupply"},
      {P({"A", "d", "u", "1", "2", "3", "", "1", "256", ""}), "", "wrong Flags"},
      {P({"A", "d", "u", "1", "2", "3", "", "1", "0", "x"}), "", "wrong AuthorRoyalty"},
      {Forge({"x\x02"
              "0.1",
              ""}),
       "", "wrong CoauthorAccountID"},
      {Forge({"7\x02"
              "0,1",
              ""}),
       "", "wrong CoauthorRoyalty"},
  });
  const auto r = TDataNftForge::Parse(Forge({coauthors, "keys"}));
  EXPECT_EQ(r.DataFileID, 1);
  EXPECT_EQ(r.CoverFileID, 3);
  EXPECT_EQ(r.UnlockContent, "secret");
  EXPECT_EQ(r.TotalSupply, 100u);
  EXPECT_EQ(r.Flags, 4);
  // Exact equality needs the text read at full long double precision. Where long double is wider
  // than double, a value read through double would differ from 0.05L.
  EXPECT_EQ(r.AuthorRoyalty, 0.05L);
  ASSERT_EQ(r.Coauthors.Coauthors.size(), 2u);
  EXPECT_EQ(r.Coauthors.Coauthors[1].AccountID, 8);
  EXPECT_EQ(r.Coauthors.Coauthors[1].Royalty, 0.2L);
}

// The two lists run in parallel, so account 8 gets 0.25. Two empty lists give an empty text, while
// two accounts with one royalty throw, since the second would have no partner.
TEST(TDataNftCoauthors, InitPairsAccountsWithRoyalties) {
  EXPECT_EQ(TDataNftCoauthors::Init({7, 8}, {0.1L, 0.25L}).Format(),
            "7\x02"
            "0.1\x02"
            "8\x02"
            "0.25");
  EXPECT_EQ(TDataNftCoauthors::Init({}, {}).Format(), "");
  try {
    TDataNftCoauthors::Init({7, 8}, {0.1L});
    // Reached only when Init did not throw; without it the test would pass with no message
    // compared.
    FAIL();
  } catch (const ERequireException& e) {
    EXPECT_EQ(e.Message(), "wrong coauthors parameters");
  }
}

TEST(NftPayloads, ItemBurnTransferState) {
  // 18446744073709551615 is the largest unsigned 64-bit number and must survive the round trip,
  // while -1 must fail rather than wrap round to that same value.
  RunPayloadCases<TDataNftForgeItem>({
      {P({"3", "18446744073709551615", "p", "c"}), P({"3", "18446744073709551615", "p", "c"}), ""},
      {P({"x", "1", "", ""}), "", "wrong NftID"},
      {P({"3", "-1", "", ""}), "", "wrong Amount"},
  });
  // Item 0 is a readable number but is refused, with the same message as text that is no number.
  RunPayloadCases<TDataNftBurn>({
      {"9", "9", ""},
      {"0", "", "wrong ItemID"},
      {"x", "", "wrong ItemID"},
  });
  RunPayloadCases<TDataNftTransfer>({
      {P({"9", "4"}), P({"9", "4"}), ""},
      {P({"0", "4"}), "", "wrong ItemID"},
      {P({"9", "-3"}), "", "wrong ToAccountID"},
      {P({"9", "x"}), "", "wrong ToAccountID"},
  });
  // State must fit 8 bits, so 256 is the first value too large.
  RunPayloadCases<TDataNftState>({
      {P({"9", "7"}), P({"9", "7"}), ""},
      {P({"9", "256"}), "", "wrong State"},
      {P({"0", "1"}), "", "wrong ItemID"},
  });
}

TEST(TDataNftBid, Table) {
  // The auction start may be a date or a count of seconds, but Format writes seconds: 00:01:00 on
  // the first day of 1970 becomes 60. The numbers are read before Currency is checked, so the row
  // with an empty currency and the start "soon" reports AuctionStart.
  RunPayloadCases<TDataNftBid>({
      {P({"9", "1", "QVX", "2.5", "0", "1970-01-01T00:01:00Z", "1d", "ref"}),
       P({"9", "1", "QVX", "2.5", "0", "60", "1d", "ref"}), ""},
      {P({"9", "1", "QVX", "2.5", "0", "60", "", ""}), P({"9", "1", "QVX", "2.5", "0", "60", "", ""}), ""},
      {P({"x", "1", "", "", "", "", "", ""}), "", "wrong ItemID"},
      {P({"9", "x", "", "", "", "", "", ""}), "", "wrong Number"},
      {P({"9", "1", "", "x", "", "", "", ""}), "", "wrong PriceMin"},
      {P({"9", "1", "", "1", "x", "", "", ""}), "", "wrong Bonus"},
      {P({"9", "1", "", "1", "0", "soon", "", ""}), "", "wrong AuctionStart"},
      // Value checks in their order: ItemID, Number, PriceMin, Currency.
      {P({"0", "0", "", "0", "0", "0", "", ""}), "", "wrong ItemID"},
      {P({"9", "0", "", "0", "0", "0", "", ""}), "", "wrong Number"},
      {P({"9", "1", "QVX", "0", "0", "0", "", ""}), "", "wrong PriceMin"},
      {P({"9", "1", "", "1", "0", "0", "", ""}), "", "wrong Currency"},
  });
}

TEST(NftPayloads, BuyAndPayment) {
  // The last row ends in an empty ninth value, which still counts and makes the number of values
  // wrong.
  RunPayloadCases<TDataNftBuy>({
      {P({"id", "1", "2", "3", "4", "5", "QVX", "1.5"}), P({"id", "1", "2", "3", "4", "5", "QVX", "1.5"}),
       ""},
      {P({"", "x", "", "", "", "", "", ""}), "", "wrong Contract"},
      {P({"", "1", "x", "", "", "", "", ""}), "", "wrong Invoice"},
      {P({"", "1", "2", "x", "", "", "", ""}), "", "wrong ItemID"},
      {P({"", "1", "2", "3", "x", "", "", ""}), "", "wrong ToClientID"},
      {P({"", "1", "2", "3", "4", "x", "", ""}), "", "wrong OwnerID"},
      {P({"", "1", "2", "3", "4", "5", "", "x"}), "", "wrong Amount"},
      {P({"", "1", "2", "3", "4", "5", "", "1", ""}), "", "wrong params count"},
  });
  // Takes the values of TDataNftBuy without OwnerID, so seven instead of eight.
  RunPayloadCases<TDataNftPayment>({
      {P({"id", "1", "2", "3", "4", "QVX", "1.5"}), P({"id", "1", "2", "3", "4", "QVX", "1.5"}), ""},
      {P({"", "x", "", "", "", "", ""}), "", "wrong Contract"},
      {P({"", "1", "x", "", "", "", ""}), "", "wrong Invoice"},
      {P({"", "1", "2", "x", "", "", ""}), "", "wrong ItemID"},
      {P({"", "1", "2", "3", "x", "", ""}), "", "wrong ToClientID"},
      {P({"", "1", "2", "3", "4", "", "x"}), "", "wrong Amount"},
  });
}

// StakeDays is an unsigned 32-bit field whose text is a signed number. The text -1 is stored as
// 4294967295 and written back as -1, while the text 3000000000 exceeds 2147483647 and is refused.
TEST(StakingPayloads, FormatterWritesOnlyWhatTheParserReads) {
  RunPayloadCases<TDataStake>({
      {P({"1", "2.5", "0", "30"}), P({"1", "2.5", "0", "30"}), ""},
      {P({"1", "2.5", "0", "-1"}), P({"1", "2.5", "0", "-1"}), ""},
      {P({"x", "1", "0", "1"}), "", "wrong TokenID"},
      {P({"1", "x", "0", "1"}), "", "wrong Amount"},
      {P({"1", "1", "x", "1"}), "", "wrong DelegateAccountID"},
      {P({"1", "1", "0", "3000000000"}), "", "wrong StakeDays"},
  });
  EXPECT_EQ(TDataStake::Parse(P({"1", "2.5", "0", "-1"})).StakeDays, 4294967295u);
  // Covers both sides of the sign change: 2147483647 is written as it is, while 3000000000 is
  // written as 3000000000 - 4294967296 = -1294967296 and reads back to the same field value.
  for (const uint32_t days : {0u, 30u, 2147483647u, 2147483648u, 3000000000u, 4294967295u}) {
    SCOPED_TRACE(days);
    TDataStake stake;
    stake.StakeDays = days;
    EXPECT_EQ(TDataStake::Parse(stake.Format()).StakeDays, days);
  }
  RunPayloadCases<TDataUnstake>({
      {"12", "12", ""},
      {"x", "", "wrong StakingID"},
  });
}
