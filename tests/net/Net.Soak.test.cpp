// The network as its users run it: four node processes on loopback take signed
// transfers at a steady rate while the server role moves by elections and the
// server is killed and started again, a stopped candidate is elected and its
// node started again inside the hand-over's window, and the whole network
// restarts in list order with the first server behind (a deliberate drain and
// stop, not counted as a pause). At the end every node holds the same
// chain, each chain validates, no transfer is there twice, every transfer a node
// acknowledged is there (unless the node that held it was killed, or it reported
// it unconfirmed), and the network never stood without blocks for long.
//
// ZT_SOAK_SECONDS sets how long transfers are sent (60 by default; scripts/soak
// runs longer). Bounds are generous for a busy two-core machine running the
// sanitizer build: a pause without blocks of at most kLongestPause, and two
// minutes for the nodes to level at the start and at the end (after ten
// seconds in which the height stood still).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "Blockchain.Transfer.h"
#include "Crypto.Hex.h"
#include "NetworkTestSupport.h"
#include "TransferFixture.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kNodes = 4;
// One transfer every 50 ms: 20 a second.
constexpr auto kSendEvery = 50ms;
// Every this long the role moves: by an election, or by killing the server.
constexpr auto kDisturbEvery = 10s;
constexpr auto kLongestPause = 45s;

std::chrono::seconds SoakDuration() {
  const char* text = std::getenv("ZT_SOAK_SECONDS");
  return std::chrono::seconds(text != nullptr ? std::max(10, std::atoi(text)) : 60);
}

// Sends transfers to the nodes, each in a message with an echo that comes
// back once the node took it.
class TSender {
 public:
  // Sends transfer `r` to `address`; false when the node cannot be reached now.
  bool Send(const std::string& address, int r, const TRequestSign& request) {
    auto& peer = FPeers[address];
    if (!peer || !peer->Socket->Connected()) {
      peer = TPeer::ConnectFrom("127.0.0.1", address);
      FSeen[address] = 0;
      return false;
    }
    TNetStream body;
    body.WriteHeader(2);
    const TBytes bytes = request.ToBytes();
    const std::string echo = "ack " + std::to_string(r);
    body.WritePackage(int32_t(bytes.size()), UNCONFIRMED_TRANSACTIONS, bytes.data());
    body.WritePackage(int32_t(echo.size()), ECHO, echo.data());
    return peer->Socket->SendStream(body);
  }
  struct TAcknowledged {
    std::string Node;
    TClock::time_point Time;
  };
  // Collects the echoes: the transfers each node acknowledged, and when.
  void Collect(std::map<int, TAcknowledged>& acknowledged) {
    for (auto& [address, peer] : FPeers) {
      if (!peer) continue;
      const std::vector<std::string> echoes = peer->Texts(ECHO);
      for (size_t i = FSeen[address]; i < echoes.size(); ++i)
        if (echoes[i].rfind("ack ", 0) == 0)
          acknowledged[std::stoi(echoes[i].substr(4))] = {address, TClock::now()};
      FSeen[address] = echoes.size();
    }
  }

 private:
  std::map<std::string, std::unique_ptr<TPeer>> FPeers;
  std::map<std::string, size_t> FSeen;
};

// The ring transfer each transfer block after the genesis is: by its paying
// holding and its amount (TTransferFixture::RingTransfer).
std::map<int, int> TransfersFound(const std::string& dataFolder, const TTransferFixture& genesis,
                                  int64_t first) {
  TBlockchain db;
  db.Open("testnet", dataFolder, nullptr);
  db.Validate();
  std::map<int, int> found;
  for (int64_t i = first; i < db.TransferChain()->Count(); ++i) {
    const auto block = db.TransferChain()->Get(i);
    const auto from = std::find(genesis.Holdings.begin(), genesis.Holdings.end(), block.Data.Tkn[0].TokenID);
    const int r = int(block.Data.Delta - 1) * kAccounts + int(from - genesis.Holdings.begin());
    ++found[r];
  }
  return found;
}

// How many lines of the node's log hold `text`.
size_t LogCount(const std::string& folder, const std::string& text) {
  std::ifstream log(folder + "/logs/net.log");
  size_t count = 0;
  for (std::string line; std::getline(log, line);) count += line.find(text) != std::string::npos ? 1 : 0;
  return count;
}

std::set<std::string> UnconfirmedReported(const std::string& folder) {
  std::ifstream file(folder + "/unconfirmed");
  std::set<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.insert(line);
  return lines;
}

