/*
 * Checks lookups in the contracts chain and in the contracts-agents chain. Both are expected to
 * take the first block that matches, to report a miss through the result's message, and to leave
 * the caller's output untouched then. The first test fills its chain through the ledger fixture,
 * the second builds a chain alone in a temporary folder.
 */
#include "Blockchain.Contracts.h"

#include <gtest/gtest.h>

#include <string>

#include "LedgerFixture.h"

namespace {

class Contracts : public ::testing::Test, public TLedgerFixture {};

TEST_F(Contracts, GetByURIFindsTheFirstExactMatch) {
  // 18 + 100 = 118 characters, more than a stored URI keeps: the full text finds nothing, while
  // its first 101 characters find contract 4.
  const std::string longURI = "system://payments/" + std::string(100, 'm');
  AddContract(1, "system://coin.games");
  AddContract(2, kPaymentsContractURI);
  AddContract(3, kPaymentsContractURI);
  AddContract(4, longURI);

  const struct {
    std::string uri;
    bool valid;
    int64_t id;
  } cases[] = {
      {"system://payments", true, 2},
      {"system://coin.games", true, 1},
      {"System://payments", false, 0},
      {"system://payments ", false, 0},
      {longURI, false, 0},
      {longURI.substr(0, 101), true, 4},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    TContractsChain::TBlock found = Db.ContractsChain()->NewBlock();
    found.ID = -1;
    const TBoolean result = Db.ContractsChain()->GetByURI(c.uri, found);
    EXPECT_EQ(result.Valid, c.valid) << c.uri;
    if (c.valid) {
      EXPECT_EQ(found.ID, c.id) << c.uri;
      EXPECT_EQ(found.Data.OwnerID, c.id) << c.uri;
    } else {
      EXPECT_EQ(result.ErrorMessage, "unknown contract \"" + c.uri + "\"");
      EXPECT_EQ(found.ID, -1) << "left unchanged: " << c.uri;
    }
  }
}

TEST(ContractsAgents, LookupsTakeTheFirstBlockOfAContract) {
  TTempFolder folder;
  TContractsAgentsChain chain(folder.File("contracts-agents"));
  // Contract 7 comes twice, so its lookups must give agent 70 and fee 700, not 71 and 701.
  for (const auto& [contract, agent, fee] : {std::tuple{7, 70, 700u}, {8, 80, 800u}, {7, 71, 701u}}) {
    auto block = chain.NewBlock();
    block.Data.ContractID = contract;
    block.Data.AgentID = agent;
    block.Data.Fee = fee;
    chain.Add(block);
  }

  int64_t agent = -1;
  uint32_t fee = 1;
  EXPECT_TRUE(chain.GetByContract(7, agent));
  EXPECT_EQ(agent, 70);
  EXPECT_TRUE(chain.GetFee(7, fee));
  EXPECT_EQ(fee, 700u);

  agent = -1;
  fee = 1;
  EXPECT_EQ(chain.GetByContract(9, agent).ErrorMessage, "no agent");
  EXPECT_EQ(chain.GetFee(9, fee).ErrorMessage, "no fee");
  EXPECT_EQ(agent, -1);
  EXPECT_EQ(fee, 1u);
}

}  // namespace
