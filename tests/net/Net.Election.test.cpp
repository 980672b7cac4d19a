#include "Net.Election.h"

#include <gtest/gtest.h>

#include "NetTestSupport.h"

namespace {

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

TEST(Election, ChoosesAmongListedCandidatesByTheirRolls) {
  TPlainMainLoop loop;
  const std::string address = TestAddress(30);
  const std::string a = TestAddress(31), b = TestAddress(32), c = TestAddress(33);
  const std::string unlisted = TestAddress(34), accountless = TestAddress(35), unbound = TestAddress(36);
  TNode node(address);
  node.Start(NodeConfig(address, {address, a, b, c, accountless, unbound}));
  const struct {
    std::string from, bind;
  } peers[] = {{a, "1 " + a},
               {b, "2 " + b},
               {c, "3 " + c},
               {unlisted, "4 " + unlisted},
               {accountless, "0 " + accountless},
               {unbound, "6 10.0.0.6"}};
  std::vector<std::unique_ptr<TPeer>> connected;
  for (const auto& p : peers) {
    connected.push_back(TPeer::ConnectFrom(p.from, address));
    ASSERT_TRUE(WaitFor(loop, [&] { return !connected.back()->Received.empty(); }));
    connected.back()->Send(BIND_ACCOUNT, p.bind);
  }
  ASSERT_TRUE(WaitFor(loop, [&] {
    return std::all_of(connected.begin(), connected.end(),
                       [](const auto& p) { return !p->Texts(BIND_ADDRESS).empty(); });
  }));
  for (const std::string& other : {unlisted, accountless, unbound})
    ClientFrom(node, other)->Roll = 4000000000u;

  const struct {
    uint32_t rolls[3];
    std::string chosen;
  } cases[] = {
      {{5, 7, 9}, a}, {{5, 7, 10}, b}, {{4294967295u, 1, 2}, c},  // the sum wraps to 2
  };
  for (const auto& k : cases) {
    for (int i = 0; i < 3; ++i) ClientFrom(node, TestAddress(31 + i))->Roll = k.rolls[i];
    TNodeSocket* chosen = node.Core.SelectServer();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->BindAddress, k.chosen);
  }
  EXPECT_EQ(node.Count("Select Server (Candidates: " + a + "[4294967295] " + b + "[1] " + c + "[2])"), 1u);

  // The role is not handed to the node that already holds it; rolls are asked of every candidate.
  for (auto& p : connected) p->Received.clear();
  node.Core.ServerAddress = c;
  node.Core.ElectServer();
  ASSERT_TRUE(WaitFor(loop, [&] { return connected[0]->Texts(REQUEST_ROLL).size() == 1; }));
  EXPECT_EQ(node.Count("Send REQUEST_ROLL (4) Broadcast Clients: 4"), 1u);
  RunFor(loop, 200ms);
  EXPECT_EQ(connected[3]->Texts(REQUEST_ROLL), std::vector<std::string>{"4"});  // unlisted, but a candidate
  EXPECT_TRUE(connected[4]->Texts(REQUEST_ROLL).empty());
  EXPECT_TRUE(connected[5]->Texts(REQUEST_ROLL).empty());
}

TEST(Election, AnUnreachableChoiceRefreshesTheRolls) {
  TPlainMainLoop loop;
  const std::string address = TestAddress(37), candidate = TestAddress(38);
  TNode node(address);
  node.Core.ProbeTimeout = 300ms;
  node.Start(NodeConfig(address, {address, candidate}));
  auto peer = TPeer::ConnectFrom(candidate, address);
  ASSERT_TRUE(WaitFor(loop, [&] { return !peer->Received.empty(); }));
  peer->Send(BIND_ACCOUNT, "9 " + candidate);
  ASSERT_TRUE(WaitFor(loop, [&] { return !peer->Texts(BIND_ADDRESS).empty(); }));
  peer->Received.clear();
  node.Core.ElectServer();
  // Nobody listens on the candidate's address: no SET_SERVER, new rolls instead.
  ASSERT_TRUE(WaitFor(loop, [&] { return !peer->Texts(REQUEST_ROLL).empty(); }));
  EXPECT_EQ(node.Count("Check server " + candidate + ": Failed"), 1u);
  EXPECT_TRUE(peer->Texts(SET_SERVER).empty());
  EXPECT_EQ(node.Core.ServerAddress, address);
}

