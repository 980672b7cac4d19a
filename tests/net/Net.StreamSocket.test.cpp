#include "Net.StreamSocket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <thread>

#include "HostilePeerSupport.h"
#include "SocketTestSupport.h"

namespace {

// A stream socket connected to a plain peer that the test drives byte by byte.
struct TRawPeerFixture {
  TPlainMainLoop Loop;
  TRawSocket Listener = TRawSocket::Listen();
  TRawSocket Peer;
  TStreamSocket Client;
  std::vector<std::string> Lines;  // log lines and events
  std::vector<std::vector<TPackage>> Messages;

  TRawPeerFixture() {
    Client.OnLog = [this](const std::string& text) { Lines.push_back(text); };
    Client.OnReceived = [this](TTCPSocket&) {
      std::vector<TPackage> packages;
      Client.DataStream->ReadPackages(packages);
      Messages.push_back(std::move(packages));
    };
    Client.OnExcept = [this](TTCPSocket& s) {
      try {
        std::rethrow_exception(s.E());
      } catch (const Exception& e) {
        Lines.push_back("OnExcept " + e.Message());
      }
    };
    Client.OnClose = [this](TTCPSocket&) { Lines.push_back("OnClose"); };
    ConnectTo(Listener);
  }
  void ConnectTo(TRawSocket& listener) {
    Peer = TRawSocket();
    Client.Connect("127.0.0.1", listener.Port());
    if (!WaitFor(Loop, [&] {
          return Client.Connected() && (Peer.Valid() || (Peer = listener.TryAccept()).Valid());
        }))
      throw std::runtime_error("no connection");
  }
};

TBytes Body(int32_t typ, const std::string& payload) { return CreatePackageStream(payload, typ)->Bytes(); }

TEST(StreamSocket, APackageOfThreeBytesIs32BytesOnTheWire) {
  TRawPeerFixture f;
  const TBytes payload{'a', 'b', 'c'};
  f.Client.SendPackage(payload, 720);
  ASSERT_TRUE(WaitFor(f.Loop, [&] { return f.Peer.Poll() && f.Peer.Received.size() >= 32; }));
  const TBytes expected{24, 0, 0, 0, 0,    0, 0, 0,                      // body length
                        1,  0, 0, 0, 0,    0, 0, 0, 0,   0,   0,  0, 0,  // count 1, reserved
                        3,  0, 0, 0, 0xD0, 2, 0, 0, 'a', 'b', 'c'};      // size 3, code 720
  EXPECT_EQ(f.Peer.Received, expected);
  EXPECT_EQ(f.Lines, (std::vector<std::string>{"Socket(" + f.Client.Name() + ") DoConnect",
                                               "Send 24 bytes to 127.0.0.1", "End Send"}));
}

TEST(StreamSocket, APackageBodyFilledInPlaceIsThePackageStream) {
  const std::string payload = "abcdef";
  TBytes body = PackageBody(int32_t(payload.size()), 720);
  std::memcpy(body.data() + kPackagePayloadOffset, payload.data(), payload.size());
  EXPECT_EQ(body, Body(720, payload));
}

TEST(StreamSocket, EveryMessageOfARead) {
  TRawPeerFixture f;
  EXPECT_FALSE(f.Client.Validated);
  f.Peer.SendAll(Framed(Body(500, "one")) + Framed(Body(501, "two")) + Framed({}));
  ASSERT_TRUE(WaitFor(f.Loop, [&] { return f.Messages.size() == 3; }));
  ASSERT_EQ(f.Messages[0].size(), 1u);
  EXPECT_EQ(f.Messages[0][0].typ, 500);
  EXPECT_EQ(f.Messages[0][0].obj, (TBytes{'o', 'n', 'e'}));
  EXPECT_EQ(f.Messages[1][0].typ, 501);
  // A zero-length body is a message that holds no packages.
  EXPECT_TRUE(f.Messages[2].empty());
  EXPECT_EQ(f.Client.DataStream->Size(), 0);
  EXPECT_TRUE(f.Client.Validated);
  EXPECT_EQ(f.Lines.at(1).rfind("Received ", 0), 0u);
}

// A burst read in several reads at once: every message whole and in order, none
// before the log line of the read that completed it, and the close after them.
TEST(StreamSocket, ABurstThenACloseDeliversEveryMessageAfterItsReadThenCloses) {
  TRawPeerFixture f;
  std::vector<TBytes> payloads;
  TBytes wire;
  std::vector<size_t> ends;  // where each message ends on the wire
  for (int i = 0; i < 60; ++i) {
    const size_t sizes[] = {3, 65'536, 200'000, 40'000, 0};
    TBytes payload(sizes[i % 5]);
    for (size_t b = 0; b < payload.size(); ++b) payload[b] = uint8_t(i * 13 + b);
    wire = wire + Framed(Body(500 + i, std::string(payload.begin(), payload.end())));
    ends.push_back(wire.size());
    payloads.push_back(std::move(payload));
  }
  // The bytes the log lines told of when each message arrived.
  size_t told = 0;
  std::vector<size_t> toldAtMessage;
  f.Client.OnLog = [&](const std::string& text) {
    f.Lines.push_back(text);
    if (text.rfind("Received ", 0) == 0) told += std::stoull(text.substr(9));
  };
  f.Client.OnReceived = [&](TTCPSocket&) {
    std::vector<TPackage> packages;
    f.Client.DataStream->ReadPackages(packages);
    f.Messages.push_back(std::move(packages));
    toldAtMessage.push_back(told);
  };
  f.Peer.SendAll(wire);
  f.Peer.Close();
  ASSERT_TRUE(WaitFor(
      f.Loop, [&] { return !f.Lines.empty() && f.Lines.back().find("Lock.Leave") != std::string::npos; }));
  ASSERT_EQ(f.Messages.size(), payloads.size());
  for (size_t i = 0; i < payloads.size(); ++i) {
    ASSERT_EQ(f.Messages[i].size(), 1u) << i;
    EXPECT_EQ(f.Messages[i][0].typ, int32_t(500 + i)) << i;
    EXPECT_EQ(f.Messages[i][0].obj, payloads[i]) << i;
    EXPECT_GE(toldAtMessage[i], ends[i]) << i;
  }
  EXPECT_EQ(told, wire.size());
  EXPECT_NE(std::find(f.Lines.begin(), f.Lines.end(), "OnClose"), f.Lines.end());
}

TEST(StreamSocket, ALengthOverTheCapClosesTheConnection) {
  TRawPeerFixture f;
  f.Peer.SendAll(Framed(Body(500, "ok")) + TBytes{1, 0, 0, 0, 1, 0, 0, 0});
  ASSERT_TRUE(WaitFor(
      f.Loop, [&] { return !f.Lines.empty() && f.Lines.back().find("Lock.Leave") != std::string::npos; }));
  const std::string n = f.Client.Name();
  const std::string text = "Message of 4294967297 bytes is over the limit of 67108864 bytes";
  const std::vector<std::string> tail(f.Lines.end() - 5, f.Lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{text, "OnExcept " + text,
                                            "Socket(" + n + ") Receive loop is terminated", "OnClose",
                                            "Socket(" + n + ") Lock.Leave"}));
  EXPECT_EQ(f.Messages.size(), 1u);
  EXPECT_FALSE(f.Client.Connected());
  EXPECT_FALSE(f.Client.Validated);
}

TEST(StreamSocket, AReconnectStartsWithAnEmptyBuffer) {
  TRawPeerFixture f;
  const TBytes first = Framed(Body(500, "never completed"));
  f.Peer.SendAll(TBytes(first.begin(), first.end() - 4));
  ASSERT_TRUE(WaitFor(f.Loop, [&] {
    return std::count_if(f.Lines.begin(), f.Lines.end(),
                         [](const std::string& l) { return l.rfind("Received", 0) == 0; }) > 0;
  }));
  TRawSocket other = TRawSocket::Listen();
  f.ConnectTo(other);
  f.Peer.SendAll(Framed(Body(502, "fresh")));
  ASSERT_TRUE(WaitFor(f.Loop, [&] { return f.Messages.size() == 1; }));
  EXPECT_EQ(f.Messages[0][0].typ, 502);
  EXPECT_EQ(f.Messages[0][0].obj, (TBytes{'f', 'r', 'e', 's', 'h'}));
}

TEST(StreamSocket, ManyConnectionsDeliverEveryMessageWholeAndInOrder) {
  constexpr int kClients = 200, kMessages = 1000;
  TPlainMainLoop loop;
  TTestServer<> server;
  std::map<uint32_t, uint32_t> next;  // client -> next sequence number
  size_t received = 0, bad = 0;
  // A payload names its client and sequence and carries bytes derived from both.
  auto payload = [](uint32_t client, uint32_t seq, size_t size) {
    TBytes bytes(8 + size);
    std::memcpy(bytes.data(), &client, 4);
    std::memcpy(bytes.data() + 4, &seq, 4);
    for (size_t i = 0; i < size; ++i) bytes[8 + i] = uint8_t(client * 31 + seq * 7 + i);
    return bytes;
  };
  server.Setup = [&](TStreamSocket& s) {
    s.OnReceived = [&](TTCPSocket& socket) {
      std::vector<TPackage> packages;
      static_cast<TStreamSocket&>(socket).DataStream->ReadPackages(packages);
      ++received;
      if (packages.size() != 1 || packages[0].obj.size() < 8) return void(++bad);
      uint32_t client, seq;
      std::memcpy(&client, packages[0].obj.data(), 4);
      std::memcpy(&seq, packages[0].obj.data() + 4, 4);
      if (seq != next[client]++ || packages[0].obj != payload(client, seq, packages[0].obj.size() - 8)) ++bad;
    };
  };
  std::vector<std::unique_ptr<TStreamSocket>> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.push_back(std::make_unique<TStreamSocket>());
    clients.back()->Connect("127.0.0.1", server.Port());
  }
  ASSERT_TRUE(WaitFor(loop, [&] {
    return std::all_of(clients.begin(), clients.end(), [](const auto& c) { return c->Connected(); });
  }));
  std::mt19937 random(24);
  std::uniform_int_distribution<size_t> size(0, 600);
  for (uint32_t seq = 0; seq < kMessages; ++seq)
    for (uint32_t c = 0; c < kClients; ++c) clients[c]->SendPackage(payload(c, seq, size(random)), 500);
  ASSERT_TRUE(WaitFor(
      loop, [&] { return received == size_t(kClients) * kMessages; }, 120s))
      << received << " bad " << bad;
  EXPECT_EQ(bad, 0u);
  EXPECT_EQ(next.size(), size_t(kClients));
}

