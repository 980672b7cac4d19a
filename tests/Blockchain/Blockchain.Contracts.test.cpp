#include "Blockchain.Contracts.h"

#include <gtest/gtest.h>

#include <string>

#include "ChainTestSupport.h"
#include "LedgerTestSupport.h"

namespace {

class Contracts : public ::testing::Test {
 protected:
  TChainTestFolder Folder;
  TContractsChain Chain{Folder.File("contracts")};

  int64_t AddContract(const std::string& uri, int64_t owner) {
    return AppendBlock(Chain, [&](TBlockContract& c) {
      c.OwnerID = owner;
      c.Name = TString<255>::Create("name of " + uri);
      c.URI = TString<101>::Create(uri);
      c.SourceHash = TFileHash::FromString("ab");
    });
  }
};

TEST_F(Contracts, GetByURIFindsTheFirstExactMatch) {
  const std::string longURI = "system://payments/" + std::string(100, 'm');
  AddContract("system://coin.games", 1);
  AddContract("system://payments", 2);
  AddContract("system://payments", 3);
  AddContract(longURI, 4);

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
    TContractsChain::TBlock found = Chain.NewBlock();
    found.ID = -1;
    const TBoolean result = Chain.GetByURI(c.uri, found);
    EXPECT_EQ(result.Valid, c.valid) << c.uri;
    if (c.valid) {
      EXPECT_EQ(found.ID, c.id) << c.uri;
      EXPECT_EQ(found.Data.OwnerID, c.id) << c.uri;
    } else {
      EXPECT_EQ(result.ErrorMessage, "unknown contract \"" + c.uri + "\"");
      EXPECT_EQ(found.ID, -1) << "left unchanged: " << c.uri;
    }
  }
  // The enumeration was released: a full walk still sees every block.
  int64_t visited = 0;
  for (const auto& block : Chain) visited += block.ID >= 0;
  EXPECT_EQ(visited, 5);
}

TEST(ContractsAgents, LookupsTakeTheFirstBlockOfAContract) {
  TChainTestFolder folder;
  TContractsAgentsChain chain(folder.File("contracts-agents"));
  const auto add = [&](int64_t contract, int64_t agent, uint32_t fee) {
    AppendBlock(chain, [&](TBlockContractAgent& a) {
      a.ContractID = contract;
      a.AgentID = agent;
      a.Fee = fee;
    });
  };
  add(7, 70, 700);
  add(8, 80, 800);
  add(7, 71, 701);

  int64_t agent = -1;
  uint32_t fee = 1;
  EXPECT_TRUE(chain.GetByContract(7, agent));
  EXPECT_EQ(agent, 70);
  EXPECT_TRUE(chain.GetFee(7, fee));
  EXPECT_EQ(fee, 700u);

  agent = -1;
  fee = 1;
  const TBoolean noAgent = chain.GetByContract(9, agent);
  const TBoolean noFee = chain.GetFee(9, fee);
  EXPECT_EQ(noAgent.ErrorMessage, "no agent");
  EXPECT_EQ(noFee.ErrorMessage, "no fee");
  EXPECT_EQ(agent, -1);
  EXPECT_EQ(fee, 1u);
}

}  // namespace
