/*
 * Checks the object that holds the separate query groups over one shared database. Token and
 * contract answers are cached, so after the database is opened on other data they stay stale until
 * the network switch is announced. The database belongs to the fixture and must remain open when
 * the queries are destroyed.
 */
#include "Queries.Core.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "LedgerFixture.h"

namespace {

TEST(QueriesCore, ANetworkSwitchForgetsCachedTokensAndContracts) {
  TLedgerFixture f;
  f.BuildHistory();
  const int64_t contract = f.AddContract(f.History.Bob, "system://game");
  TQueriesCore queries(f.Db);
  EXPECT_EQ(queries.Tokens().GetBySymbol("ABC").ID, f.History.Abc);
  // This miss is cached too. XYZ exists on the second network, so the later lookup shows that the
  // switch also forgets misses.
  EXPECT_EQ(queries.Tokens().GetBySymbol("XYZ").ID, 0);
  EXPECT_EQ(queries.Contracts().GetContract("system://game", true).ID, contract);

  // Another network whose chains hold other tokens and contracts.
  f.Db.Open("devnet", f.Folder.File("other"), nullptr);
  f.Register("x@example.com", "x", "", "x key");
  const int64_t xyz = f.CreateToken(1, "XYZ", "Xyz", 10, 0, 0);
  EXPECT_EQ(queries.Tokens().GetBySymbol("ABC").ID, f.History.Abc);  // still the cached answer
  // Comes after Open: the switch drops the cached answers, and the lookups that follow fill them
  // again from the chains now open.
  queries.DoSwitchNetwork("devnet", nlohmann::json::object());
  EXPECT_EQ(queries.Tokens().GetBySymbol("ABC").ID, 0);
  EXPECT_EQ(queries.Tokens().GetBySymbol("XYZ").ID, xyz);
  EXPECT_EQ(queries.Contracts().GetContract("system://game", false).ID, 0);
  EXPECT_EQ(queries.Account().GetByEmail("x@example.com").AccountID, 1);
}

TEST(QueriesCore, TheDatabaseOutlivesTheQueries) {
  TLedgerFixture f;
  f.BuildHistory();
  {
    TQueriesCore queries(f.Db);
    EXPECT_EQ(queries.Storage().GetStorages().size(), 0u);
    EXPECT_EQ(queries.Nodes().GetNodeUpdate(int64_t(1)).NodeID, 0);
    int64_t viewCount = 0;
    EXPECT_EQ(queries.Transactions().GetTransactionsCount(0, viewCount).size(), 2u);
  }
  EXPECT_TRUE(f.Db.Opened());
  // Alice, Bob and Carol plus the initial block 0.
  EXPECT_EQ(f.Db.AccountChain()->Count(), 4);
}

}  // namespace
