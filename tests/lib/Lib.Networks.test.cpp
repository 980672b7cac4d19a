/*
 * Checks by tables which network names count as the main network and which may be used as a folder
 * name.
 */
#include <gtest/gtest.h>

#include "Lib.Networks.h"

TEST(Networks, OnlyExactMainNetIsMainNet) {
  const struct {
    const char* name;
    bool mainNet;
  } cases[] = {
      {"mainnet", true},  {"testnet", false}, {"devnet", false},   {"", false},
      {"MainNet", false}, {"MAINNET", false}, {" mainnet", false}, {"mainnet ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsMainNet(c.name), c.mainNet) << '"' << c.name << '"';
}

TEST(Networks, ANetworkIsNamedByOnePlainFolderName) {
  // Separators and dot names are refused because they would lead to another folder. "Mainnet"
  // passes here although IsMainNet matches only the lower-case spelling.
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"mainnet", true},     {"alpha-2", true},    {"Mainnet", true}, {"", false},
      {".", false},          {"..", false},        {"a/b", false},    {"a\\b", false},
      {"../outside", false}, {"testnet\n", false}, {"~alpha", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNetworkName(c.name), c.valid) << '"' << c.name << '"';
}
