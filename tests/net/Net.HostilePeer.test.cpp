// A node process tried as a hostile peer would: many connections that announce
// the largest message and send nothing, ten thousand silent connections, more
// connections than the node has descriptors, peers that never read the large
// replies they asked for, a server whose compressed packages inflate past the
// cap together, junk requests for a server the node cannot reach. The node's resident memory is
// measured from outside and must stay within the stated bound over its idle
// figure; a well-formed client stays served; the memory is free again once the
// peers leave.

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "HostilePeerSupport.h"
#include "Net.MessageBuffers.h"
#include "NetTestSupport.h"
#include "NetworkTestSupport.h"

namespace {

constexpr int64_t kMiB = 1024 * 1024;
// What the node's memory may stay above its idle figure once the peers left:
// the message buffers it keeps for later messages, full after a flood, and 8 MiB.
constexpr int64_t kSettled = int64_t(kMaxKeptBufferBytes + kMaxKeptLargeBufferBytes) + 8 * kMiB;

// The resident memory of a process, from /proc; 0 when it is gone.
int64_t ResidentBytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  return 0;
}

// The largest resident memory of a process since ResetPeak; 0 when it is gone.
int64_t PeakResidentBytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  return 0;
}

void ResetPeak(pid_t pid) { std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5"; }

// The descriptors a process holds open; 0 when it is gone.
size_t OpenDescriptors(pid_t pid) {
  std::error_code error;
  size_t count = 0;
  for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", error), end;
       !error && it != end; it.increment(error))
    ++count;
  return count;
}

// The freed memory the sanitizer's allocator holds back from reuse in the node (its quarantine).
constexpr int64_t kQuarantineMiB = 16;

