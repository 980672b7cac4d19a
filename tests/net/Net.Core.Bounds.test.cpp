// What a peer can make the node core hold, and write into its log, is bounded
// by the node: connections that fail leave the client list, a message of
// compressed packages shares one inflation cap, requests forwarded for peers
// take no more than their share of the queue, and peer texts reach the log as
// one escaped, cut line, or not at all when the log cannot be written.

#include <sys/fsuid.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "HostilePeerSupport.h"
#include "Lib.Log.h"
#include "Lib.Types.h"
#include "NetTestSupport.h"
#include "TempFolder.h"

namespace {

size_t QueuedBytes(const TNetCore& core) {
  size_t bytes = 0;
  for (const TBytes& request : core.UnconfirmedTransactions) bytes += request.size();
  return bytes;
}

TEST(NetCoreBounds, AConnectionClosedForAStalledSendLeavesTheClientList) {
  TPlainMainLoop loop;
  const std::string address = BoundsAddress(40), from = BoundsAddress(41);
  TNode node(address);
  node.Start(NodeConfig(address, {address}));
  // Asks for a 16 MiB echo and never reads it.
  THostileConnection peer(from, address, 4096);
  ASSERT_TRUE(peer.Send(FramedPackages(ECHO, {TBytes(16 << 20, 'e')}), &loop));
  ASSERT_TRUE(WaitFor(
      loop, [&] { return node.Count("Exception send: ") > 0; }, 30s));
  EXPECT_TRUE(WaitFor(
      loop, [&] { return ClientFrom(node, from) == nullptr; }, 5s));
}

TEST(NetCoreBounds, ConnectionsOverTheCapAreClosedAtOnceAndToldOfOnce) {
  TPlainMainLoop loop;
  const std::string address = BoundsAddress(58), from = BoundsAddress(59);
  TNode node(address);
  nlohmann::json config = NodeConfig(address, {address});
  config["net"]["max-clients"] = 3;
  node.Start(config);
  ASSERT_TRUE(WaitFor(loop, [&] { return node.Core.Connected() && node.Core.Clients().size() == 1; }));
  // The node's own connection and two peers fill the list; three more are refused.
  std::vector<std::unique_ptr<TPeer>> peers;
  // A peer still connecting is not connected either: only a close counts as refused.
  size_t closed = 0;
  for (int i = 0; i < 5; ++i) {
    peers.push_back(TPeer::ConnectFrom(from, address));
    OnConnectionEnd(*peers.back()->Socket, [&] { ++closed; });
  }
  const auto connected = [&] {
    return std::count_if(peers.begin(), peers.end(), [](const auto& p) { return p->Socket->Connected(); });
  };
  ASSERT_TRUE(WaitFor(loop, [&] { return closed == 3 && connected() == 2; }));
  EXPECT_EQ(node.Core.Clients().size(), 3u) << [&] {
    std::string lines;
    for (const std::string& line : node.Lines) lines += line + "\n";
    return lines;
  }();
  EXPECT_EQ(node.Count("Refused "), 1u);
  // A place that frees up is taken again.
  peers.erase(std::find_if(peers.begin(), peers.end(), [](const auto& p) { return p->Socket->Connected(); }));
  ASSERT_TRUE(WaitFor(loop, [&] { return node.Core.Clients().size() == 2; }));
  auto late = TPeer::ConnectFrom(from, address);
  EXPECT_TRUE(WaitFor(loop, [&] { return late->Received.size() == 1; })) << [&] {
    std::string lines;
    for (const std::string& line : node.Lines) lines += line + "\n";
    return lines;
  }();
}

// One address holds at most its cap of connections: a newcomer from there takes
// the place of its oldest connection that has not bound, and is closed at once
// when every one has bound; other addresses keep their places.
TEST(NetCoreBounds, AnAddressAtItsCapMakesRoomFromItsOldestUnboundConnection) {
  TPlainMainLoop loop;
  const std::string address = BoundsAddress(60), from = BoundsAddress(61), other = BoundsAddress(62);
  TNode node(address);
  nlohmann::json config = NodeConfig(address, {address});
  config["net"]["max-clients-per-address"] = 3;
  node.Start(config);
  ASSERT_TRUE(WaitFor(loop, [&] { return node.Core.Connected() && node.Core.Clients().size() == 1; }));
  std::vector<std::unique_ptr<TPeer>> peers;
  std::vector<int> closed;
  const auto connect = [&](const std::string& source) {
    peers.push_back(TPeer::ConnectFrom(source, address));
    closed.push_back(0);
    const size_t i = peers.size() - 1;
    OnConnectionEnd(*peers[i]->Socket, [&closed, i] { closed[i] = 1; });
    // Greeted when kept, closed when not.
    return WaitFor(loop, [&] { return !peers[i]->Texts(CHANGE_SERVER).empty() || closed[i]; }) && !closed[i];
  };
  const auto bind = [&](size_t i) {
    peers[i]->Send(BIND_ACCOUNT, "7 " + from);
    return WaitFor(loop, [&] { return !peers[i]->Texts(BIND_ADDRESS).empty(); });
  };
  ASSERT_TRUE(connect(from));
  ASSERT_TRUE(bind(0));
  ASSERT_TRUE(connect(from));
  ASSERT_TRUE(connect(from));
  // Full: the two silent ones give way in turn, oldest first; the bound one stays.
  ASSERT_TRUE(connect(from));
  EXPECT_TRUE(WaitFor(loop, [&] { return closed[1] == 1; }));
  ASSERT_TRUE(connect(from));
  EXPECT_TRUE(WaitFor(loop, [&] { return closed[2] == 1; }));
  EXPECT_EQ(closed, (std::vector<int>{0, 1, 1, 0, 0}));
  // Every one bound: the next is closed without a greeting, and told of.
  ASSERT_TRUE(bind(3));
  ASSERT_TRUE(bind(4));
  EXPECT_FALSE(connect(from));
  EXPECT_EQ(node.Count("Refused "), 1u);
  EXPECT_EQ(std::count(closed.begin(), closed.end(), 1), 3);
  // Another address has places of its own.
  EXPECT_TRUE(connect(other));
  EXPECT_EQ(node.Core.Clients().size(), 5u);
}

// A connection that sends no complete message goes at the first-message
// deadline; one whose bind names an address not its own gets no account, so it
// goes at the accountless lifetime, which a bound account outlives.
TEST(NetCoreBounds, SilentConnectionsGoAtTheDeadlineAndWrongBindsAtTheAccountlessLifetime) {
  TPlainMainLoop loop;
  const std::string address = BoundsAddress(63), silent = BoundsAddress(64), bound = BoundsAddress(65),
                    wrong = BoundsAddress(66);
  TNode node(address);
  int64_t now = 1'000'000'000;
  node.Core.Now = [&] { return now; };
  node.Start(NodeConfig(address, {address}));
  auto s = TPeer::ConnectFrom(silent, address);
  auto b = TPeer::ConnectFrom(bound, address);
  auto w = TPeer::ConnectFrom(wrong, address);
  ASSERT_TRUE(
      WaitFor(loop, [&] { return !b->Texts(CHANGE_SERVER).empty() && !w->Texts(CHANGE_SERVER).empty(); }));
  b->Send(BIND_ACCOUNT, "5 " + bound);
  w->Send(BIND_ACCOUNT, "5 10.9.9.9");
  ASSERT_TRUE(
      WaitFor(loop, [&] { return !b->Texts(BIND_ADDRESS).empty() && !w->Texts(BIND_ADDRESS).empty(); }));
  ASSERT_NE(ClientFrom(node, silent), nullptr);

  now += kFirstMessageDeadline;
  EXPECT_TRUE(WaitFor(loop, [&] { return ClientFrom(node, silent) == nullptr; }));
  EXPECT_NE(ClientFrom(node, bound), nullptr);
  EXPECT_NE(ClientFrom(node, wrong), nullptr);

  now += 600;
  EXPECT_TRUE(WaitFor(loop, [&] { return ClientFrom(node, wrong) == nullptr; }));
  EXPECT_NE(ClientFrom(node, bound), nullptr);
}

TEST(NetCoreBounds, TheCompressedPackagesOfAMessageShareOneInflationCap) {
  TPlainMainLoop loop;
  const std::string address = BoundsAddress(42), serverAddress = BoundsAddress(43);
  TScriptedServer server(serverAddress);
  TNode node(address);
  size_t delivered = 0;
  node.Core.OnBlocksReceived = [&](const TData& blocks) { delivered += blocks.size(); };
  node.Start(NodeConfig(address, {serverAddress}, false));
  ASSERT_TRUE(WaitFor(loop, [&] { return server.Accepted.size() == 1; }));
  // Sixteen packages of 5 MiB each once inflated: each under the cap, together over it.
  const TBytes inflated(5 << 20, 0);
  const TBytes zipped = Deflate(inflated.data(), inflated.size());
  TNetStream body;
  body.WriteHeader(16);
  for (int i = 0; i < 16; ++i) body.WritePackage(int32_t(zipped.size()), BLOCKS_ZIPDATA, zipped.data());
  server.Accepted[0]->Socket->SendStream(body);
  ASSERT_TRUE(WaitFor(loop, [&] { return node.Count("Refuse BLOCKS_ZIPDATA from " + serverAddress) == 1; }));
  EXPECT_EQ(delivered, 0u);
}

TEST(NetCoreBounds, RequestsForwardedForPeersLeaveRoomForTheUsersOwn) {
  TPlainMainLoop loop;
  const std::string address = BoundsAddress(44), unreachable = BoundsAddress(45), from = BoundsAddress(46);
  TNode node(address);
  node.Start(NodeConfig(address, {unreachable}));
  // 24 MiB of junk requests for a server the node cannot reach.
  constexpr int kMessages = 12, kPerMessage = 500;
  THostileConnection peer(from, address);
  for (int m = 0; m < kMessages; ++m)
    ASSERT_TRUE(peer.Send(
        FramedPackages(UNCONFIRMED_TRANSACTIONS, std::vector<TBytes>(kPerMessage, TBytes(4096, 'j'))),
        &loop));
  ASSERT_TRUE(WaitFor(loop, [&] {
    return node.Count("Redirect received UNCONFIRMED_TRANSACTIONS") +
               node.Count("Drop received UNCONFIRMED_TRANSACTIONS") ==
           size_t(kMessages * kPerMessage);
  }));
  EXPECT_LE(QueuedBytes(node.Core), kMaxForwardedRequestBytes);

  // The user's own requests fit beside them, up to the queue's cap, which a message holds.
  const size_t room = kMaxQueuedRequestBytes - kMaxForwardedRequestBytes - TNetStream::kPackageHeaderSize;
  EXPECT_NO_THROW(node.Core.SendUnconfirmedTransactions({TBytes(room, 'u')}));
  const size_t queued = node.Core.UnconfirmedTransactions.size();
  EXPECT_THROW(node.Core.SendUnconfirmedTransactions({TBytes(kMaxForwardedRequestBytes, 'u')}),
               ERequestQueueFull);
  EXPECT_EQ(node.Core.UnconfirmedTransactions.size(), queued);
  static_assert(kMaxQueuedRequestBytes + TNetStream::kHeaderSize < kMaxMessageSize);
}

// A node whose lines go to the real log, in a folder of the test's.
struct TLoggingNode {
  TTempFolder Folder;
  std::unique_ptr<TNetCore> Core;
  TDefer LogOff{[] { SetLogFolder(""); }};

