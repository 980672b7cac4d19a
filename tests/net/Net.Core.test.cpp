#include "Net.Core.h"

#include <gtest/gtest.h>

#include "Lib.ExceptionHook.h"
#include "Lib.Types.h"
#include "Net.Election.h"
#include "NetTestSupport.h"

namespace {

using TClock = std::chrono::steady_clock;

// Waits until the node's own outgoing connection reached its listener.
bool WaitForOwnConnection(TPlainMainLoop& loop, TNode& node) {
  return WaitFor(loop, [&] { return node.Core.Connected() && node.Core.Clients().size() == 1; });
}

TEST(NetCoreServer, BindsAnAccountOnlyToTheAddressItComesFrom) {
  TPlainMainLoop loop;
  const std::string address = TestAddress(2), near = TestAddress(3), far = TestAddress(4);
  TNode node(address);
  node.Start(NodeConfig(address, {address}));
  ASSERT_TRUE(WaitForOwnConnection(loop, node));
  auto a = TPeer::ConnectFrom(near, address);
  auto b = TPeer::ConnectFrom(far, address);
  ASSERT_TRUE(WaitFor(loop, [&] { return a->Received.size() == 1 && b->Received.size() == 1; }));
  EXPECT_EQ(a->Texts(CHANGE_SERVER), std::vector<std::string>{"testnet.7 " + address});

  a->Send(BIND_ACCOUNT, "42 " + near);
  b->Send(BIND_ACCOUNT, "42 10.0.0.5");
  ASSERT_TRUE(
      WaitFor(loop, [&] { return !a->Texts(BIND_ADDRESS).empty() && !b->Texts(BIND_ADDRESS).empty(); }));
  EXPECT_EQ(a->Codes(), (std::vector<int32_t>{CHANGE_SERVER, CHANGE_SERVER, REQUEST_ROLL, BIND_ADDRESS}));
  EXPECT_EQ(a->Texts(REQUEST_ROLL), std::vector<std::string>{"3"});  // the node's own connection, a and b
  EXPECT_EQ(a->Texts(BIND_ADDRESS), std::vector<std::string>{near});
  EXPECT_EQ(b->Codes(), (std::vector<int32_t>{CHANGE_SERVER, BIND_ADDRESS}));
  EXPECT_EQ(b->Texts(BIND_ADDRESS), std::vector<std::string>{far});
  ASSERT_NE(ClientFrom(node, near), nullptr);
  EXPECT_EQ(ClientFrom(node, near)->AccountID, 42);
  EXPECT_EQ(ClientFrom(node, near)->BindAddress, near);
  // Refused as a bind, it gets no account either: an account would exempt it
  // from the accountless lifetime.
  EXPECT_EQ(ClientFrom(node, far)->AccountID, 0);
  EXPECT_EQ(ClientFrom(node, far)->BindAddress, "");
  EXPECT_EQ(node.Count("Binded Account: 42 to " + near), 1u);
}

TEST(NetCoreServer, AnswersPeersAndRefusesWhatTheirConnectionDoesNotAllow) {
  TPlainMainLoop loop;
  const std::string address = TestAddress(5), from = TestAddress(6);
  TNode node(address);
  std::vector<TData> batches;
  std::vector<std::string> commands;
  std::vector<int64_t> requested;
  node.Core.OnAccumulatedTransactionsReceived = [&](const TData& data) { batches.push_back(data); };
  node.Core.OnCommand = [&](const std::string& command) { commands.push_back(command); };
  node.Core.OnRequestBlocks = [&](int64_t index, TMemoryStream& stream) {
    requested.push_back(index);
    stream.Write("0123456789", 10);
  };
  node.Core.OnRequestPartBlocks = [&](int64_t index, TMemoryStream& stream) {
    requested.push_back(index);
    const TBytes part(2000, 'p');
    stream.Write(part.data(), int64_t(part.size()));
  };
  node.Start(NodeConfig(address, {address}));
  auto peer = TPeer::ConnectFrom(from, address);
  ASSERT_TRUE(WaitFor(loop, [&] { return peer->Received.size() == 1; }));
  auto answered = [&](int32_t code) { return WaitFor(loop, [&] { return !peer->Texts(code).empty(); }); };

  peer->Send(ACCUMULATED_TRANSACTIONS, "not from a peer");
  peer->Send(ACCEPT_SERVER, from);
  peer->Send(REMOTE_COMMAND, "5 update");
  peer->Send(REMOTE_COMMAND, "-1 update");
  ASSERT_TRUE(WaitFor(loop, [&] { return !commands.empty(); }));
  EXPECT_EQ(commands, std::vector<std::string>{"update"});
  EXPECT_TRUE(batches.empty());
  EXPECT_EQ(node.Count("Ignore ACCUMULATED_TRANSACTIONS from " + from), 1u);
  EXPECT_EQ(node.Count("Ignore ACCEPT_SERVER from " + from), 1u);
  EXPECT_EQ(node.Core.ServerAddress, address);

  peer->Send(ECHO, "ping");
  ASSERT_TRUE(answered(ECHO));
  EXPECT_EQ(peer->Texts(ECHO), std::vector<std::string>{"ping"});
  peer->Send(NET_SERVERS, "");
  ASSERT_TRUE(answered(NET_SERVERS));
  EXPECT_EQ(peer->Texts(NET_SERVERS), std::vector<std::string>{address});
  peer->Send(NET_CLIENTS, "");
  ASSERT_TRUE(answered(NET_CLIENTS));
  peer->Send(CLIENT_INFO, "6");
  peer->Send(RESPONSE_ROLL, "12");
  peer->Send(REQUEST_BLOCKS, TBytes{1, 2, 3});
  peer->Send(REQUEST_BLOCKS, MasterIndexPayload(7));
  ASSERT_TRUE(answered(BLOCKS_DATA));
  EXPECT_EQ(peer->Texts(BLOCKS_DATA), std::vector<std::string>{"0123456789"});
  EXPECT_EQ(ClientFrom(node, from)->OS, 6);
  EXPECT_EQ(ClientFrom(node, from)->Roll, 12u);
  EXPECT_EQ(node.Count("REQUEST_BLOCKS without index from " + from), 1u);
  peer->Send(REQUEST_PARTBLOCKS, MasterIndexPayload(9));
  ASSERT_TRUE(answered(BLOCKS_ZIPPARTDATA));
  EXPECT_EQ(Inflate(peer->Received.back().obj), TBytes(2000, 'p'));
  EXPECT_EQ(node.Count("Data zipped"), 1u);
  EXPECT_EQ(requested, (std::vector<int64_t>{7, 9}));

  // From outside the loopback range, remote commands and the client list are refused.
  TNodeSocket stranger;
  node.Core.HandleClientPackages(&stranger, {{REMOTE_COMMAND, {'-', '1', ' ', 'x'}}, {NET_CLIENTS, {}}});
  EXPECT_EQ(commands.size(), 1u);
  EXPECT_EQ(node.Count("Ignore remote command from "), 1u);
  EXPECT_EQ(node.Count("Ignore NET_CLIENTS from "), 1u);
}

TEST(NetCoreServer, ChangeServerDoesNothingOnANodeThatIsNotTheServer) {
  TPlainMainLoop loop;
  TNetCore core(nullptr);
  std::vector<std::string> lines;
  core.OnLog = [&](const std::string& text) { lines.push_back(text); };
  core.HostAddress = "10.0.0.1";
  core.ServerAddress = "10.0.0.2";
  core.HandleRemoteCommand("change_server");
  EXPECT_EQ(core.AccumulatedCount, 0);
  core.ServerAddress = core.HostAddress;
  core.HandleRemoteCommand("change_server");
  EXPECT_EQ(core.AccumulatedCount, 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Select Server (Candidates:)"), 1);
}

TEST(NetCoreServer, ABatchClosesOneSecondAfterItsFirstRequest) {
  TPlainMainLoop loop;
  const std::string address = TestAddress(11);
  TNode node(address);
  std::vector<TData> batches;
  TClock::time_point executed;
  node.Core.OnAccumulatedTransactionsReceived = [&](const TData& data) {
    batches.push_back(data);
    executed = TClock::now();
  };
  node.Start(NodeConfig(address, {address}));
  auto peer = TPeer::ConnectFrom(TestAddress(12), address);
  ASSERT_TRUE(WaitFor(loop, [&] { return peer->Received.size() == 1; }));
  const auto sent = TClock::now();
  peer->Send(UNCONFIRMED_TRANSACTIONS, "a");
  RunFor(loop, 300ms);
  peer->Send(UNCONFIRMED_TRANSACTIONS, "b");
  ASSERT_TRUE(WaitFor(loop, [&] { return !batches.empty(); }));
  EXPECT_EQ(batches[0], (TData{{'a'}, {'b'}}));
  EXPECT_GE(executed - sent, 1000ms);
  EXPECT_EQ(node.Core.AccumulatedCount, 1);
  EXPECT_EQ(node.Count("UNCONFIRMED_TRANSACTIONS: 1"), 2u);
  EXPECT_EQ(node.Count("ACCUMULATED_TRANSACTIONS: 2"), 1u);
}

TEST(NetCoreServer, EveryTenthBatchElects) {
  TPlainMainLoop loop;
  TNetCore core(nullptr);
  std::vector<std::string> lines;
  core.OnLog = [&](const std::string& text) { lines.push_back(text); };
  core.AccumulatedTimer.SetInterval(5);
  TNodeSocket peer;
  auto elections = [&] { return std::count(lines.begin(), lines.end(), "Select Server (Candidates:)"); };
  for (int64_t batch = 1; batch <= 10; ++batch) {
    core.HandleClientPackages(&peer, {{UNCONFIRMED_TRANSACTIONS, {uint8_t(batch)}}});
    ASSERT_TRUE(WaitFor(loop, [&] { return core.AccumulatedCount == batch; }));
    EXPECT_EQ(elections(), batch == 10 ? 1 : 0) << batch;
  }
}

TEST(NetCoreServer, DropsAccountlessClientsTenMinutesAfterTheirAccept) {
  TPlainMainLoop loop;
  const std::string address = TestAddress(14), idle = TestAddress(15), bound = TestAddress(16);
  TNode node(address);
  int64_t now = 1000;
  node.Core.Now = [&] { return now; };
  node.Start(NodeConfig(address, {address}));
  ASSERT_TRUE(WaitForOwnConnection(loop, node));
  auto a = TPeer::ConnectFrom(idle, address);
  auto b = TPeer::ConnectFrom(bound, address);
  ASSERT_TRUE(WaitFor(loop, [&] { return node.Core.Clients().size() == 3; }));
  b->Send(BIND_ACCOUNT, "5 " + bound);
  // The idle one speaks, but binds nothing: it outlives the first-message deadline.
  a->Send(ECHO, std::string("here"));
  ASSERT_TRUE(WaitFor(loop, [&] { return !b->Texts(BIND_ADDRESS).empty() && !a->Texts(ECHO).empty(); }));

  now = 1600;
  auto c = TPeer::ConnectFrom(TestAddress(17), address);
  ASSERT_TRUE(WaitFor(loop, [&] { return node.Core.Clients().size() == 4; }));
  now = 1601;
  auto d = TPeer::ConnectFrom(TestAddress(18), address);
  ASSERT_TRUE(WaitFor(loop, [&] { return ClientFrom(node, TestAddress(18)) != nullptr; }));
  EXPECT_EQ(ClientFrom(node, idle), nullptr);
  EXPECT_NE(ClientFrom(node, bound), nullptr);
  EXPECT_NE(ClientFrom(node, TestAddress(17)), nullptr);
  EXPECT_TRUE(WaitFor(loop, [&] { return !a->Socket->Connected(); }));
}

TEST(NetCoreClient, HandlesWhatItsServerSends) {
  TPlainMainLoop loop;
  const std::string address = TestAddress(8), serverAddress = TestAddress(9);
  TScriptedServer server(serverAddress);
  TNode node(address);
  std::vector<std::string> events;
  std::vector<std::exception_ptr> failures;
  SetExceptionHook([&](std::exception_ptr e) { failures.push_back(e); });
  const TDefer restore([] { SetExceptionHook(nullptr); });
  node.Core.OnAlive = [&] { events.push_back("alive"); };
  node.Core.OnBlocksReceived = [&](const TData& data) {
    events.push_back("blocks " + PayloadText(data.at(0)));
  };
  node.Core.OnPartBlocksReceived = [&](const TData& data) {
    events.push_back("part " + PayloadText(data.at(0)));
  };
  node.Core.OnBindAddress = [&](const std::string& local, const std::string& external) {
    events.push_back("bind " + local + " " + external);
  };
  node.Core.SetAccount(77);
  node.Core.SendUnconfirmedTransactions({{'t', 'x'}});
  node.Start(NodeConfig(address, {serverAddress}, false));
  ASSERT_TRUE(WaitFor(loop, [&] { return server.Accepted.size() == 1; }));
  TPeer& s = *server.Accepted[0];
  // Confirming the connection announces the node and sends what waited, with
  // the echo that tells when the server took it.
  s.Send(CHANGE_SERVER, "testnet.7 " + serverAddress);
  ASSERT_TRUE(WaitFor(loop, [&] { return s.Received.size() == 4; }));
  EXPECT_EQ(s.Codes(), (std::vector<int32_t>{CLIENT_INFO, UNCONFIRMED_TRANSACTIONS, ECHO, BIND_ACCOUNT}));
  EXPECT_EQ(s.Texts(ECHO), std::vector<std::string>{"sent 1"});
  EXPECT_EQ(s.Texts(CLIENT_INFO), std::vector<std::string>{"6"});
  EXPECT_EQ(s.Texts(UNCONFIRMED_TRANSACTIONS), std::vector<std::string>{"tx"});
  EXPECT_EQ(s.Texts(BIND_ACCOUNT), std::vector<std::string>{"77 " + address});
  EXPECT_TRUE(node.Core.UnconfirmedTransactions.empty());

  s.Send(REQUEST_ROLL, "0");
  s.Send(BIND_ADDRESS, "10.1.1.1");
  s.Send(BIND_ADDRESS, address);
  auto body = std::make_unique<TNetStream>();
  body->WriteHeader(2);
  body->WritePackage(4, BLOCKS_PARTDATA, "part");
  body->WritePackage(6, BLOCKS_DATA, "blocks");
  s.Socket->SendStream(*body);
  s.Send(SET_SERVER, address);
  ASSERT_TRUE(WaitFor(loop, [&] { return !s.Texts(ACCEPT_SERVER).empty(); }));
  EXPECT_EQ(s.Texts(RESPONSE_ROLL), std::vector<std::string>{"0"});
  EXPECT_EQ(s.Texts(ACCEPT_SERVER), std::vector<std::string>{address});
  EXPECT_EQ(node.Core.ServerAddress, address);
  EXPECT_EQ(node.Core.GetExternalAddress(), address);
  EXPECT_EQ(node.Count("Don't have external address (" + address + " is local address)"), 1u);
  EXPECT_EQ(events,
            (std::vector<std::string>{"alive", "bind " + address + " 10.1.1.1",
                                      "bind " + address + " " + address, "blocks blocks", "part part"}));

  s.Send(CHANGE_SERVER, "mainnet.7 " + serverAddress);
  ASSERT_TRUE(WaitFor(loop, [&] { return !failures.empty(); }));
  try {
    std::rethrow_exception(failures[0]);
  } catch (const EPanicException& e) {
    EXPECT_EQ(e.Code(), kPanicVersionTooOld);
    EXPECT_EQ(e.Message(), "invalid client network \"testnet.7\" (need \"mainnet.7\")");
  }

  // A payload that inflates past the cap closes the connection; the node comes back a second later.
  const TBytes zeros(kMaxInflatedSize + 1);
  s.Send(BLOCKS_ZIPDATA, Deflate(zeros.data(), zeros.size()));
  ASSERT_TRUE(WaitFor(loop, [&] { return node.Count("Refuse BLOCKS_ZIPDATA from " + serverAddress) == 1; }));
  const auto closed = TClock::now();
  EXPECT_EQ(node.Core.ServerAddress, serverAddress);
  ASSERT_TRUE(WaitFor(loop, [&] { return server.Accepted.size() == 2; }));
  EXPECT_GE(TClock::now() - closed, 900ms);
  EXPECT_EQ(events.size(), 5u);
}

TEST(NetCoreClient, ReconnectsToTheFirstServerHostASecondAfterAClose) {
  TPlainMainLoop loop;
  const std::string address = TestAddress(20), first = TestAddress(21), second = TestAddress(22);
  TScriptedServer s1(first), s2(second);
  TNode node(address);
  node.Start(NodeConfig(address, {first, second}, false));
  ASSERT_TRUE(WaitFor(loop, [&] { return s1.Accepted.size() == 1; }));
  s1.Accepted[0]->Send(CHANGE_SERVER, "testnet.7 " + second);
  ASSERT_TRUE(WaitFor(loop, [&] { return s2.Accepted.size() == 1 && node.Core.Connected(); }));
  EXPECT_EQ(node.Core.ServerAddress, second);
  EXPECT_EQ(node.Count("Accept CHANGE_SERVER " + second), 1u);
  s2.Accepted[0]->Socket->Disconnect();
  ASSERT_TRUE(WaitFor(loop, [&] { return node.Count("Client Closed") == 1; }));
  const auto closed = TClock::now();
  EXPECT_EQ(node.Core.ServerAddress, first);
  ASSERT_TRUE(WaitFor(loop, [&] { return s1.Accepted.size() == 2; }));
  EXPECT_GE(TClock::now() - closed, 900ms);
}

// Before it takes the role a node asks each configured server it reaches for
// its master count (a part-block request past any chain's end): one that holds
// more keeps it from taking the role, and so does one listed before it that
// holds as much; one listed before it that holds less does not.
TEST(NetCoreJoin, TakesTheRoleOnlyWhenNoServerReachedHoldsMore) {
  struct TCase {
    const char* Name;
    bool PeerFirst;  // the peer is listed before the node
    int64_t PeerCount;
    bool Takes;
  };
  const TCase cases[] = {
      {"a server listed after it that holds more", false, 11, false},
      {"a server listed after it that holds as much", false, 10, true},
      {"a server listed before it that holds less", true, 9, true},
      {"a server listed before it that holds as much", true, 10, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TCase& c = cases[i];
    SCOPED_TRACE(c.Name);
    // Addresses of its own: a listener's port is freed only some time after it closed.
    const std::string address = TestAddress(int(70 + 2 * i)), peer = TestAddress(int(71 + 2 * i));
    TPlainMainLoop loop;
    // Still asking itself: silent on who serves, it answers the count question.
    TScriptedServer server(peer);
    TNode node(address);
    node.Core.MasterCount = [] { return int64_t(10); };
    node.Core.JoinTimer.SetInterval(300);
    node.Start(NodeConfig(address, c.PeerFirst ? std::vector{peer, address} : std::vector{address, peer}));
    ASSERT_TRUE(
        WaitFor(loop, [&] { return server.Accepted.size() == 1 && !server.Accepted[0]->Received.empty(); }));
    ASSERT_EQ(server.Accepted[0]->Codes(), std::vector<int32_t>{REQUEST_PARTBLOCKS});
    int64_t index = 0;
    ASSERT_TRUE(ReadMasterIndex(server.Accepted[0]->Received[0].obj, index));
    EXPECT_GE(index, int64_t(1) << 40);
    server.Accepted[0]->Send(BLOCKS_PARTDATA, MasterIndexPayload(c.PeerCount));
    ASSERT_TRUE(WaitFor(loop, [&] { return node.Count("Master count of " + peer + ": ") == 1; }));
    // The node had its round and its next one.
    RunFor(loop, 2000ms);
    EXPECT_EQ(node.Core.IsServer(), c.Takes);
    EXPECT_EQ(node.Count("Take the server role"), c.Takes ? 1u : 0u);
    if (c.Takes) continue;
    // Once the peer takes the role, the node joins it.
    server.Accepted.back()->Send(CHANGE_SERVER, "testnet.7 " + peer);
    ASSERT_TRUE(WaitFor(loop, [&] { return node.Count("Join server " + peer) == 1; }));
    EXPECT_EQ(node.Core.ServerAddress, peer);
    EXPECT_FALSE(node.Core.IsServer());
  }
}

// The role is taken through a hand-over or the start rule, never because a
// peer names this node: one that restarted is named by peers that missed it.
TEST(NetCoreJoin, ANodeNamedAsTheServerByAPeerDoesNotTakeTheRole) {
  TPlainMainLoop loop;
  const std::string address = TestAddress(60), peer = TestAddress(61);
  TScriptedServer server(peer);
  TNode node(address);
  node.Core.JoinTimer.SetInterval(300);
  node.Start(NodeConfig(address, {peer, address}));
  ASSERT_TRUE(WaitFor(loop, [&] { return server.Accepted.size() == 1; }));
  server.Accepted[0]->Send(CHANGE_SERVER, "testnet.7 " + address);
  ASSERT_TRUE(WaitFor(loop, [&] { return node.Count("Ignore CHANGE_SERVER naming this node") == 1; }));
  // It goes on asking, the peer listed first that it reached deciding.
  ASSERT_TRUE(WaitFor(loop, [&] { return node.Count("Ask " + peer + " for the server") >= 2; }));
  RunFor(loop, 2000ms);
  EXPECT_FALSE(node.Core.IsServer());
  EXPECT_EQ(node.Count("Take the server role"), 0u);
  EXPECT_EQ(node.Count("Join server"), 0u);
}

TEST(NetCoreClient, SynchronisesFromTheServiceNodeItsServerNames) {
  TPlainMainLoop loop;
  const std::string address = TestAddress(44), serverAddress = TestAddress(45),
                    serviceAddress = TestAddress(46);
  TScriptedServer server(serverAddress), service(serviceAddress);
  TNode node(address);
  int alive = 0;
  node.Core.OnAlive = [&] { ++alive; };
  node.Start(NodeConfig(address, {serverAddress}, false));
  ASSERT_TRUE(WaitFor(loop, [&] { return server.Accepted.size() == 1; }));
  server.Accepted[0]->Send(CHANGE_SERVER, "testnet.7 " + serverAddress + " " + serviceAddress);
  ASSERT_TRUE(WaitFor(loop, [&] { return alive == 1; }));
  EXPECT_EQ(node.Core.ServiceAddress, serviceAddress);

  EXPECT_FALSE(node.Core.ConnectToService());
  ASSERT_TRUE(WaitFor(loop, [&] { return service.Accepted.size() == 1; }));
  // While it is connected to the service, requests wait for the server.
  node.Core.SendUnconfirmedTransactions({{'t', 'x'}});
  service.Accepted[0]->Send(CHANGE_SERVER, "testnet.7 " + serverAddress);
  ASSERT_TRUE(WaitFor(loop, [&] { return alive == 2 && service.Accepted[0]->Received.size() == 2; }));
  EXPECT_EQ(service.Accepted[0]->Codes(), (std::vector<int32_t>{CLIENT_INFO, BIND_ACCOUNT}));
  EXPECT_EQ(node.Core.UnconfirmedTransactions.size(), 1u);
  EXPECT_TRUE(node.Core.ConnectToService());

  node.Core.ConnectToServer();
  ASSERT_TRUE(WaitFor(loop, [&] { return server.Accepted.size() == 2; }));
  server.Accepted[1]->Send(CHANGE_SERVER, "testnet.7 " + serverAddress);
  ASSERT_TRUE(WaitFor(loop, [&] { return !server.Accepted[1]->Texts(UNCONFIRMED_TRANSACTIONS).empty(); }));
  EXPECT_TRUE(node.Core.UnconfirmedTransactions.empty());
  EXPECT_FALSE(node.Core.UseService);
}

TEST(NetCoreSwitch, ReadsTheConfiguration) {
  TPlainMainLoop loop;
  {
    TNode node(TestAddress(23));
    node.Start({{"net", {{"server-enabled", false}}}});
    EXPECT_EQ(node.Core.HostAddress, "");
    EXPECT_EQ(node.Core.ServerHosts, std::vector<std::string>{""});
    EXPECT_EQ(node.Core.ServerAddress, "");
    EXPECT_EQ(node.Count("Server disabled"), 1u);
    EXPECT_EQ(node.Count("ServerHosts: []"), 1u);
  }
  {
    TNode node(TestAddress(23));
    node.Start({{"servers", {"10.0.0.1", "10.0.0.2"}},
                {"services", {"10.0.0.3"}},
                {"net", {{"ip4", TestAddress(23)}, {"server-enabled", nullptr}}}});
    EXPECT_EQ(node.Core.ServerAddress, "10.0.0.1");
    EXPECT_EQ(node.Core.GetNetServers(), "10.0.0.1 10.0.0.2");
    EXPECT_EQ(node.Core.GetNetServices(), "10.0.0.3");
    EXPECT_EQ(node.Count("Server started on " + TestAddress(23)), 1u);
    EXPECT_FALSE(node.Core.IsServer());
    EXPECT_FALSE(node.Core.IsOnlyServer()) << "other servers hold the chain";
  }
  {
    // The one-machine network: this node is the only server known.
    TNode node(TestAddress(23));
    node.Start({{"servers", {TestAddress(23)}}, {"net", {{"ip4", TestAddress(23)}}}});
    EXPECT_TRUE(node.Core.IsOnlyServer());
  }
  {
    // The caps on accepted connections: each a whole number of at least one,
    // back to its default on a switch that does not name it.
    TNode node(TestAddress(23));
    const struct {
      const char* Key;
      size_t (TNetCore::*Cap)() const;
      size_t Default;
    } caps[] = {
        {"max-clients", &TNetCore::MaxClients, kDefaultMaxClients},
        {"max-clients-per-address", &TNetCore::MaxClientsPerAddress, kDefaultMaxClientsPerAddress},
        {"max-held-bytes-per-address", &TNetCore::MaxHeldBytesPerAddress, kDefaultMaxHeldBytesPerAddress},
    };
    for (const auto& c : caps) {
      const auto withCap = [&](const nlohmann::json& cap) {
        return nlohmann::json{{"net", {{"server-enabled", false}, {c.Key, cap}}}};
      };
      node.Start(withCap(3));
      EXPECT_EQ((node.Core.*c.Cap)(), 3u) << c.Key;
      node.Start({{"net", {{"server-enabled", false}}}});
      EXPECT_EQ((node.Core.*c.Cap)(), c.Default) << c.Key;
      node.Start(withCap(5000));
      node.Start(withCap(nullptr));
      EXPECT_EQ((node.Core.*c.Cap)(), c.Default) << c.Key;
      for (const nlohmann::json& cap : {nlohmann::json(0), nlohmann::json(-1), nlohmann::json(2.5),
                                        nlohmann::json("10"), nlohmann::json(UINT64_MAX)}) {
        try {
          node.Start(withCap(cap));
          ADD_FAILURE() << c.Key << " " << cap;
        } catch (const EConvertError& e) {
          EXPECT_EQ(e.Message(), "invalid value \"net." + std::string(c.Key) + "\"");
        }
      }
    }
  }
  TNode wrongType(TestAddress(24));
  const std::pair<nlohmann::json, std::string> wrongTypes[] = {
      {{{"servers", "10.0.0.1"}},
       "Conversion from string to a list of texts at \"servers\" is not supported"},
      {{{"services", {1}}}, "Conversion from number to string at \"services\" is not supported"},
      {{{"net", "on"}}, "Conversion from string to object at \"net\" is not supported"},
      {{{"net", {{"ip4", 5}}}}, "Conversion from number to string at \"net.ip4\" is not supported"},
      {{{"net", {{"server-enabled", "yes"}}}},
       "Conversion from string to Boolean at \"net.server-enabled\" is not supported"},
  };
  for (const auto& [config, message] : wrongTypes) {
    try {
      wrongType.Start(config);
      ADD_FAILURE() << config;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), message) << "the key is named";
    }
  }
  TScriptedServer busy(TestAddress(24));
  TNode second(TestAddress(24));
  try {
    second.Start(NodeConfig(TestAddress(24), {}));
    ADD_FAILURE() << "a busy port must not start";
  } catch (const EPanicException& e) {
    EXPECT_EQ(e.Code(), kPanicServerStart);
    // Where, and why.
    EXPECT_TRUE(e.Message().starts_with(TestAddress(24) + ":" + std::to_string(second.Core.Port) + ": "))
        << e.Message();
    EXPECT_NE(e.Message().find("in use"), std::string::npos) << e.Message();
  }
}

// Whether a node is the only server is known from its network's configuration
// before it works on it, as it says once it does.
TEST(NetCoreSwitch, TheOnlyServerIsKnownFromTheConfigurationBeforeTheSwitch) {
  TPlainMainLoop loop;
  const struct {
    const char* What;
    nlohmann::json Config;
    bool OnlyServer;
  } cases[] = {
      {"no configuration", nullptr, true},
      {"no servers", {{"net", {{"ip4", TestAddress(23)}}}}, true},
      {"itself alone", {{"servers", {TestAddress(23)}}, {"net", {{"ip4", TestAddress(23)}}}}, true},
      {"itself and another",
       {{"servers", {TestAddress(23), TestAddress(24)}}, {"net", {{"ip4", TestAddress(23)}}}},
       false},
      {"another only", {{"servers", {TestAddress(24)}}, {"net", {{"ip4", TestAddress(23)}}}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(TNetCore::IsOnlyServerOf(c.Config), c.OnlyServer);
    // Without an address of its own the node would listen on the host's.
    if (c.Config.is_null()) continue;
    TNode node(TestAddress(23));
    node.Start(c.Config);
    EXPECT_EQ(node.Core.IsOnlyServer(), c.OnlyServer);
  }
  EXPECT_THROW(TNetCore::IsOnlyServerOf({{"servers", "a"}}), EConvertError);
}

TEST(NetCoreSwitch, ListensOnALoopbackAddressAlone) {
  // A node told nothing of where to listen takes its own loopback address: the
  // protocol's port stays free on every other address.
  TPlainMainLoop loop;
  TNode node(TestAddress(47));
  node.Core.ListenAddress.clear();
  node.Start(NodeConfig(TestAddress(47), {TestAddress(47)}));
  EXPECT_EQ(node.Count("Server started on " + TestAddress(47)), 1u);
  EXPECT_NO_THROW(TScriptedServer beside(TestAddress(48)));
  EXPECT_THROW(TScriptedServer same(TestAddress(47)), std::runtime_error);
}

// A node whose listener follows its loopback address: after a switch it is
// reached where the new network's peers look for it, and only there.
TEST(NetCoreSwitch, MovesItsListenerWithItsLoopbackAddress) {
  TPlainMainLoop loop;
  const std::string first = TestAddress(50), second = TestAddress(51), from = TestAddress(52);
  TNode node(first);
  node.Core.ListenAddress.clear();
  const auto greets = [&](const std::string& at, const std::string& network) {
    auto peer = TPeer::ConnectFrom(from, at);
    return WaitFor(loop, [&] { return !peer->Texts(CHANGE_SERVER).empty(); }) &&
           peer->Texts(CHANGE_SERVER)[0] == network + ".7 " + at;
  };
  node.Core.DoSwitchNetwork("devnet", NodeConfig(first, {first}));
  ASSERT_TRUE(greets(first, "devnet"));

  // The same address: the listener stays as it is.
  node.Core.DoSwitchNetwork("testnet", NodeConfig(first, {first}));
  EXPECT_EQ(node.Count("Server started on " + first), 2u);
  EXPECT_EQ(node.Count("Server stopped on "), 0u);
  EXPECT_TRUE(greets(first, "testnet"));

  node.Core.DoSwitchNetwork("mainnet", NodeConfig(second, {second}));
  EXPECT_EQ(node.Count("Server stopped on " + first), 1u);
  EXPECT_EQ(node.Count("Server started on " + second), 1u);
  EXPECT_TRUE(greets(second, "mainnet"));
  // A refused connection is told at once; the time-out only bounds a fault.
  EXPECT_FALSE(ProbeServer(first, kNetPort, 5s));
  EXPECT_NO_THROW(TScriptedServer freed(first));

  // The new address is taken: the switch fails as a node server that cannot
  // start, and the log does not say it started.
  TScriptedServer busy(first);
  const size_t started = node.Count("Server started on ");
  try {
    node.Core.DoSwitchNetwork("devnet", NodeConfig(first, {first}));
    ADD_FAILURE() << "a busy address must not start";
  } catch (const EPanicException& e) {
    EXPECT_EQ(e.Code(), kPanicServerStart);
  }
  EXPECT_EQ(node.Count("Server started on "), started);
  EXPECT_EQ(node.Count("Server stopped on " + second), 1u);
  EXPECT_EQ(node.Count("Server not started on " + first + ": "), 1u);
  EXPECT_FALSE(ProbeServer(second, kNetPort, 5s));
}

TEST(NetCoreClient, KeepsRequestsWhoseSendFailed) {
  TPlainMainLoop loop;
  const std::string address = TestAddress(26), serverAddress = TestAddress(27);
  TScriptedServer server(serverAddress);
  TNode node(address);
  node.Start(NodeConfig(address, {serverAddress}, false));
  ASSERT_TRUE(WaitFor(loop, [&] { return server.Accepted.size() == 1; }));
  server.Accepted[0]->Send(CHANGE_SERVER, "testnet.7 " + serverAddress);
  ASSERT_TRUE(WaitFor(loop, [&] { return !server.Accepted[0]->Texts(BIND_ACCOUNT).empty(); }));
  // Output the connection still holds leaves no room for the queue: the send
  // fails and closes the connection.
  node.Core.Client().Send(TBytes(kMaxPendingOutput - 1024, 0xFF));
  node.Core.SendUnconfirmedTransactions({TBytes(kMaxQueuedRequestBytes / 2), {'s', 'm', 'a', 'l', 'l'}});
  EXPECT_FALSE(node.Core.Connected());
  EXPECT_EQ(node.Core.UnconfirmedTransactions.size(), 2u);
  // On a slow machine the writer's stall time-out may close the connection first;
  // its report then comes through the main loop.
  ASSERT_TRUE(WaitFor(loop, [&] { return node.Count("Exception send: ") == 1u; }));
  ASSERT_TRUE(WaitFor(loop, [&] { return server.Accepted.size() == 2; }));
}

TEST(NetCoreServer, APackageThatFailsIsReportedAndTheRestOfItsMessageHandled) {
  TPlainMainLoop loop;
  const std::string address = RoleTestAddress(14), from = RoleTestAddress(15);
  TNode node(address);
  // As the chain database refuses a negative index from a peer.
  node.Core.OnRequestBlocks = [](int64_t index, TMemoryStream&) {
    Require(index >= 0, "invalid master index: " + std::to_string(index));
  };
  node.Start(NodeConfig(address, {address}));
  auto peer = TPeer::ConnectFrom(from, address);
  ASSERT_TRUE(WaitFor(loop, [&] { return !peer->Received.empty(); }));
  TNetStream body;
  body.WriteHeader(2);
  const TBytes index = MasterIndexPayload(-1);
  body.WritePackage(int32_t(index.size()), REQUEST_BLOCKS, index.data());
  body.WritePackage(5, ECHO, "after");
  peer->Socket->SendStream(body);
  ASSERT_TRUE(WaitFor(loop, [&] { return !peer->Texts(ECHO).empty(); }));
  EXPECT_EQ(peer->Texts(ECHO), std::vector<std::string>{"after"});
  EXPECT_EQ(node.Count("Package 700 from " + from + " failed: invalid master index: -1"), 1u);
}

// Requests sent to a server stay until it delivers a block batch after taking
// them; when its connection fails first they go to it again once it is back,
// and when another server holds the role then, the user is told they are unconfirmed.
TEST(NetCoreClient, KeepsSentRequestsUntilTheServerDeliversAfterTakingThem) {
  TPlainMainLoop loop;
  const std::string address = RoleTestAddress(16), first = RoleTestAddress(17), second = RoleTestAddress(18);
  TScriptedServer s1(first), s2(second);
  TNode node(address);
  std::vector<TData> unconfirmed;
  node.Core.OnTransactionsUnconfirmed = [&](const TData& data) { unconfirmed.push_back(data); };
  node.Start(NodeConfig(address, {first, second}, false));
  const auto confirm = [&](TScriptedServer& s, size_t n, const std::string& server) {
    EXPECT_TRUE(WaitFor(loop, [&] { return s.Accepted.size() == n; }));
    s.Accepted.back()->Send(CHANGE_SERVER, "testnet.7 " + server);
  };
  confirm(s1, 1, first);
  TPeer& a = *s1.Accepted[0];
  ASSERT_TRUE(WaitFor(loop, [&] { return !a.Texts(BIND_ACCOUNT).empty(); }));

  node.Core.SendUnconfirmedTransactions({{'a'}});
  ASSERT_TRUE(WaitFor(loop, [&] { return a.Texts(ECHO).size() == 1; }));
  EXPECT_EQ(node.Core.SentTransactions.size(), 1u);
  // A block batch before the server echoed does not release them; one after it does.
  a.Send(BLOCKS_DATA, std::string("earlier"));
  a.Send(ECHO, a.Texts(ECHO)[0]);
  ASSERT_TRUE(WaitFor(loop, [&] { return node.Count("BLOCKS_DATA") == 1; }));
  EXPECT_EQ(node.Core.SentTransactions.size(), 1u);
  a.Send(BLOCKS_DATA, std::string("later"));
  ASSERT_TRUE(WaitFor(loop, [&] { return node.Core.SentTransactions.empty(); }));

  // The connection fails before a batch: the same server gets them again.
  node.Core.SendUnconfirmedTransactions({{'b'}});
  ASSERT_TRUE(WaitFor(loop, [&] { return a.Texts(UNCONFIRMED_TRANSACTIONS).size() == 2; }));
  a.Socket->Disconnect();
  confirm(s1, 2, first);
  TPeer& b = *s1.Accepted[1];
  ASSERT_TRUE(WaitFor(loop, [&] { return !b.Texts(UNCONFIRMED_TRANSACTIONS).empty(); }));
  EXPECT_EQ(b.Texts(UNCONFIRMED_TRANSACTIONS), std::vector<std::string>{"b"});

  // This time the first server names another one: nothing is sent again, the user is told.
  b.Socket->Disconnect();
  confirm(s1, 3, second);
  confirm(s2, 1, second);
  ASSERT_TRUE(WaitFor(loop, [&] { return !unconfirmed.empty(); }));
  EXPECT_EQ(unconfirmed, std::vector<TData>{TData{{'b'}}});
  RunFor(loop, 300ms);
  EXPECT_TRUE(s2.Accepted[0]->Texts(UNCONFIRMED_TRANSACTIONS).empty());
  EXPECT_TRUE(node.Core.SentTransactions.empty());

  // A server that did not take them answers their echo with why: the user is
  // told, and they stay sent, for the next confirmed connection.
  std::vector<std::string> refusals;
  node.Core.OnRequestsNotTaken = [&](const std::string& reason) { refusals.push_back(reason); };
  TPeer& c = *s2.Accepted[0];
  node.Core.SendUnconfirmedTransactions({{'c'}});
  ASSERT_TRUE(WaitFor(loop, [&] { return c.Texts(ECHO).size() == 1; }));
  c.Send(ECHO, std::string("refused node cannot write its chain: No space left on device"));
  ASSERT_TRUE(WaitFor(loop, [&] { return !refusals.empty(); }));
  EXPECT_EQ(refusals, std::vector<std::string>{"node cannot write its chain: No space left on device"});
  const size_t batches = node.Count("BLOCKS_DATA");
  c.Send(BLOCKS_DATA, std::string("after"));
  ASSERT_TRUE(WaitFor(loop, [&] { return node.Count("BLOCKS_DATA") == batches + 1; }));
  EXPECT_EQ(node.Core.SentTransactions.size(), 1u) << "not taken, so not released by a batch";
}

}  // namespace
