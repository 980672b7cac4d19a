// A node process tried as a hostile peer would: many connections that announce
// the largest message and send nothing, ten thousand silent connections, more
// connections than the node has descriptors. The node's resident memory is
// measured from outside and must stay within the stated bound over its idle
// figure; a well-formed client stays served; the memory is free again once the
// peers leave.

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "HostilePeerSupport.h"
#include "NetworkTestSupport.h"

namespace {

constexpr int64_t kMiB = 1024 * 1024;

// The resident memory of a process, from /proc; 0 when it is gone.
int64_t ResidentBytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  return 0;
}

// The descriptors a process holds open; 0 when it is gone.
size_t OpenDescriptors(pid_t pid) {
  std::error_code error;
  size_t count = 0;
  for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", error), end; !error && it != end;
       it.increment(error))
    ++count;
  return count;
}

// Room for `count` descriptors in this process, which holds the peers.
void AllowDescriptors(rlim_t count) {
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur >= count) return;
  limit.rlim_cur = std::min(count, limit.rlim_max);
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

class NetHostilePeers : public testing::Test {
 protected:
  // Starts the node at `address` (a server of its own) with at most
  // `descriptors` open files when not 0, connects the well-formed client from
  // `clientAddress` and takes the idle figure.
  void StartNode(const std::string& address, const std::string& clientAddress, rlim_t descriptors = 0) {
    // The sanitizer's allocator keeps freed memory for itself unless told otherwise.
    const char* inherited = std::getenv("ASAN_OPTIONS");
    const std::string saved = inherited ? inherited : "";
    ::setenv("ASAN_OPTIONS", (saved + ":quarantine_size_mb=16:allocator_release_to_os_interval_ms=200").c_str(), 1);
    Node = std::make_unique<TNodeProcess>(address, Root.Path() + "/node", std::vector<std::string>{address});
    if (inherited)
      ::setenv("ASAN_OPTIONS", saved.c_str(), 1);
    else
      ::unsetenv("ASAN_OPTIONS");
    if (descriptors > 0) {
      const rlimit limit{descriptors, descriptors};
      ASSERT_EQ(::prlimit(Node->Pid(), RLIMIT_NOFILE, &limit, nullptr), 0);
    }
    ASSERT_TRUE(WaitFor(Loop, [&] { return Node->Status().IsServer; }, 60s)) << Node->Report();
    ASSERT_TRUE(Connect(clientAddress)) << Node->Report();
    ASSERT_TRUE(Served()) << Node->Report();
    RunFor(Loop, 2s);
    Idle = ResidentBytes(Node->Pid());
    ASSERT_GT(Idle, 0);
  }

  // Connects the well-formed client from `from`; true once the node greeted it.
  bool Connect(const std::string& from) {
    Client = TPeer::ConnectFrom(from, Node->Address);
    return WaitFor(Loop, [&] { return !Client->Texts(CHANGE_SERVER).empty(); }, 10s);
  }
  // Whether the client's echo comes back within 10 s.
  bool Served() {
    const size_t before = Client->Texts(ECHO).size();
    Client->Send(ECHO, std::string("ping"));
    return WaitFor(Loop, [&] { return Client->Texts(ECHO).size() > before; }, 10s);
  }
  int64_t Growth() const { return ResidentBytes(Node->Pid()) - Idle; }
  // Whether the node's memory falls back within `bound` of its idle figure within 30 s.
  bool ComesBack(int64_t bound) {
    return WaitFor(Loop, [&] { return Growth() < bound; }, 30s);
  }

  TPlainMainLoop Loop;
  TTempFolder Root;
  std::unique_ptr<TNodeProcess> Node;
  std::unique_ptr<TPeer> Client;
  int64_t Idle = 0;
};

TEST_F(NetHostilePeers, AHundredConnectionsAnnouncingTheLargestMessageHoldLittle) {
  const std::string address = BoundsAddress(50), attacker = BoundsAddress(52);
  ASSERT_NO_FATAL_FAILURE(StartNode(address, BoundsAddress(51)));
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
  EXPECT_TRUE(ComesBack(16 * kMiB)) << "idle " << Idle << ", grown by " << Growth();
}

TEST_F(NetHostilePeers, TenThousandSilentConnectionsHoldLittle) {
  const std::string address = BoundsAddress(53), attacker = BoundsAddress(55);
  AllowDescriptors(10'500);
  ASSERT_NO_FATAL_FAILURE(StartNode(address, BoundsAddress(54)));
  // A silent connection may cost the node 64 KiB; it keeps 1,000 of them.
  constexpr int64_t kBound = 1000 * 64 * 1024;
  // A second wave finds the memory of the first free again: what the node keeps
  // of a connection that left is at most this. (The allocator may keep freed
  // pages from the system, so they are not measured.)
  constexpr int64_t kKeptAfterLeaving = 8 * kMiB;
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
  ASSERT_NO_FATAL_FAILURE(StartNode(address, BoundsAddress(57), 1024));
  std::vector<THostileConnection> peers;
  for (int i = 0; i < 1100; ++i) peers.emplace_back(attacker, address);
  // The node has taken its descriptors up to the limit.
  EXPECT_TRUE(WaitFor(Loop, [&] { return OpenDescriptors(Node->Pid()) >= 1000; }, 60s))
      << OpenDescriptors(Node->Pid()) << "\n" << Node->Report();
  RunFor(Loop, 2s);
  EXPECT_TRUE(Served());
  peers.clear();
  RunFor(Loop, 2s);
  // A newcomer is accepted and served once the descriptors are free again.
  ASSERT_TRUE(Connect(BoundsAddress(59))) << Node->Report();
  EXPECT_TRUE(Served()) << Node->Report();
}

}  // namespace
