/*
 * Gathers one file hold per chain; destroying the returned vector releases them.
 */
#include "Net.ChainFiles.h"

#include "Blockchain.Core.h"

std::vector<TDefer> HoldChainFiles(TBlockchain& db) {
  std::vector<TDefer> holds;
  holds.reserve(db.Chains().size());
  for (const auto& chain : db.Chains()) holds.push_back(chain->HoldFile());
  return holds;
}
