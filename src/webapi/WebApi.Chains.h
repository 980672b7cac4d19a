#pragma once
// GET /api/chains/: which chains the node holds, how long each is, and pages
// of one chain's blocks from the newest backwards.

#include <cstdint>
#include <string>

class TBlockchain;

class TWebApiChains {
 public:
  // `blockchain` is borrowed and must outlive the object.
  explicit TWebApiChains(TBlockchain& blockchain) : Blockchain(blockchain) {}

  // {"chains":[{"<data name>":<index of the newest block>},...]}: one
  // single-pair object per chain exchanged with the network, in the database's order.
  std::string GetChains();
  // Page `page` (1: the newest) of `pageSize` blocks of the chain named
  // exactly `name`, oldest first; the genesis block is never part of a page.
  // Raises "unknown chain: <name>", the range read's "index out of count" (page
  // 0 or below) and "invalid index range" (past the oldest block, or an empty
  // page). The chain's range is cleared afterwards.
  std::string GetChain(const std::string& name, int64_t page, int64_t pageSize);

 private:
  TBlockchain& Blockchain;
};