// Places for every connection of one address: the tests of what many
// connections cost the node take them all from one address.
const nlohmann::json kPlacesForAll = {{"max-clients-per-address", 100'000}};

class NetHostilePeers : public testing::Test {
 protected:
  // Starts the node at `address` with at most `descriptors` open files when not
  // 0, connects the well-formed client from `clientAddress` and takes the idle
  // figure. The node is a server of its own unless it is given `servers`.
  // The node's `net` settings add `net` to its own.
  void StartNode(const std::string& address, const std::string& clientAddress, rlim_t descriptors = 0,
                 std::vector<std::string> servers = {},
                 const nlohmann::json& net = nlohmann::json::object()) {
    OwnServer = servers.empty();
    if (OwnServer) servers = {address};
    // The sanitizer's allocator keeps freed memory for itself unless told otherwise.
    const char* inherited = std::getenv("ASAN_OPTIONS");
    const std::string saved = inherited ? inherited : "";
    ::setenv("ASAN_OPTIONS",
             (saved + ":quarantine_size_mb=" + std::to_string(kQuarantineMiB) +
              ":allocator_release_to_os_interval_ms=200")
                 .c_str(),
             1);
    // So does glibc's (a build without the sanitizers): after the first large
    // block is freed it serves later ones from heaps it keeps. A fixed mmap
    // threshold gives each large buffer back when it is freed, so what the
    // node holds is what the measure sees.
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    const std::string savedTunables = tunables ? tunables : "";
    ::setenv("GLIBC_TUNABLES",
             ((tunables ? savedTunables + ":" : std::string()) +
              "glibc.malloc.mmap_threshold=131072:glibc.malloc.trim_threshold=131072")
                 .c_str(),
             1);
    ::setenv("ZT_NODE_NET", net.dump().c_str(), 1);
    Node = std::make_unique<TNodeProcess>(address, Root.Path() + "/node", servers);
    ::unsetenv("ZT_NODE_NET");
    if (tunables)
      ::setenv("GLIBC_TUNABLES", savedTunables.c_str(), 1);
    else
      ::unsetenv("GLIBC_TUNABLES");
    if (inherited)
      ::setenv("ASAN_OPTIONS", saved.c_str(), 1);
    else
      ::unsetenv("ASAN_OPTIONS");
    if (descriptors > 0) {
      const rlimit limit{descriptors, descriptors};
      ASSERT_EQ(::prlimit(Node->Pid(), RLIMIT_NOFILE, &limit, nullptr), 0);
    }
    ASSERT_TRUE(WaitFor(
        Loop, [&] { return OwnServer ? Node->Status().IsServer : Node->Status().Read; }, 60s))
        << Node->Report();
    ASSERT_TRUE(Connect(clientAddress)) << Node->Report();
    ASSERT_TRUE(Served()) << Node->Report();
    RunFor(Loop, 2s);
    Idle = ResidentBytes(Node->Pid());
    ASSERT_GT(Idle, 0);
  }

  // Connects the well-formed client from `from`; true once the node greeted it
  // (a node that has no server yet greets nobody).
  bool Connect(const std::string& from) {
    Client = TPeer::ConnectFrom(from, Node->Address);
    return WaitFor(
        Loop, [&] { return OwnServer ? !Client->Texts(CHANGE_SERVER).empty() : Client->Socket->Connected(); },
        10s);
  }
  // Whether the client's echo comes back within 10 s.
  bool Served() {
    const size_t before = Client->Texts(ECHO).size();
    Client->Send(ECHO, std::string("ping"));
    return WaitFor(
        Loop, [&] { return Client->Texts(ECHO).size() > before; }, 10s);
  }
  int64_t Growth() const { return ResidentBytes(Node->Pid()) - Idle; }
  int64_t PeakGrowth() const { return PeakResidentBytes(Node->Pid()) - Idle; }
  // Whether the node's memory falls back within `bound` of its idle figure within 30 s.
  bool ComesBack(int64_t bound) {
    return WaitFor(
        Loop, [&] { return Growth() < bound; }, 30s);
  }

  TPlainMainLoop Loop;
  TTempFolder Root;
  std::unique_ptr<TNodeProcess> Node;
  std::unique_ptr<TPeer> Client;
  int64_t Idle = 0;
  bool OwnServer = true;
};

TEST_F(NetHostilePeers, AHundredConnectionsAnnouncingTheLargestMessageHoldLittle) {
  const std::string address = BoundsAddress(50), attacker = BoundsAddress(52);
  ASSERT_NO_FATAL_FAILURE(StartNode(address, BoundsAddress(51), 0, {}, kPlacesForAll));
  constexpr int64_t kBound = 64 * kMiB;
  std::vector<THostileConnection> peers;
  for (int i = 1; i <= 100; ++i) {
    peers.emplace_back(attacker, address);
    ASSERT_TRUE(peers.back().Send(Announcement(kMaxMessageSize))) << i;
    // Checked as they come, so that a node that takes the announced size stops early.
    if (i % 10 == 0) {
      RunFor(Loop, 300ms);
      ASSERT_LT(Growth(), kBound) << "after " << i << " connections";
    }
  }
  RunFor(Loop, 2s);
  EXPECT_LT(Growth(), kBound) << "idle " << Idle;
  EXPECT_TRUE(Served());
  peers.clear();
  EXPECT_TRUE(ComesBack(kSettled)) << "idle " << Idle << ", grown by " << Growth();
}

TEST_F(NetHostilePeers, TenThousandSilentConnectionsHoldLittle) {
  const std::string address = BoundsAddress(53), attacker = BoundsAddress(55);
  AllowDescriptors(10'500);
  ASSERT_NO_FATAL_FAILURE(StartNode(address, BoundsAddress(54), 0, {}, kPlacesForAll));
  // A silent connection may cost the node 64 KiB; it keeps 1,000 of them.
  constexpr int64_t kBound = 1000 * 64 * 1024;
  // A second wave finds the memory of the first free again: what the node keeps
  // of a connection that left is at most this, besides the first wave's frees
  // that the sanitizer's quarantine still holds when the second is measured.
  // (The allocator may keep freed pages from the system, so they are not measured.)
  constexpr int64_t kKeptAfterLeaving = 8 * kMiB + kQuarantineMiB * kMiB;
  int64_t firstWave = 0;
  for (int wave = 1; wave <= 2; ++wave) {
    std::vector<THostileConnection> peers;
    for (int i = 1; i <= 10'000; ++i) {
      peers.emplace_back(attacker, address);
      ASSERT_TRUE(peers.back().Valid()) << i;
      if (i % 1000 == 0) {
        RunFor(Loop, 1s);
        ASSERT_LT(Growth(), kBound) << "wave " << wave << ", after " << i << " connections";
      }
    }
    RunFor(Loop, 3s);
    EXPECT_LT(Growth(), kBound) << "idle " << Idle;
    EXPECT_TRUE(Served()) << "wave " << wave;
    if (wave == 1)
      firstWave = Growth();
    else
      EXPECT_LT(Growth(), firstWave + kKeptAfterLeaving) << "idle " << Idle << ", first wave " << firstWave;
    peers.clear();
    RunFor(Loop, 3s);
  }
}

TEST_F(NetHostilePeers, MoreConnectionsThanDescriptorsNeverStopTheListener) {
  const std::string address = BoundsAddress(56), attacker = BoundsAddress(58);
  AllowDescriptors(2'000);
  ASSERT_NO_FATAL_FAILURE(StartNode(address, BoundsAddress(57), 1024, {}, kPlacesForAll));
  std::vector<THostileConnection> peers;
  for (int i = 0; i < 1100; ++i) peers.emplace_back(attacker, address);
  // The node has taken its descriptors up to the limit.
  EXPECT_TRUE(WaitFor(
      Loop, [&] { return OpenDescriptors(Node->Pid()) >= 1000; }, 60s))
      << OpenDescriptors(Node->Pid()) << "\n"
      << Node->Report();
  RunFor(Loop, 2s);
  EXPECT_TRUE(Served());
  peers.clear();
  RunFor(Loop, 2s);
  // A newcomer is accepted and served once the descriptors are free again.
  ASSERT_TRUE(Connect(BoundsAddress(59))) << Node->Report();
  EXPECT_TRUE(Served()) << Node->Report();
}

TEST_F(NetHostilePeers, PeersThatNeverReadTheirLargeRepliesHoldLittle) {
  const std::string address = BoundsAddress(80), attacker = BoundsAddress(82);
  ASSERT_NO_FATAL_FAILURE(StartNode(address, BoundsAddress(81)));
  // A reply held for a peer that does not read is dropped with its connection
  // once its writes stall: what the node holds is the replies still stalling.
  constexpr int64_t kBound = 96 * kMiB;
  std::vector<THostileConnection> peers;
  for (int i = 1; i <= 8; ++i) {
    // Asks for a 16 MiB echo and never reads it.
    peers.emplace_back(attacker, address, 4096);
    ASSERT_TRUE(peers.back().Send(FramedPackages(ECHO, {TBytes(16 * kMiB, 'e')}))) << i;
    // Once the node has dropped the stalled reply: the well-formed client's echo
    // below then waits behind no request of theirs, however slow the machine.
    EXPECT_TRUE(WaitFor(
        Loop, [&] { return Node->LogLines("Exception send: ") >= size_t(i); }, 120s))
        << "peer " << i << "\n"
        << Node->Report();
    EXPECT_TRUE(WaitFor(
        Loop, [&] { return Growth() < kBound; }, 30s))
        << "peer " << i << ", grown by " << Growth();
  }
  EXPECT_TRUE(Served()) << Node->Report();
  peers.clear();
  EXPECT_TRUE(ComesBack(kSettled)) << "idle " << Idle << ", grown by " << Growth();
}

TEST_F(NetHostilePeers, AMessageOfCompressedPackagesOverTheCapHoldsLittle) {
  const std::string address = BoundsAddress(83), serverAddress = BoundsAddress(84);
  TScriptedServer server(serverAddress);
  ASSERT_NO_FATAL_FAILURE(StartNode(address, BoundsAddress(85), 0, {serverAddress}));
  ASSERT_TRUE(WaitFor(
      Loop, [&] { return !server.Accepted.empty(); }, 20s))
      << Node->Report();
  // It names itself the server, as a server does.
  server.Accepted.back()->Send(CHANGE_SERVER, ChangeServerText(VersionText("testnet"), serverAddress));
  RunFor(Loop, 500ms);
  // Sixteen packages of 60 MiB each once inflated, each under the cap: a message
  // inflates at most the cap, so the node holds that and its copy at most.
  constexpr int64_t kBound = 2 * int64_t(kMaxInflatedSize) + 32 * kMiB;
  const TBytes inflated(60 * kMiB, 0);
  const TBytes zipped = Deflate(inflated.data(), inflated.size());
  TNetStream body;
  body.WriteHeader(16);
  for (int i = 0; i < 16; ++i) body.WritePackage(int32_t(zipped.size()), BLOCKS_ZIPDATA, zipped.data());
  ResetPeak(Node->Pid());
  for (const auto& peer : server.Accepted)
    if (peer->Socket->Connected()) peer->Socket->SendStream(body);
  RunFor(Loop, 100ms);
  // The node's main thread is not held for long: the client is served within 10 s.
  EXPECT_TRUE(Served()) << Node->Report();
  EXPECT_LT(PeakGrowth(), kBound) << "idle " << Idle;
  server.Accepted.clear();
  EXPECT_TRUE(ComesBack(kSettled)) << "idle " << Idle << ", grown by " << Growth();
}

TEST_F(NetHostilePeers, JunkRequestsForAnUnreachableServerHoldLittle) {
  const std::string address = BoundsAddress(86), unreachable = BoundsAddress(87),
                    attacker = BoundsAddress(88);
  ASSERT_NO_FATAL_FAILURE(StartNode(address, BoundsAddress(89), 0, {unreachable}));
  // The requests forwarded for peers wait in a queue of capped bytes.
  constexpr int64_t kBound = int64_t(kMaxQueuedRequestBytes) + 32 * kMiB;
  std::vector<THostileConnection> peers;
  for (int p = 0; p < 4; ++p) {
    peers.emplace_back(attacker, address);
    // 20 MiB of requests from each.
    for (int m = 0; m < 10; ++m)
      ASSERT_TRUE(peers.back().Send(
          FramedPackages(UNCONFIRMED_TRANSACTIONS, std::vector<TBytes>(512, TBytes(4096, 'j')))))
          << p;
    RunFor(Loop, 500ms);
    EXPECT_LT(Growth(), kBound) << "after " << p + 1 << " peers";
  }
  EXPECT_TRUE(Served());
  peers.clear();
  // The queue keeps what it took, within the bound.
  EXPECT_TRUE(ComesBack(kBound)) << "idle " << Idle << ", grown by " << Growth();
}

// One address that opens thousands of connections, silent or bound to an
// address not their own, keeps only its own places: a node restarted at another
// address joins the server while they go on.
TEST_F(NetHostilePeers, ThousandsOfConnectionsFromOneAddressKeepNoOtherNodeOut) {
  const std::string address = BoundsAddress(69), other = BoundsAddress(71), attacker = BoundsAddress(72);
  AllowDescriptors(2'500);
  ASSERT_NO_FATAL_FAILURE(StartNode(address, BoundsAddress(70)));
  const int64_t height = Node->Status().Height;
  const std::string folder = Root.Path() + "/other";
  const auto joined = [&](const TNodeProcess& n) { return n.Synced(height) && n.Status().Server == address; };
  auto node = std::make_unique<TNodeProcess>(other, folder, std::vector<std::string>{address});
  ASSERT_TRUE(WaitFor(
      Loop, [&] { return joined(*node); }, 60s))
      << node->Report();
  node.reset();

  const std::string text = "7 10.9.9.9";
  const TBytes wrongBind = FramedPackages(BIND_ACCOUNT, {TBytes(text.begin(), text.end())});
  std::vector<THostileConnection> peers;
  for (int i = 0; i < 1000; ++i) {
    peers.emplace_back(attacker, address);
    peers.emplace_back(attacker, address);
    peers.back().Send(wrongBind);
    if (i % 100 == 0) RunFor(Loop, 10ms);
  }
  const auto start = std::chrono::steady_clock::now();
  node = std::make_unique<TNodeProcess>(other, folder, std::vector<std::string>{address});
  // Well before the deadline of silent connections, which is not what lets it in.
  EXPECT_TRUE(WaitFor(
      Loop, [&] { return joined(*node); }, 20s))
      << node->Report() << Node->Report();
  RecordProperty(
      "join_ms",
      int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
              .count()));
  EXPECT_TRUE(Served());
}

// Parts of messages that 300 connections of one address hold stay within that
// address's bound, so a well-formed client's large message is read while they
// still hold them.
TEST_F(NetHostilePeers, PartsHeldFromOneAddressLeaveOtherPeersServed) {
  const std::string address = BoundsAddress(73), attacker = BoundsAddress(75);
  // Places for every holder: the bound on the bytes they hold is what is tried.
  ASSERT_NO_FATAL_FAILURE(StartNode(address, BoundsAddress(74), 0, {}, kPlacesForAll));
  constexpr int kHolders = 300;
  constexpr size_t kPart = 600 << 10;
  static_assert(kHolders * kPart > kMaxUnhandledBytes);
  std::vector<THostileConnection> holders;
  for (int i = 0; i < kHolders; ++i) holders.emplace_back(attacker, address);
  TBytes wire = Announcement(kMaxMessageSize);
  wire.resize(8 + kPart, 0x77);
  SendToAll(holders, wire, Loop);
  // What was sent is taken in as far as it will be.
  RunFor(Loop, 1s);

  const size_t before = Client->Texts(ECHO).size();
  const auto start = std::chrono::steady_clock::now();
  Client->Send(ECHO, TBytes(4 * kMiB, 'g'));
  EXPECT_TRUE(WaitFor(
      Loop, [&] { return Client->Texts(ECHO).size() > before; }, 60s))
      << Node->Report();
  RecordProperty(
      "echo_ms",
      int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
              .count()));
  // Read while the holders hold their parts, not once some were closed.
  EXPECT_EQ(std::count_if(holders.begin(), holders.end(), [](const auto& h) { return h.Closed(); }), 0);
}

}  // namespace
