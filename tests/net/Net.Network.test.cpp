// A network of real nodes on loopback, each a process of its own: requests sent
// to any node end up in every node's chains, a late node catches up through
// part blocks, the server role moves when the server goes away, a node killed
// during an import reopens consistent and catches up, the longest chain serves
// after the whole network restarts, and one node serves when the elected one
// restarts inside the hand-over's window.

#include <gtest/gtest.h>

#include <functional>

#include "Blockchain.Transfer.h"
#include "NetworkTestSupport.h"
#include "TransferFixture.h"

namespace {

// More than one part of master entries, so that catching up takes part blocks.
constexpr int kLongHistory = 10'200;

// The chain data of the first node: a genesis written by the fixture.
std::string SeedFolder(const TTransferFixture& genesis, const TTempFolder& root, const std::string& name) {
  const std::string folder = root.Path() + "/" + name;
  WriteFolderFiles(folder + "/data", genesis.DataFiles());
  return folder;
}

// Sends the signed requests to `node`'s address as one message of 500 packages each.
void SendTransfers(TPlainMainLoop& loop, const std::string& address,
                   const std::vector<TRequestSign>& requests) {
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

// Asks the server at `servers[0]` to hand its role on until another of `nodes`
// holds it; the rolls may pick the server itself, so it asks again each second.
// The index of the elected node; 0 when none was within a minute.
size_t ElectAnother(TPlainMainLoop& loop, const std::string& server,
                    const std::vector<std::unique_ptr<TNodeProcess>>& nodes) {
  auto admin = TPeer::ConnectFrom("127.0.0.1", server);
  size_t elected = 0;
  WaitFor(
      loop,
      [&] {
        for (size_t i = 1; i < nodes.size(); ++i)
          if (nodes[i]->Status().IsServer) elected = i;
        if (elected != 0) return true;
        if (admin->Socket->Connected()) admin->Send(REMOTE_COMMAND, std::string("change_server"));
        RunFor(loop, 1000ms);
        return false;
      },
      60s);
  return elected;
}

// The sum of the counts of the node's "UNCONFIRMED_TRANSACTIONS: <n>" log lines.
int64_t RequestsTaken(const std::string& folder) {
  std::ifstream log(folder + "/logs/net.log");
  const std::string prefix = "UNCONFIRMED_TRANSACTIONS: ";
  int64_t taken = 0;
  for (std::string line; std::getline(log, line);) {
    const size_t at = line.find(prefix);
    if (at != std::string::npos) taken += std::stoll(line.substr(at + prefix.size()));
  }
  return taken;
}

// Sends "change_server" to `server` each second until `elected` holds, at most a minute.
bool ElectUntil(TPlainMainLoop& loop, const std::string& server, const std::function<bool()>& elected) {
  auto admin = TPeer::ConnectFrom("127.0.0.1", server);
  return WaitFor(
      loop,
      [&] {
        if (elected()) return true;
        if (admin->Socket->Connected()) admin->Send(REMOTE_COMMAND, std::string("change_server"));
        RunFor(loop, 1000ms);
        return elected();
      },
      60s);
}

// How many of the nodes say they hold the server role.
int Serving(const std::vector<TNodeProcess*>& nodes) {
  int serving = 0;
  for (const TNodeProcess* n : nodes) serving += n->Status().IsServer ? 1 : 0;
  return serving;
}

// Two servers `servers`, the first serving; `elect` has the first send
// SET_SERVER to the second's address, where the node cannot answer, and the
// second's node starts again inside the hand-over's window. Afterwards one node
// serves, both name it, and 10 transfers sent to each run once on one chain.
using TElect = std::function<void(TPlainMainLoop&, std::vector<std::unique_ptr<TNodeProcess>>&)>;
void ExpectOneServerAfterARestartInTheWindow(const std::vector<std::string>& servers, const TElect& elect) {
  TPlainMainLoop loop;
  const TTempFolder root;
  TTransferFixture genesis(kAccounts, kFunded);
  std::vector<std::unique_ptr<TNodeProcess>> nodes = StartServerNodes(genesis, root.Path(), servers);
  const auto all = [&] { return Pointers(nodes); };
  const int64_t height = genesis.Db.MasterChain()->Count(), transfers = genesis.Db.TransferChain()->Count();
  ASSERT_TRUE(WaitLevel(loop, all(), height, 120s)) << Reports(all());
  elect(loop, nodes);
  if (::testing::Test::HasFatalFailure()) return;
  nodes[1] = std::make_unique<TNodeProcess>(servers[1], nodes[1]->Folder, servers, 2);
  // Past the hand-over's window and the question that ends it.
  bool oneServer = true;
  ASSERT_TRUE(WaitFor(
      loop,
      [&] {
        oneServer = oneServer && Serving(all()) <= 1;
        return LogHolds(nodes[0]->Folder, "take the server role back") ||
               LogHolds(nodes[0]->Folder, "holds the server role: join it");
      },
      60s))
      << Reports(all());
  ASSERT_TRUE(WaitFor(
      loop,
      [&] {
        oneServer = oneServer && Serving(all()) <= 1;
        const TNodeStatus a = nodes[0]->Status(), b = nodes[1]->Status();
        return Serving(all()) == 1 && a.Server == b.Server && !a.PartBlocks && !b.PartBlocks;
      },
      60s))
      << Reports(all());
  RunFor(loop, 2000ms);
  oneServer = oneServer && Serving(all()) == 1;
  EXPECT_TRUE(oneServer) << Reports(all());
  SendTransfers(loop, servers[0], RingTransfers(genesis, 0, 10));
  SendTransfers(loop, servers[1], RingTransfers(genesis, 10, 10));
  ASSERT_TRUE(WaitLevel(loop, all(), height + 20, 60s)) << Reports(all());
  for (TNodeProcess* n : all()) n->Kill(SIGTERM);
  EXPECT_TRUE(nodes[0]->ChainFiles() == nodes[1]->ChainFiles());
  EXPECT_EQ(TransferCount(nodes[0]->Folder + "/data"), transfers + 20);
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
  ASSERT_TRUE(WaitLevel(loop, {&server, &first, &second}, genesisHeight, 120s))
      << Reports({&server, &first, &second});

  // 1,000 transfers, half to each client, which pass them on to the server.
  constexpr int kTransfers = 1000;
  SendTransfers(loop, first.Address, RingTransfers(genesis, 0, kTransfers / 2));
  SendTransfers(loop, second.Address, RingTransfers(genesis, kTransfers / 2, kTransfers / 2));
  ASSERT_TRUE(WaitLevel(loop, {&server, &first, &second}, genesisHeight + kTransfers, 120s));

  TNodeProcess late(LoopbackAddress(5), root.Path() + "/d", servers, 4);
  ASSERT_TRUE(WaitLevel(loop, {&server, &first, &second, &late}, genesisHeight + kTransfers, 120s));

  for (TNodeProcess* node : {&server, &first, &second, &late}) node->Kill(SIGTERM);
  const auto expected = server.ChainFiles();
  for (TNodeProcess* node : {&first, &second, &late})
    EXPECT_TRUE(node->ChainFiles() == expected) << node->Address;
  EXPECT_EQ(TransferCount(server.Folder + "/data"), genesisTransfers + kTransfers);
}

TEST(NetNetwork, TheRoleMovesOnAndTheNodesGoOnWhenTheServerIsKilled) {
  TPlainMainLoop loop;
  const TTempFolder root;
  TTransferFixture genesis(kAccounts, kFunded);
  const std::vector<std::string> servers = {LoopbackAddress(12), LoopbackAddress(13), LoopbackAddress(14)};
  std::vector<std::unique_ptr<TNodeProcess>> nodes = StartServerNodes(genesis, root.Path(), servers);
  const auto all = [&] { return Pointers(nodes); };
  const int64_t height = genesis.Db.MasterChain()->Count();
  ASSERT_TRUE(WaitLevel(loop, all(), height, 60s)) << Reports(all());

  // The server hands its role on when told to.
  const size_t elected = ElectAnother(loop, servers[0], nodes);
  ASSERT_NE(elected, 0u) << Reports(all());

  // The new server goes away: the others ask the configured servers, the first takes the role and they go on.
  nodes[elected]->Kill(SIGKILL);
  nodes.erase(nodes.begin() + std::ptrdiff_t(elected));
  ASSERT_TRUE(WaitFor(
      loop, [&] { return nodes[0]->Status().IsServer && nodes[1]->Status().Server == servers[0]; }, 60s));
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
  // Killed once it takes in parts: how many it has written by then is the
  // machine's speed, but each is written whole or not at all.
  ASSERT_TRUE(WaitFor(
      loop, [&] { return LogHolds(client->Folder, "PARTDATA"); }, 60s));
  client->Kill(SIGKILL);
  {
    TBlockchain db;
    db.Open("testnet", client->Folder + "/data", nullptr);
    EXPECT_NO_THROW(db.Validate());
    const int64_t count = db.MasterChain()->Count();
    // The first part is all or nothing of the chain's first kPartSize blocks.
    EXPECT_TRUE(count >= 1 && count <= height && (count == 1 || count > kPartSize)) << count;
  }
  client = std::make_unique<TNodeProcess>(LoopbackAddress(23), root.Path() + "/b", servers);
  ASSERT_TRUE(WaitLevel(loop, {&server, client.get()}, height, 120s));

  server.Kill(SIGTERM);
  client->Kill(SIGTERM);
  EXPECT_TRUE(client->ChainFiles() == server.ChainFiles());
}

// Servers .20, .21 and .22; .21 or .22 serves when .20 is killed and started
// again: .20 asks the others who serves and joins it.
TEST(NetNetwork, TheFirstServerStartedAgainWhileAnotherServesJoinsIt) {
  TPlainMainLoop loop;
  const TTempFolder root;
  TTransferFixture genesis(kAccounts, kFunded);
  const std::vector<std::string> servers = {RoleTestAddress(20), RoleTestAddress(21), RoleTestAddress(22)};
  std::vector<std::unique_ptr<TNodeProcess>> nodes = StartServerNodes(genesis, root.Path(), servers);
  const auto all = [&] { return Pointers(nodes); };
  const int64_t height = genesis.Db.MasterChain()->Count();
  ASSERT_TRUE(WaitLevel(loop, all(), height, 120s)) << Reports(all());
  const size_t elected = ElectAnother(loop, servers[0], nodes);
  ASSERT_NE(elected, 0u) << Reports(all());

  nodes[0]->Kill(SIGKILL);
  nodes[0] = std::make_unique<TNodeProcess>(servers[0], nodes[0]->Folder, servers, 1);
  bool oneServer = true;
  ASSERT_TRUE(WaitFor(
      loop,
      [&] {
        int serving = 0;
        for (TNodeProcess* n : all()) serving += n->Status().IsServer ? 1 : 0;
        oneServer = oneServer && serving <= 1;
        const TNodeStatus first = nodes[0]->Status();
        return first.Read && !first.PartBlocks && first.Server == servers[elected];
      },
      60s))
      << Reports(all());
  EXPECT_TRUE(oneServer);

  SendTransfers(loop, servers[0], RingTransfers(genesis, 0, 50));
  ASSERT_TRUE(WaitLevel(loop, all(), height + 50, 60s)) << Reports(all());
  for (TNodeProcess* n : all()) n->Kill(SIGTERM);
  for (TNodeProcess* n : all()) EXPECT_TRUE(n->ChainFiles() == nodes[elected]->ChainFiles()) << n->Address;
}

// Two servers kept apart each execute a transfer of their own; when one joins
// the other, the fork is reported and neither chain takes the other's blocks.
TEST(NetNetwork, TwoServersKeptApartReportTheForkWhenJoinedAndMergeNothing) {
  TPlainMainLoop loop;
  const TTempFolder root;
  TTransferFixture genesis(kAccounts, kFunded);
  const std::string addressA = RoleTestAddress(23), addressB = RoleTestAddress(24);
  TNodeProcess a(addressA, SeedFolder(genesis, root, "a"), {addressA});
  auto b = std::make_unique<TNodeProcess>(addressB, SeedFolder(genesis, root, "b"), std::vector{addressB});
  const int64_t height = genesis.Db.MasterChain()->Count();
  ASSERT_TRUE(WaitLevel(loop, {&a}, height, 60s));
  ASSERT_TRUE(WaitLevel(loop, {b.get()}, height, 60s));
  SendTransfers(loop, addressA, RingTransfers(genesis, 0, 1));
  SendTransfers(loop, addressB, RingTransfers(genesis, 1, 1));
  ASSERT_TRUE(WaitLevel(loop, {&a}, height + 1, 60s)) << a.Report();
  ASSERT_TRUE(WaitLevel(loop, {b.get()}, height + 1, 60s)) << b->Report();
  b->Kill(SIGTERM);
  const auto branchB = b->ChainFiles();

  b = std::make_unique<TNodeProcess>(addressB, root.Path() + "/b", std::vector{addressA, addressB});
  const std::string report = "chain fork at master index " + std::to_string(height);
  ASSERT_TRUE(WaitFor(
      loop, [&] { return ReadFile(b->Folder + "/output.txt").find(report) != std::string::npos; }, 60s))
      << b->Report();
  a.Kill(SIGTERM);
  b->Kill(SIGTERM);
  EXPECT_TRUE(b->ChainFiles() == branchB);
  EXPECT_FALSE(a.ChainFiles() == branchB);
  EXPECT_EQ(TransferCount(a.Folder + "/data"), genesis.Db.TransferChain()->Count() + 1);
}

// A server killed 250 ms after it took 20 transfers from a client, before its
// batch ran: the client sends them again once the server is back, and each is
// executed once, also when they are sent twice and across another restart.
TEST(NetNetwork, RequestsAServerTookBeforeItWasKilledRunOnceWhenItIsBack) {
  TPlainMainLoop loop;
  const TTempFolder root;
  TTransferFixture genesis(kAccounts, kFunded);
  const int64_t transfers = genesis.Db.TransferChain()->Count();
  const std::vector<std::string> servers = {RoleTestAddress(25)};
  auto server = std::make_unique<TNodeProcess>(servers[0], SeedFolder(genesis, root, "a"), servers);
  TNodeProcess client(RoleTestAddress(26), root.Path() + "/b", servers, 2);
  const int64_t height = genesis.Db.MasterChain()->Count();
  ASSERT_TRUE(WaitLevel(loop, {server.get(), &client}, height, 120s)) << Reports({server.get(), &client});

  const std::vector<TRequestSign> requests = RingTransfers(genesis, 0, 20);
  SendTransfers(loop, client.Address, requests);
  ASSERT_TRUE(WaitFor(
      loop, [&] { return RequestsTaken(server->Folder) == 20; }, 10s))
      << server->Report();
  RunFor(loop, 250ms);
  server->Kill(SIGKILL);
  server = std::make_unique<TNodeProcess>(servers[0], root.Path() + "/a", servers);
  ASSERT_TRUE(WaitLevel(loop, {server.get(), &client}, height + 20, 60s)) << Reports({server.get(), &client});

  SendTransfers(loop, client.Address, requests);
  server->Kill(SIGTERM);
  server = std::make_unique<TNodeProcess>(servers[0], root.Path() + "/a", servers);
  ASSERT_TRUE(WaitLevel(loop, {server.get()}, height + 20, 60s));
  SendTransfers(loop, server->Address, requests);
  RunFor(loop, 3000ms);
  ASSERT_TRUE(WaitLevel(loop, {server.get(), &client}, height + 20, 60s)) << Reports({server.get(), &client});
  server->Kill(SIGTERM);
  client.Kill(SIGTERM);
  EXPECT_EQ(TransferCount(server->Folder + "/data"), transfers + 20);
  EXPECT_TRUE(client.ChainFiles() == server->ChainFiles());
}

// Three servers; the first is down while the others take 30 transfers; then all
// stop and start again in list order, the first alone at first, so that it takes
// the role on its short chain. The longest chain serves: the first hands the
// role to a server that holds more, every transfer is kept, and new ones go on.
TEST(NetNetwork, AfterTheWholeNetworkRestartsTheLongestChainServes) {
  TPlainMainLoop loop;
  const TTempFolder root;
  TTransferFixture genesis(kAccounts, kFunded);
  const int64_t transfers = genesis.Db.TransferChain()->Count();
  const std::vector<std::string> servers = {RoleTestAddress(35), RoleTestAddress(36), RoleTestAddress(37)};
  std::vector<std::unique_ptr<TNodeProcess>> nodes = StartServerNodes(genesis, root.Path(), servers);
  const auto all = [&] { return Pointers(nodes); };
  const int64_t height = genesis.Db.MasterChain()->Count();
  ASSERT_TRUE(WaitLevel(loop, all(), height, 120s)) << Reports(all());

  nodes[0]->Kill(SIGTERM);
  const std::vector<TNodeProcess*> rest = {nodes[1].get(), nodes[2].get()};
  ASSERT_TRUE(WaitFor(
      loop,
      [&] {
        const TNodeStatus b = nodes[1]->Status(), c = nodes[2]->Status();
        return Serving(rest) == 1 && b.Server == c.Server && b.Server != servers[0] && !b.PartBlocks &&
               !c.PartBlocks;
      },
      60s))
      << Reports(all());
  SendTransfers(loop, servers[2], RingTransfers(genesis, 0, 30));
  ASSERT_TRUE(WaitLevel(loop, rest, height + 30, 60s)) << Reports(all());

  for (TNodeProcess* n : rest) n->Kill(SIGTERM);
  for (size_t i = 0; i < servers.size(); ++i) {
    nodes[i] = std::make_unique<TNodeProcess>(servers[i], nodes[i]->Folder, servers, int64_t(i) + 1);
    if (i == 0) {
      ASSERT_TRUE(WaitFor(
          loop, [&] { return nodes[0]->Status().IsServer; }, 60s))
          << Reports(all());
    }
  }
  ASSERT_TRUE(WaitLevel(loop, all(), height + 30, 120s)) << Reports(all());
  // The level may be reached while the first still hands the role on: for a
  // moment of the hand-over no node serves.
  EXPECT_TRUE(WaitFor(
      loop, [&] { return Serving(all()) == 1; }, 60s))
      << Reports(all());
  SendTransfers(loop, servers[0], RingTransfers(genesis, 30, 10));
  ASSERT_TRUE(WaitLevel(loop, all(), height + 40, 60s)) << Reports(all());
  for (TNodeProcess* n : all()) n->Kill(SIGTERM);
  for (TNodeProcess* n : all()) EXPECT_TRUE(n->ChainFiles() == nodes[1]->ChainFiles()) << n->Address;
  EXPECT_EQ(TransferCount(nodes[0]->Folder + "/data"), transfers + 40);
}

// A peer at the second server's address, while its node is down, is elected and
// stays silent; the real node starts again inside the hand-over's window. It is
// told the first server, not itself, and the first asks it at the time-out.
TEST(NetNetwork, ASilentImpostorElectedAtAServersAddressLeavesOneServer) {
  const std::vector<std::string> servers = {RoleTestAddress(27), RoleTestAddress(28)};
  std::unique_ptr<TPeer> impostor;
  ExpectOneServerAfterARestartInTheWindow(servers, [&](TPlainMainLoop& loop, auto& nodes) {
    nodes[1]->Kill(SIGKILL);
    // It listens for the election's probe, and binds an account at the address.
    auto listener = std::make_unique<TScriptedServer>(servers[1]);
    impostor = TPeer::ConnectFrom(servers[1], servers[0]);
    ASSERT_TRUE(WaitFor(loop, [&] { return !impostor->Texts(CHANGE_SERVER).empty(); }));
    impostor->Send(BIND_ACCOUNT, "9 " + servers[1]);
    ASSERT_TRUE(WaitFor(loop, [&] { return !impostor->Texts(BIND_ADDRESS).empty(); }));
    ASSERT_TRUE(ElectUntil(loop, servers[0], [&] { return !impostor->Texts(SET_SERVER).empty(); }))
        << nodes[0]->Report();
    // The real node gets the address's port once the listener has let it go.
    listener.reset();
    RunFor(loop, 200ms);
  });
}

// The second server is elected while it cannot answer (stopped), and its node
// starts again inside the hand-over's window.
TEST(NetNetwork, AnElectedNodeStartedAgainInTheWindowLeavesOneServer) {
  const std::vector<std::string> servers = {RoleTestAddress(38), RoleTestAddress(39)};
  ExpectOneServerAfterARestartInTheWindow(servers, [&](TPlainMainLoop& loop, auto& nodes) {
    // Stopped, it still accepts connections (the probe's) but answers nothing.
    ::kill(nodes[1]->Pid(), SIGSTOP);
    ASSERT_TRUE(ElectUntil(loop, servers[0], [&] {
      return LogHolds(nodes[0]->Folder, "Send SET_SERVER to " + servers[1]);
    })) << nodes[0]->Report();
    nodes[1]->Kill(SIGKILL);
  });
}