TEST(StreamSocket, AReceiverThatFallsBehindLosesNothing) {
  // Far more than a connection queues for the main thread before it stops reading.
  constexpr int kMessages = 10'000;
  constexpr size_t kSize = 2048;
  TPlainMainLoop loop;
  TTestServer<> server;
  std::vector<uint32_t> seen;
  server.Setup = [&](TStreamSocket& s) {
    s.OnReceived = [&](TTCPSocket& socket) {
      std::vector<TPackage> packages;
      static_cast<TStreamSocket&>(socket).DataStream->ReadPackages(packages);
      uint32_t seq = UINT32_MAX;
      if (packages.size() == 1 && packages[0].obj.size() == kSize)
        std::memcpy(&seq, packages[0].obj.data(), 4);
      seen.push_back(seq);
    };
  };
  TStreamSocket client;
  client.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(WaitFor(loop, [&] { return client.Connected() && server.Accepted.size() == 1; }));
  TBytes payload(kSize, 0x33);
  for (uint32_t seq = 0; seq < kMessages; ++seq) {
    std::memcpy(payload.data(), &seq, 4);
    client.SendPackage(payload, 502);
  }
  ASSERT_TRUE(WaitWhileProgressing(
      loop, [&] { return seen.size() == kMessages; }, [&] { return seen.size(); }))
      << seen.size();
  for (uint32_t seq = 0; seq < kMessages; ++seq) ASSERT_EQ(seen[seq], seq);
}

