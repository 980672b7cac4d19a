#include "Blockchain.Nodes.h"

TNodesUpdateChain::TBlock TNodesUpdateChain::GetLastUpdate(int64_t nodeID, int64_t lastUpdate) {
  try {
    return Get(lastUpdate);
  } catch (const ESparseIndexException&) {
  }
  // A node whose newest report was discarded may still have an older one kept.
  TBlock found = NewBlock();
  SetEnumerationEndIndex(lastUpdate);
  for (const TBlock& block : *this)
    if (block.ID != 0 && block.Data.NodeID == nodeID) CopyRecord(found, block);
  return found;
}