TEST(NetSoak, OneChainUnderSteadyTrafficElectionsAndKilledServers) {
  TPlainMainLoop loop;
  const TTempFolder root;
  TTransferFixture genesis(kAccounts, kFunded);
  const int64_t genesisTransfers = genesis.Db.TransferChain()->Count();
  const int64_t genesisHeight = genesis.Db.MasterChain()->Count();
  std::vector<std::string> servers;
  for (int i = 0; i < kNodes; ++i) servers.push_back(RoleTestAddress(30 + i));
  std::vector<std::unique_ptr<TNodeProcess>> nodes = StartServerNodes(genesis, root.Path(), servers);
  const auto all = [&] { return Pointers(nodes); };
  ASSERT_TRUE(WaitLevel(loop, all(), genesisHeight, 120s)) << Reports(all());

  TSender sender;
  std::map<int, TSender::TAcknowledged> acknowledged;
  std::map<int, std::string> sent;  // transfer: its bytes in hexadecimal
  std::map<std::string, std::vector<TClock::time_point>> killedAt;
  int next = 0, disturbances = 0;
  int64_t highest = genesisHeight;
  TClock::duration longestPause{};
  const auto start = TClock::now();
  auto lastGrowth = start, lastSend = start, lastDisturb = start;
  std::vector<TNodeStatus> status;
  // While the test itself holds the network still, pauses are not the network's.
  bool deliberate = false;
  // One turn: the nodes' heights, the acknowledgements, and a transfer to a
  // client when one is due and `sending`.
  const auto turn = [&](bool sending) {
    RunFor(loop, 10ms);
    status.clear();
    for (const auto& n : nodes) status.push_back(n->Status());
    for (const TNodeStatus& s : status)
      if (s.Read && s.Height > highest) {
        highest = s.Height;
        lastGrowth = TClock::now();
      }
    if (!deliberate) longestPause = std::max(longestPause, TClock::now() - lastGrowth);
    sender.Collect(acknowledged);
    if (!sending || TClock::now() - lastSend < kSendEvery) return;
    lastSend = TClock::now();
    // To the clients, in turn.
    for (int tries = 0; tries < kNodes; ++tries) {
      const size_t i = size_t(next + tries) % kNodes;
      if (!status[i].Read || status[i].IsServer) continue;
      const TRequestSign request = genesis.RingTransfer(next);
      if (!sender.Send(servers[i], next, request)) break;
      sent[next++] = BytesToHex(request.ToBytes());
      break;
    }
  };
  // Turns until `done` holds, at most `timeout`; false when it did not.
  const auto turnsUntil = [&](bool sending, std::chrono::seconds timeout, const std::function<bool()>& done) {
    const auto until = TClock::now() + timeout;
    while (!done())
      if (TClock::now() > until)
        return false;
      else
        turn(sending);
    return true;
  };
  const auto restart = [&](size_t i) {
    nodes[i] = std::make_unique<TNodeProcess>(servers[i], nodes[i]->Folder, servers, int64_t(i) + 1);
  };
  const auto killNode = [&](size_t i) {
    nodes[i]->Kill(SIGKILL);
    killedAt[servers[i]].push_back(TClock::now());
  };
  // The server is told to elect each second until `elected` holds, at most 20 s.
  const auto electUntil = [&](size_t server, const std::function<bool()>& elected) {
    auto admin = TPeer::ConnectFrom("127.0.0.1", servers[server]);
    auto asked = TClock::now() - 1s;
    turnsUntil(true, 20s, [&] {
      if (TClock::now() - asked < 1s) return false;
      asked = TClock::now();
      if (elected()) return true;
      if (admin->Socket->Connected()) admin->Send(REMOTE_COMMAND, std::string("change_server"));
      return false;
    });
  };
  while (TClock::now() - start < SoakDuration()) {
    turn(true);
    if (TClock::now() - lastDisturb < kDisturbEvery) continue;
    lastDisturb = TClock::now();
    size_t server = kNodes;
    for (size_t i = 0; i < kNodes; ++i)
      if (status[i].IsServer) server = i;
    if (server == kNodes) continue;
    switch (++disturbances % 4) {
      case 1: {
        auto admin = TPeer::ConnectFrom("127.0.0.1", servers[server]);
        if (WaitFor(
                loop, [&] { return admin->Socket->Connected(); }, 2s))
          admin->Send(REMOTE_COMMAND, std::string("change_server"));
        RunFor(loop, 100ms);
        break;
      }
      case 2:
        killNode(server);
        RunFor(loop, 1000ms);
        restart(server);
        break;
      case 3: {
        // A candidate that cannot answer (stopped) is elected; its node starts
        // again inside the hand-over's window.
        const size_t candidate = (server + 1) % kNodes;
        const std::string line = "Send SET_SERVER to " + servers[candidate];
        const size_t before = LogCount(nodes[server]->Folder, line);
        ::kill(nodes[candidate]->Pid(), SIGSTOP);
        electUntil(server, [&] { return LogCount(nodes[server]->Folder, line) > before; });
        killNode(candidate);
        restart(candidate);
        break;
      }
      default: {
        // The first server stays down while the others take transfers; then
        // the network drains, every node stops, and they start again in list
        // order, the first alone until it serves on its shorter chain, and the
        // longest chain must come to serve.
        killNode(0);
        turnsUntil(true, 10s, [] { return false; });
        deliberate = true;
        int64_t level = -1;
        auto levelSince = TClock::now();
        turnsUntil(false, 60s, [&] {
          for (size_t i = 1; i < kNodes; ++i)
            if (!status[i].Read || status[i].PartBlocks || status[i].Height != status[1].Height) return false;
          if (status[1].Height != level) {
            level = status[1].Height;
            levelSince = TClock::now();
          }
          // Requests still held by a node that is joining its server come within this.
          return TClock::now() - levelSince >= 10s;
        });
        // Drained: what the nodes acknowledged is in their chains, so a stop loses nothing.
        for (size_t i = 1; i < kNodes; ++i) nodes[i]->Kill(SIGTERM);
        // Nothing is sent until the network is whole again: what the first
        // took alone on its shorter chain would fork from the longest.
        restart(0);
        turnsUntil(false, 60s, [&] { return status[0].IsServer; });
        for (size_t i = 1; i < kNodes; ++i) restart(i);
        turnsUntil(false, 120s, [&] {
          int serving = 0;
          for (const TNodeStatus& s : status) {
            if (!s.Read || s.PartBlocks || s.Height != status[0].Height) return false;
            serving += s.IsServer ? 1 : 0;
          }
          return serving == 1;
        });
        lastGrowth = TClock::now();
        deliberate = false;
        break;
      }
    }
  }
  // Every transfer sent is given time to arrive, and the nodes to level.
  ASSERT_TRUE(WaitFor(
      loop,
      [&] {
        sender.Collect(acknowledged);
        const TNodeStatus first = nodes[0]->Status();
        if (!first.Read) return false;
        for (const auto& n : nodes)
          if (!n->Synced(first.Height)) return false;
        // Requests still held by a node that is joining its server come within this.
        RunFor(loop, 10s);
        return nodes[0]->Status().Height == first.Height && nodes[0]->Synced(first.Height);
      },
      120s))
      << Reports(all());
  for (const auto& n : nodes) n->Kill(SIGTERM);

  EXPECT_LE(longestPause, kLongestPause);
  const auto chain = nodes[0]->ChainFiles();
  for (const auto& n : nodes) EXPECT_TRUE(n->ChainFiles() == chain) << n->Address;
  std::map<int, int> found;
  for (const auto& n : nodes) {
    SCOPED_TRACE(n->Address);
    EXPECT_NO_THROW(found = TransfersFound(n->Folder + "/data", genesis, genesisTransfers));
  }
  std::set<std::string> unconfirmed;
  for (const auto& n : nodes) unconfirmed.merge(UnconfirmedReported(n->Folder));
  int kept = 0, excused = 0;
  for (const auto& [r, count] : found)
    EXPECT_EQ(count, 1) << "transfer " << r << " executed " << count << " times";
  for (const auto& [r, ack] : acknowledged) {
    // What a process killed afterwards held only in memory, and what was
    // reported unconfirmed, may be missing.
    const auto& kills = killedAt[ack.Node];
    const bool killed =
        std::any_of(kills.begin(), kills.end(), [&](const auto& at) { return at > ack.Time; });
    if (killed || unconfirmed.contains(sent[r])) {
      ++excused;
      continue;
    }
    ++kept;
    EXPECT_EQ(found.count(r), 1u) << "acknowledged transfer " << r << " by " << ack.Node << " is missing";
  }
  std::printf(
      "soak: %d sent, %zu acknowledged, %d required and present, %d excused, %zu in the chain, "
      "%d disturbances, longest pause %.1f s\n",
      next, acknowledged.size(), kept, excused, found.size(), disturbances,
      std::chrono::duration<double>(longestPause).count());
}

}  // namespace
