/*
 * Follows the update reports of nodes through three chains: one holds the node, one its state and
 * one the reports. A node's state names its newest report, and each report names the one before it
 * from the same node in FromBlock, with 0 for the first. The discard cases show what a lookup
 * returns once the report named by the state has been dropped.
 */
#include "Blockchain.Nodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LedgerFixture.h"

namespace {

class Nodes : public ::testing::Test, public TLedgerFixture {
 protected:
  TNodesUpdateChain::TBlock LastUpdateOf(int64_t nodeID) {
    // The state supplies the index of the newest report, and the node ID tells whose report is
    // wanted.
    return Db.NodesUpdateChain()->GetLastUpdate(nodeID, Db.NodesStateChain()->Get(nodeID).Data.LastUpdate);
  }
};

TEST_F(Nodes, ReportsLinkNewestFirstPerNode) {
  EXPECT_EQ(ReportUpdate("X", "/x/1"), 1);
  const TUnixTime installed = Time;
  EXPECT_EQ(ReportUpdate("X", "/x/2"), 1);
  EXPECT_EQ(ReportUpdate("Y", "/y/1"), 2);
  EXPECT_EQ(Db.NodesChain()->Count(), 3);
  EXPECT_EQ(Db.NodesStateChain()->Count(), 3);
  // The node keeps the time of its first report; the second one, a tick later, changes only the
  // state and the reports.
  EXPECT_EQ(Db.NodesChain()->Get(1).TimeEvent, installed);

  const auto x = LastUpdateOf(1);
  EXPECT_EQ(x.ID, 2);
  EXPECT_EQ(x.Data.FromBlock, 1);
  EXPECT_EQ(x.Data.UpdatePath.ToString(), "/x/2");
  EXPECT_EQ(x.TimeEvent.Data, installed.Data + 1);
  const auto y = LastUpdateOf(2);
  EXPECT_EQ(y.ID, 3);
  EXPECT_EQ(y.Data.NodeID, 2);
  EXPECT_EQ(y.Data.FromBlock, 0);
}

TEST_F(Nodes, IdentitiesMatchOnTheirFirst32Bytes) {
  const std::string prefix(32, 'n');
  EXPECT_EQ(ReportUpdate(prefix + "A", "/a"), 1);
  // The names differ at the 33rd byte, which is not compared, so both reports go to node 1 and no
  // second node is added.
  EXPECT_EQ(ReportUpdate(prefix + "B", "/b"), 1);
  EXPECT_EQ(Db.NodesChain()->Count(), 2);
}

TEST_F(Nodes, LongPathIsCutTo1025Units) {
  ReportUpdate("X", std::string(1100, 'p'));
  EXPECT_EQ(LastUpdateOf(1).Data.UpdatePath.ToString(), std::string(1025, 'p'));
}

TEST_F(Nodes, DiscardedNewestReportFallsBackToNewestKept) {
  ReportUpdate("X", "/x/1");
  ReportUpdate("X", "/x/2");
  ReportUpdate("Y", "/y/1");
  // Reports 1 to 3 exist. The discard keeps the initial block and the last one, report 3 of node
  // 2, and the count remains 4.
  Db.NodesUpdateChain()->Discard();
  EXPECT_EQ(Db.NodesUpdateChain()->Count(), 4);

  // Node 1's report 2 is gone and no older one of it is kept: the empty report.
  EXPECT_THROW(Db.NodesUpdateChain()->Get(2), ESparseIndexException);
  const auto gone = LastUpdateOf(1);
  EXPECT_EQ(gone.ID, 0);
  EXPECT_EQ(gone.Data.UpdatePath.ToString(), "");
  EXPECT_EQ(gone.TimeEvent.Data, 0);
  EXPECT_EQ(LastUpdateOf(2).Data.UpdatePath.ToString(), "/y/1");

  // A new report continues the numbering and links to the kept block.
  ReportUpdate("Y", "/y/2");
  const auto y = LastUpdateOf(2);
  EXPECT_EQ(y.ID, 4);
  EXPECT_EQ(y.Data.FromBlock, 3);
  EXPECT_EQ(y.PreviousHash, Db.NodesUpdateChain()->Get(3).GetHash());

  // A second discard drops the block kept by the first.
  ReportUpdate("X", "/x/3");
  ReportUpdate("Y", "/y/3");
  Db.NodesUpdateChain()->Discard();
  // Node 1's newest report is number 5, but just number 6 of node 2 survives.
  EXPECT_EQ(LastUpdateOf(1).ID, 0);
  EXPECT_EQ(LastUpdateOf(2).Data.UpdatePath.ToString(), "/y/3");
}

TEST_F(Nodes, DiscardOfOneReportChangesNothing) {
  ReportUpdate("X", "/x/1");
  Db.NodesUpdateChain()->Discard();
  EXPECT_EQ(LastUpdateOf(1).Data.UpdatePath.ToString(), "/x/1");
  // Only the initial block and one report exist, so there is nothing between them to drop.
  EXPECT_EQ(std::filesystem::file_size(Db.NodesUpdateChain()->ChainFileName()),
            2 * sizeof(TNodesUpdateChain::TBlock));
}

}  // namespace