  explicit TLoggingNode(const std::string& address) {
    SetLogFolder(Folder.Path());
    Core = std::make_unique<TNetCore>(nullptr);
    Core->ListenAddress = address;
    Core->DoSwitchNetwork("testnet", NodeConfig(address, {address}));
  }
  std::string Log() const {
    FlushLog();
    return ReadFile(Folder / "net.log");
  }
};

TEST(NetCoreBounds, PeerTextsReachTheLogAsOneEscapedCutLine) {
  TPlainMainLoop loop;
  const std::string address = BoundsAddress(47), from = BoundsAddress(48);
  TLoggingNode node(address);
  auto peer = TPeer::ConnectFrom(from, address);
  ASSERT_TRUE(WaitFor(loop, [&] { return peer->Socket->Connected(); }));
  peer->Send(CLIENT_INFO, std::string("7\r\n[01.01.2030 00:00:00.000] forged"));
  peer->Send(CLIENT_INFO, std::string(10 << 20, 'x'));
  peer->Send(ECHO, std::string("done"));
  ASSERT_TRUE(WaitFor(
      loop, [&] { return !peer->Texts(ECHO).empty(); }, 20s));

  const std::string log = node.Log();
  EXPECT_NE(
      log.find("Receive CLIENT_INFO (7\\x0D\\x0A[01.01.2030 00:00:00.000] forged) from " + from + "\r\n"),
      std::string::npos);
  EXPECT_EQ(log.find("\n[01.01.2030"), std::string::npos);
  EXPECT_NE(log.find("Receive CLIENT_INFO (" + std::string(1024, 'x') + " ... (10485760 bytes)) from " +
                     from + "\r\n"),
            std::string::npos);
  EXPECT_LT(log.size(), 1u << 20) << log.substr(0, 1 << 14);
}

// Files this thread opens are opened as the user nobody while it lives, so that
// a folder's permissions hold for a test run as root.
class TUnprivilegedFiles {
 public:
  TUnprivilegedFiles() {
    if (FRoot) ::setfsuid(kNobody);
  }
  ~TUnprivilegedFiles() {
    if (FRoot) ::setfsuid(0);
  }

