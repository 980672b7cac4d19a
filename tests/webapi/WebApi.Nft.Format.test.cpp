/*
 * Checks DecimalText over a table of unit amounts and decimal counts: 1'000'000 units with 10
 * decimals read "0.0001", and the largest 64-bit amount keeps every digit.
 */
#include "WebApi.Nft.Format.h"

#include <gtest/gtest.h>

TEST(WebApiNftFormat, AmountsAreWrittenWithTheirDecimalsAndNoTrailingZeros) {
  struct TCase {
    uint64_t Amount;
    int Decimals;
    std::string Text;
  } cases[] = {
      {0, 10, "0"},
      {125'000'000'000, 10, "12.5"},
      {1'000'000, 10, "0.0001"},
      {1, 10, "0.0000000001"},
      {100'000'000'000, 10, "10"},
      {1'047'619'047, 8, "10.47619047"},
      {18'446'744'073'709'551'615u, 0, "18446744073709551615"},
  };
  for (const TCase& c : cases) EXPECT_EQ(DecimalText(c.Amount, c.Decimals), c.Text) << c.Amount;
}
