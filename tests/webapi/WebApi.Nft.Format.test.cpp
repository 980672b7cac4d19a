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

TEST(WebApiNftFormat, PropertiesJoinTheNftsNamesWithTheItemsValues) {
  struct TCase {
    std::string Keys, Data, Properties;
  } cases[] = {
      {R"({"a":"color","b":"size"})", R"({"a":"red","b":3})", R"({"color":"red","size":3})"},
      {R"({"a":"color","b":"size"})", R"({"a":"red"})", R"({"color":"red","size":""})"},
      {R"({"a":"color"})", "", R"({"color":""})"},
      {"", R"({"a":"red"})", "{}"},
      {"k=v", "k=v", "{}"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(NftProperties(c.Keys, c.Data).dump(), c.Properties) << c.Keys << " " << c.Data;
  EXPECT_EQ(NftItemTitle("Art", 1, 1), "Art");
  EXPECT_EQ(NftItemTitle("Art", 3, 2), "Art #2");
}
