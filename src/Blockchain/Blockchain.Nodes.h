#pragma once
// The node chains: "nodes" holds one block per node (its ID is the node ID),
// "nodes-update" one block per update report of a node, and "nodes-state" at
// index i the newest report of node i. A node's reports link newest first
// through FromBlock, ending at 0.

#include <cstddef>
#include <cstdint>

#include "Blockchain.DataTypes.h"
#include "Blockchain.DynamicChain.h"
#include "Blockchain.SparseDataChain.h"

struct TBlockNode {
  TIdentity Identity;  // unique among the nodes
};
static_assert(offsetof(TBlockNode, Identity) == 0 && sizeof(TBlockNode) == 32);
static_assert(sizeof(TDataBlock<TBlockNode>) == 88);

struct TBlockNodeUpdate {
  int64_t NodeID;
  int64_t FromBlock;  // the node's previous report; 0 in its first
  TString<1025> UpdatePath;
};
static_assert(offsetof(TBlockNodeUpdate, NodeID) == 0 && offsetof(TBlockNodeUpdate, FromBlock) == 8 &&
              offsetof(TBlockNodeUpdate, UpdatePath) == 16 && sizeof(TBlockNodeUpdate) == 2072);
static_assert(offsetof(TDataBlock<TBlockNodeUpdate>, Data) == 48 &&
              sizeof(TDataBlock<TBlockNodeUpdate>) == 2128);

struct TBlockNodeState {
  int64_t LastUpdate;  // the node's newest report; 0 while it has none
};
static_assert(offsetof(TBlockNodeState, LastUpdate) == 0 && sizeof(TBlockNodeState) == 8);
static_assert(sizeof(TDynamicBlock<TBlockNodeState>) == 24);

// Compiled once, in Blockchain.Nodes.cpp.
ZT_EXTERN_DATA_CHAIN(TBlockNode);
ZT_EXTERN_SPARSE_DATA_CHAIN(TBlockNodeUpdate);
ZT_EXTERN_DYNAMIC_CHAIN(TBlockNodeState);

class TNodesChain : public TDataChain<TBlockNode> {
 public:
  using TDataChain::TDataChain;
};

class TNodesUpdateChain : public TSparseDataChain<TBlockNodeUpdate> {
 public:
  using TSparseDataChain::TSparseDataChain;

  // The newest report of node `nodeID` that can still be read: block
  // `lastUpdate` (the node's LastUpdate), or, when a discard removed it, the
  // newest kept block below it that names the node; block 0 (no path, time 0)
  // when none is kept. Uses the chain's enumeration when the block is gone.
  TBlock GetLastUpdate(int64_t nodeID, int64_t lastUpdate);
};

class TNodesStateChain : public TDynamicChain<TBlockNodeState> {
 public:
  using TDynamicChain::TDynamicChain;
};