 private:
  static constexpr uid_t kNobody = 65534;
  const bool FRoot = ::geteuid() == 0;
};

TEST(NetCoreBounds, ALogThatCannotBeWrittenLeavesTheNodeServing) {
  namespace fs = std::filesystem;
  const struct {
    const char* Sentence;
    void (*Break)(const std::string& logFile);
    int Host, From;
  } cases[] = {
      {"a full disk", [](const std::string& f) { fs::create_symlink("/dev/full", f); }, 49, 50},
      {"a log file that cannot be made", [](const std::string& f) { fs::create_directory(f); }, 51, 52},
      {"a read-only folder",
       [](const std::string& f) { fs::permissions(fs::path(f).parent_path(), fs::perms(0555)); }, 81, 82},
  };
  for (const auto& c : cases) {
    TPlainMainLoop loop;
    const std::string address = BoundsAddress(c.Host), from = BoundsAddress(c.From);
    TTempFolder root;
    const std::string folder = root / "logs";
    fs::create_directory(folder);
    fs::permissions(root.Path(), fs::perms(0755));
    const TDefer writable([&] { fs::permissions(folder, fs::perms(0755)); });
    c.Break(folder + "/net.log");
    const TUnprivilegedFiles unprivileged;
    SetLogFolder(folder);
    const TDefer logOff([] { SetLogFolder(""); });
    const uint64_t lost = LostLogLines();
    TNetCore core(nullptr);
    core.ListenAddress = address;
    core.DoSwitchNetwork("testnet", NodeConfig(address, {address}));
    auto peer = TPeer::ConnectFrom(from, address);
    // Bounded against a hang only: every failed write of the log is tried and
    // counted, which takes a loaded machine its time.
    ASSERT_TRUE(WaitFor(
        loop, [&] { return peer->Socket->Connected(); }, 60s))
        << c.Sentence;
    peer->Send(ECHO, std::string("still here"));
    EXPECT_TRUE(WaitFor(
        loop, [&] { return !peer->Texts(ECHO).empty(); }, 60s))
        << c.Sentence;
    // Lines are lost when they are written out.
    FlushLog();
    EXPECT_GT(LostLogLines(), lost) << c.Sentence;
  }
}

}  // namespace
