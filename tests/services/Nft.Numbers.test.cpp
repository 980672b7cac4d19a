/*
 * Checks the NFT helper functions for fees, titles, links and the rendering of an item's
 * properties as text and as JSON. The market address is process-wide state, so the link checks
 * depend on their order: the default first, then a set address, then an empty one, which restores
 * the default for whatever runs next.
 */
#include "Nft.Numbers.h"

#include <gtest/gtest.h>

#include "Lib.UIText.h"

TEST(NftNumbers, FeesTitlesAndLinks) {
  // Ten covers the first item and each further one adds 1, so five items cost 10 + 4 = 14; zero
  // items cost the same as one.
  EXPECT_EQ(NftItemsFee(0), 10);
  EXPECT_EQ(NftItemsFee(1), 10);
  EXPECT_EQ(NftItemsFee(5), 14);
  EXPECT_EQ(BytesToMegabytes(1048576), 1);
  EXPECT_EQ(BytesToMegabytes(524288), 0.5L);
  EXPECT_EQ(NftItemTitle("Cat", 1, 1), "Cat");
  EXPECT_EQ(NftItemTitle("Cat", 0, 1), "Cat");
  EXPECT_EQ(NftItemTitle("Cat", 10, 7), "Cat #7");

  // One slash is added only when neither side has it and neither is empty. Slashes on both sides
  // are both kept, as in "a//b".
  struct TJoin {
    std::string Base, Path, Url;
  } joins[] = {
      {"a/", "/b", "a//b"}, {"a", "b", "a/b"}, {"a/", "b", "a/b"},
      {"a", "/b", "a/b"},   {"", "b", "b"},    {"a", "", "a"},
  };
  for (const TJoin& c : joins) EXPECT_EQ(JoinUrl(c.Base, c.Path), c.Url) << c.Base << " " << c.Path;

  EXPECT_FALSE(IsFullUrl("nft/1"));
  EXPECT_TRUE(IsFullUrl("ipfs://x"));
  EXPECT_EQ(NftMarketLink(""), "");
  EXPECT_EQ(NftMarketLink("https://other.example/item/4"), "https://other.example/item/4");
  EXPECT_EQ(NftMarketLink("item/4"), std::string(kDefaultSiteAddress) + "/nft/item/4");
  SetNftMarketAddress("https://market.example/");
  EXPECT_EQ(GetNftMarketAddress(), "https://market.example/");
  EXPECT_EQ(NftMarketLink("item/4"), "https://market.example/item/4");
  SetNftMarketAddress("");
  EXPECT_EQ(GetNftMarketAddress(), std::string(kDefaultSiteAddress) + "/nft");
}

// Each row: the NFT's attribute names, an item's values, the attribute text
// and the attribute object.
TEST(NftNumbers, PropertiesInBothFormsOfNames) {
  // The text leaves out names without a usable value, while the JSON gives them null. The expected
  // JSON is compared as a string because the list form repeats the member "value", which parsing
  // into an object could not preserve.
  struct TCase {
    std::string Keys, Values, Text, Json;
  } cases[] = {
      // Names as an object: the values' order, names the keys' own.
      {R"({"c":"Color"})", R"({"c":"red","x":"1"})", "Color: red", R"({"Color":"red"})"},
      {R"({"a":"color","b":"size"})", R"({"b":3,"a":"red"})", "size: 3, color: red",
       R"({"color":"red","size":"3"})"},
      {R"({"a":"color","b":"size"})", R"({"a":"red"})", "color: red", R"({"color":"red","size":null})"},
      {R"({"a":"color"})", "", "", R"({"color":null})"},
      {R"({"a":"color"})", R"({"a":[1]})", "", R"({"color":null})"},
      // Names as a list: values under "a", "b" ...
      {"Color,Size", R"({"a":"red","b":"L"})", "Color: red, Size: L", R"({"value":"red","value":"L"})"},
      {"Color,Size", R"({"b":"L"})", "Size: L", R"({"value":"L"})"},
      {"Color,Size", R"({"a":true,"b":"L"})", "Size: L", R"({"value":null,"value":"L"})"},
      // No names: every value alone.
      {"", R"({"x":1,"y":2})", "1, 2", R"({"value":"1","value":"2"})"},
      {"{}", R"({"x":1})", "", R"({"value":"1"})"},
      // Nothing to show.
      {"", "", "", "null"},
      {"Color", "{}", "", "null"},
      {"k=v", "k=v", "", "null"},
      {"Color", "[1,2]", "", "null"},
      // Texts that need escaping stay JSON.
      {R"({"a":"q\"t"})", R"({"a":"x\\y\n"})", "q\"t: x\\y\n", R"({"q\"t":"x\\y\u000a"})"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(NftPropertiesText(c.Keys, c.Values), c.Text) << c.Keys << " | " << c.Values;
    EXPECT_EQ(NftPropertiesJson(c.Keys, c.Values), c.Json) << c.Keys << " | " << c.Values;
  }
}
