#pragma once
// The names of the networks a node can join.

#include <string>

constexpr char kMainNet[] = "mainnet";

// True exactly when `networkName` is "mainnet" (case-sensitive, no trimming).
bool IsMainNet(const std::string& networkName);

// True when `name` can name a network: one plain folder name, not empty, with
// no separator or control character, and neither "." nor "..".
bool IsNetworkName(const std::string& name);