TEST(Election, HandsTheServerRoleOverAndBlocksFollowTheNewServer) {
  TPlainMainLoop loop;
  const std::string addressA = TestAddress(40), addressB = TestAddress(41), addressC = TestAddress(42);
  TNode a(addressA), b(addressB), c(addressC);
  std::map<std::string, std::vector<TData>> blocks;
  for (TNode* n : {&a, &b, &c}) {
    n->Core.OnBlocksReceived = [&, n](const TData& data) { blocks[n->Core.HostAddress].push_back(data); };
    n->Start(NodeConfig(n->Core.ListenAddress, {addressA, addressB}));
  }
  b.Core.SetAccount(7);
  c.Core.SetAccount(8);
  // B and C are the first server host's clients once it has bound them.
  ASSERT_TRUE(WaitFor(loop, [&] {
    const TNodeSocket* nb = ClientFrom(a, addressB);
    const TNodeSocket* nc = ClientFrom(a, addressC);
    return nb && nc && nb->BindAddress == addressB && nc->BindAddress == addressC;
  }));
  auto admin = TPeer::ConnectFrom(TestAddress(43), addressA);
  ASSERT_TRUE(WaitFor(loop, [&] { return !admin->Received.empty(); }));
  admin->Send(REMOTE_COMMAND, "change_server");
  ASSERT_TRUE(WaitFor(loop,
                      [&] {
                        return a.Core.ServerAddress == addressB && b.Core.IsServer() &&
                               c.Core.Client().RemoteAddress() == addressB && c.Core.Connected() &&
                               a.Core.Client().RemoteAddress() == addressB && ClientFrom(b, addressA) &&
                               ClientFrom(b, addressC) && ClientFrom(b, addressA)->Validated &&
                               ClientFrom(b, addressC)->Validated;
                      }))
      << Join(a.Lines) << "\n----\n"
      << Join(b.Lines) << "\n----\n"
      << Join(c.Lines);
  EXPECT_EQ(a.Count("Send SET_SERVER to " + addressB), 1u);
  EXPECT_EQ(b.Count("Send ACCEPT_SERVER " + addressB), 1u);
  EXPECT_FALSE(a.Core.IsServer());

  // A request sent to the old server goes on to the new one.
  std::vector<TData> batches;
  b.Core.OnAccumulatedTransactionsReceived = [&](const TData& data) { batches.push_back(data); };
  admin->Send(UNCONFIRMED_TRANSACTIONS, "tx");
  ASSERT_TRUE(WaitFor(loop, [&] { return !batches.empty(); }));
  EXPECT_EQ(batches[0], (TData{{'t', 'x'}}));
  EXPECT_EQ(a.Count("Redirect received UNCONFIRMED_TRANSACTIONS to " + addressB), 1u);

  // The new server's blocks reach every node once; A passes them on to its own client.
  TMemoryStream stream;
  stream.Write("chain stream", 12);
  b.Core.SendBlocks(stream);
  ASSERT_TRUE(WaitFor(loop, [&] {
    return blocks[addressA].size() == 1 && blocks[addressB].size() == 1 && blocks[addressC].size() == 1 &&
           !admin->Texts(BLOCKS_DATA).empty();
  }));
  RunFor(loop, 300ms);
  for (const std::string& n : {addressA, addressB, addressC}) {
    ASSERT_EQ(blocks[n].size(), 1u) << n;
    EXPECT_EQ(PayloadText(blocks[n][0].at(0)), "chain stream");
  }
  EXPECT_EQ(admin->Texts(BLOCKS_DATA), std::vector<std::string>{"chain stream"});
}

// A server with one candidate: a scripted node listening on `candidate` that
// is connected to the server from that address and bound with an account.
struct TCandidateSetup {
  TNode Node;
  std::vector<TData> Executed;
  std::unique_ptr<TScriptedServer> Listener;
  std::unique_ptr<TPeer> Peer;

  TCandidateSetup(TPlainMainLoop& loop, const std::string& address, const std::string& candidate)
      : Node(address) {
    Node.Core.OnAccumulatedTransactionsReceived = [this](const TData& data) { Executed.push_back(data); };
    Node.Start(NodeConfig(address, {address, candidate}));
    // Nobody listens on the candidate's address yet: the node takes the role.
    EXPECT_TRUE(WaitFor(loop, [&] { return Node.Core.IsServer() && Node.Core.Connected(); }));
    Listener = std::make_unique<TScriptedServer>(candidate);
    Peer = TPeer::ConnectFrom(candidate, address);
    EXPECT_TRUE(WaitFor(loop, [&] { return !Peer->Received.empty(); }));
    Peer->Send(BIND_ACCOUNT, "9 " + candidate);
    EXPECT_TRUE(WaitFor(loop, [&] { return !Peer->Texts(BIND_ADDRESS).empty(); }));
  }
  // The listener's connection that is still open (the probe's is closed).
  TPeer* Incoming() const {
    for (const auto& p : Listener->Accepted)
      if (p->Socket->Connected()) return p.get();
    return nullptr;
  }
};