// Parts of large messages still arriving count in the budget of received bytes
// that every connection shares: the node stops reading near it, yet every
// message completes once its peer sends the rest.
TEST(StreamSocket, PartsOfMessagesStillArrivingShareTheReceiveBudget) {
  constexpr int kPeers = 6;
  constexpr size_t kFirstPart = kMaxMessageSize - (1 << 20);
  TPlainMainLoop loop;
  TTestServer<> server;
  std::vector<size_t> sizes;
  server.Setup = [&](TStreamSocket& s) {
    s.OnReceived = [&](TTCPSocket& socket) {
      sizes.push_back(size_t(static_cast<TStreamSocket&>(socket).DataStream->Size()));
    };
  };
  std::vector<THostileConnection> peers;
  for (int i = 0; i < kPeers; ++i) peers.emplace_back("127.0.0.1", "127.0.0.1", 0, server.Port());
  ASSERT_TRUE(WaitFor(loop, [&] { return server.Accepted.size() == kPeers; }));
  TBytes wire = Announcement(kMaxMessageSize);
  wire.resize(8 + kMaxMessageSize, 0x77);
  std::vector<size_t> sent(kPeers, 0);
  const auto sendUpTo = [&](size_t end) {
    bool progress = false;
    for (int i = 0; i < kPeers; ++i) {
      const size_t n = peers[i].SendSome(wire.data() + sent[i], end - sent[i]);
      sent[i] += n;
      progress = progress || n > 0;
    }
    return progress;
  };
  // Until no peer has got a byte through for a second.
  for (auto quiet = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - quiet < 1s;) {
    if (sendUpTo(8 + kFirstPart)) quiet = std::chrono::steady_clock::now();
    RunFor(loop, 5ms);
  }
  size_t total = 0;
  for (size_t s : sent) total += s;
  // The budget, one message that goes on past it, and what the kernel buffers of each connection.
  constexpr size_t kKernelBuffers = 16 << 20;
  EXPECT_LT(total, kMaxUnhandledBytes + kMaxMessageSize + kPeers * kKernelBuffers);
  EXPECT_TRUE(sizes.empty());

  ASSERT_TRUE(WaitFor(
      loop, [&] { return !sendUpTo(wire.size()) && sizes.size() == kPeers; }, 120s))
      << sizes.size() << " messages";
  EXPECT_EQ(sizes, std::vector<size_t>(kPeers, kMaxMessageSize));
}

