// A network of real nodes on loopback, each a process of its own: requests sent
// to any node end up in every node's chains, a late node catches up through
// part blocks, the server role moves when the server goes away, and a node
// killed during an import reopens consistent and catches up.

#include <gtest/gtest.h>

#include "Blockchain.Transfer.h"
#include "NetworkTestSupport.h"
#include "TransferFixture.h"

namespace {

constexpr int kAccounts = 20;
constexpr TAmount kFunded = 1'000'000'000;
// More than one part of master entries, so that catching up takes part blocks.
constexpr int kLongHistory = 10'200;

// The chain data of the first node: a genesis written by the fixture.
std::string SeedFolder(const TTransferFixture& genesis, const TTempFolder& root, const std::string& name) {
  const std::string folder = root.Path() + "/" + name;
  WriteFolderFiles(folder + "/data", genesis.DataFiles());
  return folder;
}

// Sends the signed requests to `node`'s address as one message of 500 packages each.
void SendTransfers(TPlainMainLoop& loop, const std::string& address, const std::vector<TRequestSign>& requests) {
  auto peer = TPeer::ConnectFrom("127.0.0.1", address);
  ASSERT_TRUE(WaitFor(loop, [&] { return peer->Socket->Connected(); }));
  TNetStream body;
  body.WriteHeader(int32_t(requests.size()));
  for (const TRequestSign& request : requests) {
    const TBytes bytes = request.ToBytes();
    body.WritePackage(int32_t(bytes.size()), UNCONFIRMED_TRANSACTIONS, bytes.data());
  }
  ASSERT_TRUE(peer->Socket->SendStream(body));
  RunFor(loop, 200ms);
}

bool LogHolds(const std::string& folder, const std::string& text) {
  std::ifstream log(folder + "/logs/net.log");
  const std::string lines((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  return lines.find(text) != std::string::npos;
}

int64_t TransferCount(const std::string& dataFolder) {
  TBlockchain db;
  db.Open("testnet", dataFolder, nullptr);
  return db.TransferChain()->Count();
}

std::vector<TRequestSign> RingTransfers(const TTransferFixture& genesis, int first, int count) {
  std::vector<TRequestSign> requests;
  for (int r = first; r < first + count; ++r) requests.push_back(genesis.RingTransfer(r));
  return requests;
}

}  // namespace

TEST(NetNetwork, ThreeNodesAgreeOnEveryTransferAndALateNodeCatchesUp) {
  TPlainMainLoop loop;
  const TTempFolder root;
  TTransferFixture genesis(kAccounts, kFunded, kLongHistory);
  const int64_t genesisTransfers = genesis.Db.TransferChain()->Count();
  const std::vector<std::string> servers = {LoopbackAddress(2)};
  TNodeProcess server(LoopbackAddress(2), SeedFolder(genesis, root, "a"), servers);
  TNodeProcess first(LoopbackAddress(3), root.Path() + "/b", servers, 2);
  TNodeProcess second(LoopbackAddress(4), root.Path() + "/c", servers, 3);
  const int64_t genesisHeight = genesis.Db.MasterChain()->Count();
  ASSERT_TRUE(WaitLevel(loop, {&server, &first, &second}, genesisHeight, 120s)) << Reports({&server, &first, &second});

  // 1,000 transfers, half to each client, which pass them on to the server.
  constexpr int kTransfers = 1000;
  SendTransfers(loop, first.Address, RingTransfers(genesis, 0, kTransfers / 2));
  SendTransfers(loop, second.Address, RingTransfers(genesis, kTransfers / 2, kTransfers / 2));
  ASSERT_TRUE(WaitLevel(loop, {&server, &first, &second}, genesisHeight + kTransfers, 120s));

  TNodeProcess late(LoopbackAddress(5), root.Path() + "/d", servers, 4);
  ASSERT_TRUE(WaitLevel(loop, {&server, &first, &second, &late}, genesisHeight + kTransfers, 120s));

  for (TNodeProcess* node : {&server, &first, &second, &late}) node->Kill(SIGTERM);
  const auto expected = server.ChainFiles();
  for (TNodeProcess* node : {&first, &second, &late}) EXPECT_TRUE(node->ChainFiles() == expected) << node->Address;
  EXPECT_EQ(TransferCount(server.Folder + "/data"), genesisTransfers + kTransfers);
}

TEST(NetNetwork, TheRoleMovesOnAndTheNodesGoOnWhenTheServerIsKilled) {
  TPlainMainLoop loop;
  const TTempFolder root;
  TTransferFixture genesis(kAccounts, kFunded);
  const std::vector<std::string> servers = {LoopbackAddress(12), LoopbackAddress(13), LoopbackAddress(14)};
  std::vector<std::unique_ptr<TNodeProcess>> nodes;
  nodes.push_back(std::make_unique<TNodeProcess>(servers[0], SeedFolder(genesis, root, "a"), servers, 1));
  nodes.push_back(std::make_unique<TNodeProcess>(servers[1], root.Path() + "/b", servers, 2));
  nodes.push_back(std::make_unique<TNodeProcess>(servers[2], root.Path() + "/c", servers, 3));
  const auto all = [&] { return std::vector<TNodeProcess*>{nodes[0].get(), nodes[1].get(), nodes[2].get()}; };
  const int64_t height = genesis.Db.MasterChain()->Count();
  ASSERT_TRUE(WaitLevel(loop, all(), height, 60s)) << Reports(all());

  // The server hands its role on when told to; the rolls may pick itself, so ask until one is elected.
  auto admin = TPeer::ConnectFrom("127.0.0.1", servers[0]);
  size_t elected = 0;
  ASSERT_TRUE(WaitFor(
      loop,
      [&] {
        for (size_t i = 1; i < nodes.size(); ++i)
          if (nodes[i]->Status().IsServer) elected = i;
        if (elected != 0) return true;
        if (admin->Socket->Connected()) admin->Send(REMOTE_COMMAND, std::string("change_server"));
        RunFor(loop, 1000ms);
        return false;
      },
      60s));

  // The new server goes away: the others fall back to the first server host and go on.
  nodes[elected]->Kill(SIGKILL);
  nodes.erase(nodes.begin() + std::ptrdiff_t(elected));
  ASSERT_TRUE(WaitFor(loop, [&] { return nodes[0]->Status().IsServer && nodes[1]->Status().Server == servers[0]; }, 60s));
  SendTransfers(loop, nodes[1]->Address, RingTransfers(genesis, 0, 100));
  ASSERT_TRUE(WaitLevel(loop, {nodes[0].get(), nodes[1].get()}, height + 100, 60s));
}

TEST(NetNetwork, ANodeKilledWhileImportingReopensConsistentAndCatchesUp) {
  TPlainMainLoop loop;
  const TTempFolder root;
  TTransferFixture genesis(kAccounts, kFunded, kLongHistory);
  const std::vector<std::string> servers = {LoopbackAddress(22)};
  TNodeProcess server(servers[0], SeedFolder(genesis, root, "a"), servers);
  const int64_t height = genesis.Db.MasterChain()->Count();
  ASSERT_TRUE(WaitLevel(loop, {&server}, height, 60s));

  auto client = std::make_unique<TNodeProcess>(LoopbackAddress(23), root.Path() + "/b", servers);
  // Killed as it starts to take in its first part.
  ASSERT_TRUE(WaitFor(loop, [&] { return LogHolds(client->Folder, "PARTDATA"); }, 60s));
  client->Kill(SIGKILL);
  {
    TBlockchain db;
    db.Open("testnet", client->Folder + "/data", nullptr);
    EXPECT_NO_THROW(db.Validate());
    const int64_t count = db.MasterChain()->Count();
    EXPECT_TRUE(count == 1 || count == kPartSize + 1) << count;
  }
  client = std::make_unique<TNodeProcess>(LoopbackAddress(23), root.Path() + "/b", servers);
  ASSERT_TRUE(WaitLevel(loop, {&server, client.get()}, height, 120s));

  server.Kill(SIGTERM);
  client->Kill(SIGTERM);
  EXPECT_TRUE(client->ChainFiles() == server.ChainFiles());
}