TEST(Election, TheRoleChangesHandsAtOnePointAndTheBatchGoesToTheNewServer) {
  TPlainMainLoop loop;
  const std::string address = RoleTestAddress(10), candidate = RoleTestAddress(11);
  TCandidateSetup setup(loop, address, candidate);
  TNode& node = setup.Node;
  // A request arrives, and the election decides before its batch closes.
  setup.Peer->Send(UNCONFIRMED_TRANSACTIONS, std::string("tx"));
  ASSERT_TRUE(WaitFor(loop, [&] { return !node.Core.AccumulatedPackages.empty(); }));
  node.Core.ElectServer();
  ASSERT_TRUE(WaitFor(loop, [&] { return !setup.Peer->Texts(SET_SERVER).empty(); }));
  EXPECT_FALSE(node.Core.IsServer());
  RunFor(loop, 1500ms);
  EXPECT_TRUE(setup.Executed.empty());

  // Once the elected node accepts, the batch goes to it.
  setup.Peer->Send(ACCEPT_SERVER, candidate);
  ASSERT_TRUE(WaitFor(loop, [&] { return setup.Incoming() != nullptr; }));
  setup.Incoming()->Send(CHANGE_SERVER, "testnet.7 " + candidate);
  ASSERT_TRUE(WaitFor(loop, [&] { return !setup.Incoming()->Texts(UNCONFIRMED_TRANSACTIONS).empty(); }));
  EXPECT_EQ(setup.Incoming()->Texts(UNCONFIRMED_TRANSACTIONS), std::vector<std::string>{"tx"});
  EXPECT_TRUE(setup.Executed.empty());
}

TEST(Election, AnElectedNodeThatNeverAcceptsLeavesTheRoleWhereItWas) {
  TPlainMainLoop loop;
  const std::string address = RoleTestAddress(12), candidate = RoleTestAddress(13);
  TCandidateSetup setup(loop, address, candidate);
  TNode& node = setup.Node;
  node.Core.HandOverTimer.SetInterval(500);
  node.Core.ElectServer();
  ASSERT_TRUE(WaitFor(loop, [&] { return !setup.Peer->Texts(SET_SERVER).empty(); }));
  EXPECT_FALSE(node.Core.IsServer());
  ASSERT_TRUE(WaitFor(loop, [&] { return node.Core.IsServer(); }));
  EXPECT_EQ(node.Count("No ACCEPT_SERVER from " + candidate + ": take the server role back"), 1u);
  // The elected node is told who holds the role (after the answers to its
  // connection and its binding); its late answer changes nothing.
  ASSERT_TRUE(WaitFor(loop, [&] { return setup.Peer->Texts(CHANGE_SERVER).size() == 3; }));
  EXPECT_EQ(setup.Peer->Texts(CHANGE_SERVER).back(), "testnet.7 " + address);
  setup.Peer->Send(ACCEPT_SERVER, candidate);
  // It took the role on SET_SERVER: it is told again who holds it.
  ASSERT_TRUE(WaitFor(loop, [&] { return setup.Peer->Texts(CHANGE_SERVER).size() == 4; }));
  EXPECT_EQ(setup.Peer->Texts(CHANGE_SERVER).back(), "testnet.7 " + address);
  EXPECT_TRUE(node.Core.IsServer());
  setup.Peer->Send(UNCONFIRMED_TRANSACTIONS, std::string("tx"));
  ASSERT_TRUE(WaitFor(loop, [&] { return !setup.Executed.empty(); }));
  EXPECT_EQ(setup.Executed[0], (TData{{'t', 'x'}}));
}

// While the elected node has not accepted, the role is still the old server's:
// a node that joins meanwhile is told the old server, never the candidate.
TEST(Election, WhileAHandOverIsPendingAJoinerIsToldTheCurrentServer) {
  TPlainMainLoop loop;
  const std::string address = TestAddress(62), candidate = TestAddress(63);
  TCandidateSetup setup(loop, address, candidate);
  setup.Node.Core.ElectServer();
  ASSERT_TRUE(WaitFor(loop, [&] { return !setup.Peer->Texts(SET_SERVER).empty(); }));
  auto joiner = TPeer::ConnectFrom(TestAddress(64), address);
  ASSERT_TRUE(WaitFor(loop, [&] { return !joiner->Texts(CHANGE_SERVER).empty(); }));
  // A second address is named only by a node that holds the role; the log
  // shows how it came back to it.
  std::string log;
  for (const std::string& line : setup.Node.Lines) log += line + "\n";
  EXPECT_EQ(joiner->Texts(CHANGE_SERVER)[0], "testnet.7 " + address) << log;
}