// Peers that send most of a large message and stop, holding more than the
// budget between them, keep other connections from reading only for a bounded
// time: past kMaxHeldPartWait they are closed, and the others read again.
TEST(StreamSocket, PeersThatHoldPartsOfMessagesPastTheBudgetAreClosedInTime) {
  constexpr int kHolders = 3;
  constexpr size_t kPart = kMaxMessageSize - (4 << 20);
  static_assert(kHolders * kPart > kMaxUnhandledBytes + kHolders * (16 << 20));
  TPlainMainLoop loop;
  TTestServer<> server;
  const std::string address = BoundsAddress(80);
  std::map<std::string, size_t> received;
  size_t closed = 0;
  std::vector<std::string> failures;
  server.Setup = [&](TStreamSocket& s) {
    s.OnReceived = [&](TTCPSocket& socket) { ++received[socket.RemoteAddress()]; };
    s.OnClose = [&](TTCPSocket&) { ++closed; };
    s.OnExcept = [&](TTCPSocket& socket) {
      try {
        std::rethrow_exception(socket.E());
      } catch (const Exception& e) {
        failures.push_back(socket.RemoteAddress() + ": " + e.Message());
      }
    };
  };
  std::vector<THostileConnection> holders;
  for (int i = 0; i < kHolders; ++i) holders.emplace_back(BoundsAddress(81 + i), address, 0, server.Port());
  ASSERT_TRUE(WaitFor(loop, [&] { return server.Accepted.size() == kHolders; }));
  TBytes wire = Announcement(kMaxMessageSize);
  wire.resize(8 + kPart, 0x77);
  std::vector<size_t> sent(kHolders, 0);
  size_t total = 0;
  // Until every part is sent, or the node has stopped reading past the budget:
  // no holder has got a byte through for two seconds.
  const auto until = std::chrono::steady_clock::now() + 60s;
  for (auto quiet = std::chrono::steady_clock::now();
       total < kHolders * wire.size() &&
       (total <= kMaxUnhandledBytes || std::chrono::steady_clock::now() - quiet < 2s);) {
    ASSERT_LT(std::chrono::steady_clock::now(), until) << total << " bytes sent";
    for (int i = 0; i < kHolders; ++i) {
      const size_t n = holders[i].SendSome(wire.data() + sent[i], wire.size() - sent[i]);
      sent[i] += n;
      total += n;
      if (n > 0) quiet = std::chrono::steady_clock::now();
    }
    RunFor(loop, 5ms);
  }

  // A well-formed peer: its first message is read, and then reading waits for the budget.
  const std::string honest = BoundsAddress(85);
  TStreamSocket client;
  client.SourceAddress = honest;
  client.Connect(address, server.Port());
  ASSERT_TRUE(WaitFor(loop, [&] { return client.Connected() && server.Accepted.size() == kHolders + 1; }));
  const auto start = std::chrono::steady_clock::now();
  client.SendPackage(std::string("first"), 502);
  ASSERT_TRUE(WaitFor(loop, [&] { return received[honest] == 1; }));
  client.SendPackage(std::string("second"), 502);
  EXPECT_TRUE(WaitFor(
      loop, [&] { return received[honest] == 2; }, kMaxHeldPartWait + 20s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, kMaxHeldPartWait + 20s);
  EXPECT_TRUE(WaitFor(loop, [&] { return closed == kHolders; }));
  ASSERT_EQ(failures.size(), size_t(kHolders));
  for (const std::string& failure : failures)
    EXPECT_NE(failure.find(": Held "), std::string::npos) << failure;
  EXPECT_TRUE(client.Connected());
}

// Parts of messages held by the connections of one address count against that
// address's bound: past it they wait, so that they cannot take the whole budget,
// and a peer at another address is read at once while they still hold them.
TEST(StreamSocket, PartsHeldByOneAddressLeaveTheBudgetToOthers) {
  constexpr int kHolders = 300;
  constexpr size_t kPart = 600 << 10, kBound = 16 << 20, kMessage = 4 << 20;
  static_assert(kHolders * kPart > kMaxUnhandledBytes + kMessage);
  TPlainMainLoop loop;
  TTestServer<> server;
  const std::string attacker = BoundsAddress(67), honest = BoundsAddress(68);
  std::map<std::string, size_t> received, closed;
  server.Setup = [&](TStreamSocket& s) {
    s.MaxHeldBytesPerAddress = kBound;
    s.OnReceived = [&](TTCPSocket& socket) { ++received[socket.RemoteAddress()]; };
    s.OnClose = [&](TTCPSocket& socket) { ++closed[socket.RemoteAddress()]; };
    s.OnExcept = [&](TTCPSocket& socket) { ++closed[socket.RemoteAddress()]; };
  };
  std::vector<THostileConnection> holders;
  for (int i = 0; i < kHolders; ++i) holders.emplace_back(attacker, "127.0.0.1", 0, server.Port());
  ASSERT_TRUE(WaitFor(loop, [&] { return server.Accepted.size() == kHolders; }));
  TBytes wire = Announcement(kMaxMessageSize);
  wire.resize(8 + kPart, 0x77);
  SendToAll(holders, wire, loop);
  // What was sent is taken in as far as it will be.
  RunFor(loop, 1s);

  TStreamSocket client;
  client.SourceAddress = honest;
  client.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(WaitFor(loop, [&] { return client.Connected() && server.Accepted.size() == kHolders + 1; }));
  client.SendPackage(TBytes(kMessage, 0x55), 502);
  EXPECT_TRUE(WaitFor(
      loop, [&] { return received[honest] == 1; }, kMaxHeldPartWait + 20s));
  // Read while every holder still holds its part, not once some were closed.
  EXPECT_EQ(closed[attacker], 0u);
  EXPECT_EQ(received[attacker], 0u);
}

// Ends the process while connections are still being read and hold parts of
// messages.
[[noreturn]] void ExitWhileConnectionsAreRead() {
  constexpr int kPeers = 16;
  // Made before the receive budget is first used, so destroyed after it would
  // be; the loop, whose queue holds the connections' work, before the server.
  static TTestServer<> server;
  static TPlainMainLoop loop;
  // The peers' ends stay open until the process is gone.
  static auto& peers = *new std::vector<TRawSocket>;
  for (int i = 0; i < kPeers; ++i) peers.push_back(TRawSocket::ConnectTo(server.Port()));
  if (!WaitFor(loop, [&] { return server.Accepted.size() == kPeers; })) std::exit(2);
  // Messages larger than one read, so that each connection holds a part of
  // one again and again, until the process is gone.
  const TBytes message = FramedPackages(720, {TBytes(256 << 10, 0x33)});
  std::thread([message] {
    try {
      for (;;)
        for (TRawSocket& peer : peers) peer.SendAll(message);
    } catch (const std::runtime_error&) {
      // The node's end was closed.
    }
  }).detach();
  RunFor(loop, 300ms);
  std::exit(0);
}

// The receive budget the connections count against is still there as they go.
TEST(StreamSocketDeathTest, ConnectionsReadAtExitLeaveTheBudgetCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitWhileConnectionsAreRead(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
