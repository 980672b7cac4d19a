#include "Blockchain.Nodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ChainTestSupport.h"
#include "LedgerTestSupport.h"

namespace {

class Nodes : public ::testing::Test {
 protected:
  TChainTestFolder Folder;
  TNodesChain NodesChain{Folder.File("nodes")};
  TNodesUpdateChain UpdateChain{Folder.File("nodes-update")};
  TNodesStateChain StateChain{Folder.File("nodes-state")};

  // Records one report as the node's update writer does: a new identity gets a
  // node and its state block, then the report links to the node's last one.
  int64_t Report(const std::string& identity, const std::string& path, int64_t time) {
    const TIdentity id = TIdentity::Create(identity);
    const auto node = NodesChain.FindFirst([&](const TNodesChain::TBlock& b) { return b.Data.Identity == id; });
    int64_t nodeID = node ? node->ID : 0;
    if (!node) {
      nodeID = AppendBlock(NodesChain, [&](TBlockNode& n) { n.Identity = id; }, time);
      AppendBlock(StateChain, [](TBlockNodeState&) {});
    }
    auto state = StateChain.Get(nodeID);
    const int64_t update = AppendBlock(
        UpdateChain,
        [&](TBlockNodeUpdate& u) {
          u.NodeID = nodeID;
          u.FromBlock = state.Data.LastUpdate;
          u.UpdatePath = TString<1025>::Create(path);
        },
        time);
    state.Data.LastUpdate = update;
    StateChain.Update(nodeID, state);
    return nodeID;
  }

  TNodesUpdateChain::TBlock LastUpdateOf(int64_t nodeID) {
    return UpdateChain.GetLastUpdate(nodeID, StateChain.Get(nodeID).Data.LastUpdate);
  }
};

TEST_F(Nodes, ReportsLinkNewestFirstPerNode) {
  EXPECT_EQ(Report("X", "/x/1", 100), 1);
  EXPECT_EQ(Report("X", "/x/2", 200), 1);
  EXPECT_EQ(Report("Y", "/y/1", 300), 2);
  EXPECT_EQ(NodesChain.Count(), 3);
  EXPECT_EQ(StateChain.Count(), 3);
  EXPECT_EQ(NodesChain.Get(1).TimeEvent.Data, 100);

  const auto x = LastUpdateOf(1);
  EXPECT_EQ(x.ID, 2);
  EXPECT_EQ(x.Data.FromBlock, 1);
  EXPECT_EQ(x.Data.UpdatePath.ToString(), "/x/2");
  EXPECT_EQ(x.TimeEvent.Data, 200);
  const auto y = LastUpdateOf(2);
  EXPECT_EQ(y.ID, 3);
  EXPECT_EQ(y.Data.NodeID, 2);
  EXPECT_EQ(y.Data.FromBlock, 0);
}

TEST_F(Nodes, IdentitiesMatchOnTheirFirst32Bytes) {
  const std::string prefix(32, 'n');
  EXPECT_EQ(Report(prefix + "A", "/a", 1), 1);
  EXPECT_EQ(Report(prefix + "B", "/b", 2), 1);
  EXPECT_EQ(NodesChain.Count(), 2);
}

TEST_F(Nodes, LongPathIsCutTo1025Units) {
  Report("X", std::string(1100, 'p'), 1);
  EXPECT_EQ(LastUpdateOf(1).Data.UpdatePath.ToString(), std::string(1025, 'p'));
}

TEST_F(Nodes, DiscardedNewestReportFallsBackToNewestKept) {
  Report("X", "/x/1", 100);
  Report("X", "/x/2", 200);
  Report("Y", "/y/1", 300);
  UpdateChain.Discard();
  EXPECT_EQ(UpdateChain.Count(), 4);

  // Node 1's report 2 is gone and no older one of it is kept: the empty report.
  EXPECT_NE(MessageOf([&] { UpdateChain.Get(2); }), "no exception");
  const auto gone = LastUpdateOf(1);
  EXPECT_EQ(gone.ID, 0);
  EXPECT_EQ(gone.Data.UpdatePath.ToString(), "");
  EXPECT_EQ(gone.TimeEvent.Data, 0);
  EXPECT_EQ(LastUpdateOf(2).Data.UpdatePath.ToString(), "/y/1");

  // A new report continues the numbering and links to the kept block.
  Report("Y", "/y/2", 400);
  const auto y = LastUpdateOf(2);
  EXPECT_EQ(y.ID, 4);
  EXPECT_EQ(y.Data.FromBlock, 3);
  EXPECT_EQ(y.PreviousHash, UpdateChain.Get(3).GetHash());

  // A second discard drops the block kept by the first.
  Report("X", "/x/3", 500);
  Report("Y", "/y/3", 600);
  UpdateChain.Discard();
  EXPECT_EQ(LastUpdateOf(1).ID, 0);
  EXPECT_EQ(LastUpdateOf(2).Data.UpdatePath.ToString(), "/y/3");
}

TEST_F(Nodes, DiscardOfOneReportChangesNothing) {
  Report("X", "/x/1", 100);
  UpdateChain.Discard();
  EXPECT_EQ(UpdateChain.Get(1).Data.UpdatePath.ToString(), "/x/1");
  EXPECT_EQ(std::filesystem::file_size(Folder.File("nodes-update")), 2 * sizeof(TNodesUpdateChain::TBlock));
}

}  // namespace
