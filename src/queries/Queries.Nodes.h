#pragma once
// Read-only questions about the nodes: a node's installation and its newest
// update report. No cache.

#include <cstdint>
#include <string>

#include "Blockchain.Types.h"

class TBlockchain;

namespace Queries {

struct TNodeUpdate {
  int64_t NodeID = 0;
  TUnixTime InstallationDate;
  std::string UpdatePath;  // empty while the node has no report
  TUnixTime UpdateDate;    // 0 while the node has no report
};

}  // namespace Queries

class TQueriesNodes {
 public:
  // `blockchain` is borrowed and must outlive the object.
  explicit TQueriesNodes(TBlockchain& blockchain) : Blockchain(blockchain) {}

  // The node `nodeID`; the all-zero record when there is no such node.
  Queries::TNodeUpdate GetNodeUpdate(int64_t nodeID);
  // The first node with the identity; the all-zero record when none.
  Queries::TNodeUpdate GetNodeUpdate(const std::string& nodeIdentity);

 private:
  Queries::TNodeUpdate ToNodeUpdate(int64_t nodeID, TUnixTime installed);

  TBlockchain& Blockchain;
};
