/*
 * Checks that a node is found by ID or identity and returned with the path and time of its newest
 * report. The node's state names that report in LastUpdate. A node without a report still returns
 * its own ID, while an unknown node gives ID 0.
 */
#include "Queries.Nodes.h"

#include <gtest/gtest.h>

#include "QueriesFixture.h"

namespace {

TEST(QueriesNodes, NodesByIdAndIdentityWithTheirNewestReport) {
  TQueriesFixture f;
  TQueriesNodes q(f.Db);
  const int64_t quiet = f.AddNode("node-quiet");
  const int64_t busy = f.ReportUpdate("node-busy", "/v1");
  f.ReportUpdate("node-busy", "/v2");
  // The expected time is taken from the report block that the state names, not from the node's own
  // block, whose time is the installation date.
  const int64_t newest = f.Db.NodesStateChain()->Get(busy).Data.LastUpdate;
  const struct {
    int64_t id;
    int64_t nodeID;
    const char* path;
    int64_t updateDate;
  } cases[] = {
      {busy, busy, "/v2", f.Db.NodesUpdateChain()->Get(newest).TimeEvent.Data},
      {quiet, quiet, "", 0},
      {0, 0, "", 0},
      {f.Db.NodesChain()->Count(), 0, "", 0},
  };
  for (const auto& c : cases) {
    const Queries::TNodeUpdate u = q.GetNodeUpdate(c.id);
    EXPECT_EQ(u.NodeID, c.nodeID) << c.id;
    EXPECT_EQ(u.UpdatePath, c.path) << c.id;
    EXPECT_EQ(u.UpdateDate.Data, c.updateDate) << c.id;
  }
  EXPECT_EQ(q.GetNodeUpdate(busy).InstallationDate, f.Db.NodesChain()->Get(busy).TimeEvent);
  EXPECT_EQ(q.GetNodeUpdate("node-busy").UpdatePath, "/v2");
  EXPECT_EQ(q.GetNodeUpdate("node-quiet").NodeID, quiet);
  EXPECT_EQ(q.GetNodeUpdate("node-none").NodeID, 0);
}

TEST(QueriesNodes, AReportLostToADiscardFallsBackToAnOlderOneKept) {
  TQueriesFixture f;
  TQueriesNodes q(f.Db);
  const int64_t one = f.ReportUpdate("one", "/one");
  const int64_t two = f.ReportUpdate("two", "/two-a");
  f.ReportUpdate("two", "/two-b");
  f.Db.NodesUpdateChain()->Discard();  // keeps only the newest report of all
  EXPECT_EQ(q.GetNodeUpdate(two).UpdatePath, "/two-b");
  // The only report of this node was discarded. Its path must be empty and must not be taken from
  // the other node's report that was kept.
  EXPECT_EQ(q.GetNodeUpdate(one).UpdatePath, "");
}

}  // namespace