// When ACCEPT_SERVER does not come in time, the old server asks the elected
// address who holds the role: it joins the elected node when that one says it
// took the role, and takes the role back otherwise.
TEST(Election, AtTheHandOverTimeOutTheOldServerAsksTheElectedAddress) {
  struct TCase {
    const char* Name;
    bool ElectedServes;
  };
  const TCase cases[] = {{"the elected node took the role", true},
                         {"the elected node follows the old server", false}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TCase& c = cases[i];
    SCOPED_TRACE(c.Name);
    const std::string address = TestAddress(int(80 + 2 * i)), candidate = TestAddress(int(81 + 2 * i));
    TPlainMainLoop loop;
    TCandidateSetup setup(loop, address, candidate);
    TNode& node = setup.Node;
    node.Core.HandOverTimer.SetInterval(300);
    node.Core.ElectServer();
    ASSERT_TRUE(WaitFor(loop, [&] { return !setup.Peer->Texts(SET_SERVER).empty(); }));
    // The probe's connection, then the question's.
    ASSERT_TRUE(WaitFor(loop, [&] { return setup.Listener->Accepted.size() == 2; })) << Join(node.Lines);
    EXPECT_FALSE(node.Core.IsServer());
    setup.Listener->Accepted[1]->Send(CHANGE_SERVER, "testnet.7 " + (c.ElectedServes ? candidate : address));
    const std::string server = c.ElectedServes ? candidate : address;
    // After the answers to its connection and its binding, the broadcast.
    ASSERT_TRUE(WaitFor(loop, [&] { return setup.Peer->Texts(CHANGE_SERVER).size() == 3; }));
    EXPECT_EQ(setup.Peer->Texts(CHANGE_SERVER).back(), "testnet.7 " + server);
    EXPECT_EQ(node.Core.ServerAddress, server);
    EXPECT_EQ(node.Core.IsServer(), !c.ElectedServes);
    EXPECT_EQ(node.Count(candidate + " holds the server role: join it"), c.ElectedServes ? 1u : 0u);
  }
}

// A configured server that asks the server for parts or blocks from past the
// server's count holds more than the server. While it catches up in parts
// (refusing the role) batches wait; once it asks for blocks the role goes to it
// through the hand-over, with no blocks sent. Requests from the server's count
// or before, and the count question, are answered as ever.
TEST(Election, TheRoleGoesToAConfiguredServerThatAsksFromPastTheServersCount) {
  TPlainMainLoop loop;
  const std::string address = TestAddress(84), candidate = TestAddress(85);
  TCandidateSetup setup(loop, address, candidate);
  setup.Node.Core.MasterCount = [] { return int64_t(10); };
  const auto answers = [&] {
    return setup.Peer->Texts(BLOCKS_DATA).size() + setup.Peer->Texts(BLOCKS_PARTDATA).size();
  };
  setup.Peer->Send(REQUEST_BLOCKS, MasterIndexPayload(9));
  setup.Peer->Send(REQUEST_PARTBLOCKS, MasterIndexPayload(10));
  setup.Peer->Send(REQUEST_PARTBLOCKS, MasterIndexPayload(kCountQuestionIndex));
  ASSERT_TRUE(WaitFor(loop, [&] { return answers() == 3; }));
  setup.Peer->Send(UNCONFIRMED_TRANSACTIONS, std::string("tx"));
  ASSERT_TRUE(WaitFor(loop, [&] { return setup.Executed.size() == 1; }));

  setup.Peer->Send(UNCONFIRMED_TRANSACTIONS, std::string("tx"));
  setup.Peer->Send(REQUEST_PARTBLOCKS, MasterIndexPayload(11));
  ASSERT_TRUE(WaitFor(loop, [&] { return answers() == 4; }));
  RunFor(loop, 1500ms);
  EXPECT_EQ(setup.Executed.size(), 1u);
  EXPECT_TRUE(setup.Peer->Texts(SET_SERVER).empty());
  EXPECT_TRUE(setup.Node.Core.IsServer());

  setup.Peer->Send(REQUEST_BLOCKS, MasterIndexPayload(10));
  ASSERT_TRUE(WaitFor(loop, [&] { return !setup.Peer->Texts(SET_SERVER).empty(); }));
  EXPECT_EQ(setup.Peer->Texts(SET_SERVER), std::vector<std::string>{candidate});
  EXPECT_FALSE(setup.Node.Core.IsServer());
  RunFor(loop, 1500ms);
  EXPECT_EQ(answers(), 4u);
  EXPECT_EQ(setup.Executed.size(), 1u);
}

}  // namespace
