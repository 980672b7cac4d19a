/*
 * Finds a node by ID or identity, then joins its installation time with its newest update report
 * through ToNodeUpdate.
 */
#include "Queries.Nodes.h"

#include "Blockchain.Core.h"
#include "Blockchain.Nodes.h"

Queries::TNodeUpdate TQueriesNodes::ToNodeUpdate(int64_t nodeID, TUnixTime installed) {
  const int64_t lastUpdate = Blockchain.NodesStateChain()->Get(nodeID).Data.LastUpdate;
  // The newest report still kept: a discard may have cut the one the state names.
  const auto update = Blockchain.NodesUpdateChain()->GetLastUpdate(nodeID, lastUpdate);
  return {nodeID, installed, update.Data.UpdatePath.ToString(), update.TimeEvent};
}

Queries::TNodeUpdate TQueriesNodes::GetNodeUpdate(int64_t nodeID) {
  // Block 0 is no node, and the highest ID is the count less one: with a count of 5, IDs 1 to 4
  // pass and others give the empty record.
  if (nodeID <= 0 || nodeID > Blockchain.NodesChain()->Count() - 1) return {};
  return ToNodeUpdate(nodeID, Blockchain.NodesChain()->Get(nodeID).TimeEvent);
}

Queries::TNodeUpdate TQueriesNodes::GetNodeUpdate(const std::string& nodeIdentity) {
  const TIdentity key = TIdentity::Create(nodeIdentity);
  const auto found =
      Blockchain.NodesChain()->FindFirst([&](const auto& block) { return block.Data.Identity == key; });
  return found ? ToNodeUpdate(found->ID, found->TimeEvent) : Queries::TNodeUpdate{};
}
