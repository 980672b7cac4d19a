#include "Blockchain.Nodes.h"

ZT_INSTANTIATE_DATA_CHAIN(TBlockNode);
ZT_INSTANTIATE_SPARSE_DATA_CHAIN(TBlockNodeUpdate);
ZT_INSTANTIATE_DYNAMIC_CHAIN(TBlockNodeState);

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
