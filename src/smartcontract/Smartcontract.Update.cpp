/*
 * Records an announced path by finding or making the node block for the identity, appending an
 * update block and pointing the node's state at it. Each update links to the one before, so a
 * node's paths are read backwards from its state block.
 */
#include "Smartcontract.Update.h"

#include "Blockchain.Nodes.h"

void TContractUpdate::DoTransaction() {
  RequireSigned();
  if (Request.Method == "SetUpdate")
    SetUpdate(TDataUpdate::Parse(Request.Params));
  else
    RaiseUnknownCall(Request.Method);
}

void TContractUpdate::SetUpdate(const TDataUpdate& data) {
  const TIdentity identity = TIdentity::Create(data.NodeIdentity);
  auto node = Blockchain.NodesChain()
                  ->FindFirst([&](const TNodesChain::TBlock& block) {
                    // ID 0 is left out because it marks "not found" below.
                    return block.ID != 0 && block.Data.Identity == identity;
                  })
                  .value_or(Blockchain.NodesChain()->NewBlock());
  auto state = Blockchain.NodesStateChain()->NewBlock();
  if (node.ID != 0) {
    state = Blockchain.NodesStateChain()->Get(node.ID);
  } else {
    node.Data.Identity = identity;
    AppendBlock(Blockchain, *Blockchain.NodesChain(), node, Request.TimeEvent);
    // The state is later fetched by node ID, so it must get the same ID as the node just appended.
    state.Status = 1;
    Blockchain.NodesStateChain()->Add(state);
  }

  auto update = Blockchain.NodesUpdateChain()->NewBlock();
  update.Data.NodeID = node.ID;
  // Taken before LastUpdate is overwritten, or the update would lose its predecessor.
  update.Data.FromBlock = state.Data.LastUpdate;
  update.Data.UpdatePath = TString<1025>::Create(data.UpdatePath);
  state.Data.LastUpdate = AppendBlock(Blockchain, *Blockchain.NodesUpdateChain(), update, Request.TimeEvent);
  Blockchain.NodesStateChain()->Update(state.ID, state);
}
