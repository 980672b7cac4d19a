#pragma once
// The names of the networks a node can join.

#include <string>

constexpr char kMainNet[] = "mainnet";

// True exactly when `networkName` is "mainnet" (case-sensitive, no trimming).
bool IsMainNet(const std::string& networkName);
