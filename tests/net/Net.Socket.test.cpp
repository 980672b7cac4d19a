/*
 * Drives real sockets over loopback and checks which events they raise, in what order and on which
 * thread. Handlers installed on each socket append lines to a shared trace, while the test turns
 * the main loop until an expected line appears and then compares the trace. Plain sockets play the
 * peers that close, stall or read slowly. Since events arrive through the loop, a test that claims
 * something does not happen must keep turning it for a while before looking.
 */
#include "Net.Socket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "Lib.ExceptionHook.h"
#include "Lib.Types.h"
#include "SocketTestSupport.h"

namespace {

// Every event and log line of the sockets it watches, in the order they came.
struct TTrace {
  std::vector<std::string> Lines;
  // Once set it stays set, so a single event on a wrong thread is enough to fail the test.
  bool OffMainThread = false;

  // The handlers keep a pointer to this trace, so it must stay in place and outlive the sockets it
  // watches; the tests declare it before them.
  void Watch(TTCPSocket& socket, const std::string& who) {
    auto note = [this, who](const std::string& what) {
      if (!IsMainThread()) OffMainThread = true;
      Lines.push_back(who + " " + what);
    };
    socket.OnConnect = [note](TTCPSocket&) { note("OnConnect"); };
    socket.OnAfterConnect = [note](TTCPSocket&) { note("OnAfterConnect"); };
    socket.OnClose = [note](TTCPSocket&) { note("OnClose"); };
    // Reading the text here also takes it out of the socket, so the line holds what had arrived by
    // this event.
    socket.OnReceived = [note](TTCPSocket& s) { note("OnReceived " + s.ReceiveString()); };
    socket.OnExcept = [note](TTCPSocket& s) {
      try {
        // The socket hands over a stored exception, and rethrowing it is the way to reach its
        // message. An exception not derived from Exception would leave the handler.
        std::rethrow_exception(s.E());
      } catch (const Exception& e) {
        note("OnExcept " + e.Message());
      }
    };
    socket.OnLog = [note](const std::string& text) { note("log " + text); };
  }
  // Compares whole lines; use Only where the end of a line varies.
  bool Has(const std::string& line) const {
    return std::find(Lines.begin(), Lines.end(), line) != Lines.end();
  }
  // The lines that start with `prefix`, in order.
  std::vector<std::string> Only(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : Lines)
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }
};

// The messages of the exceptions that reach the hook while it lives.
struct THookedMessages {
  std::vector<std::string> Messages;
  THookedMessages() {
    // The hook is process-wide and holds a pointer to this object, so the destructor must clear
    // it. It clears to none rather than to an earlier hook, so these objects must not be nested.
    SetExceptionHook([this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const Exception& ex) {
        Messages.push_back(ex.Message());
      }
    });
  }
  ~THookedMessages() { SetExceptionHook(nullptr); }
};

TEST(TCPSocket, ConnectRaisesItsEventsOnTheMainThreadInOrder) {
  TPlainMainLoop loop;
  TTrace trace;
  TTestServer<TTCPSocket> server;
  // Setup runs for each accepted socket before its later events, so the trace misses none of them.
  server.Setup = [&](TTCPSocket& s) { trace.Watch(s, "server"); };
  TTCPSocket client;
  trace.Watch(client, "client");
  client.Connect("127.0.0.1", server.Port());
  // Both ends are awaited, because the client may finish its events before the server's side has
  // raised its own.
  ASSERT_TRUE(WaitFor(
      loop, [&] { return trace.Has("server OnAfterConnect") && trace.Has("client OnAfterConnect"); }));
  const std::string name = client.Name();
  EXPECT_EQ(trace.Only("client"), (std::vector<std::string>{"client log Socket(" + name + ") DoConnect",
                                                            "client OnConnect", "client OnAfterConnect"}));
  EXPECT_FALSE(trace.OffMainThread);
  EXPECT_TRUE(client.Connected());
  EXPECT_EQ(client.RemoteAddress(), "127.0.0.1");
  EXPECT_EQ(server.Accepted[0]->RemoteAddress(), "127.0.0.1");
  EXPECT_EQ(server.Accepted[0]->Port(), server.Port());
  // Every socket takes the next number of one process-wide counter.
  EXPECT_EQ(std::stoull(server.Accepted[0]->Name()), std::stoull(name) + 1);

  client.Send(std::string("hello"));
  ASSERT_TRUE(WaitFor(loop, [&] { return trace.Has("server OnReceived hello"); }));
}

TEST(TCPSocket, ConnectToTheSameEndpointOnlyRaisesOnAfterConnect) {
  TPlainMainLoop loop;
  TTrace trace;
  TTestServer<TTCPSocket> server;
  TTCPSocket client;
  trace.Watch(client, "client");
  client.Connect("127.0.0.1:" + std::to_string(server.Port()));
  ASSERT_TRUE(WaitFor(loop, [&] { return trace.Has("client OnAfterConnect"); }));
  // Clearing the trace leaves only what the second Connect causes.
  trace.Lines.clear();
  client.Connect("127.0.0.1", server.Port());
  ASSERT_TRUE(WaitFor(loop, [&] { return !trace.Lines.empty(); }));
  // Gives a wrongly repeated OnConnect or a second accepted connection time to show up before the
  // exact comparison.
  RunFor(loop, 50ms);
  EXPECT_EQ(trace.Lines, std::vector<std::string>{"client OnAfterConnect"});
  EXPECT_EQ(server.Accepted.size(), 1u);
}

// A dotted address is taken as it is; a name goes through the resolver first,
// and its connection reports the same events, from the loop too.
TEST(TCPSocket, AHostNameConnectsAsItsAddressDoes) {
  TPlainMainLoop loop;
  TTrace trace;
  TTestServer<TTCPSocket> server;
  TTCPSocket client;
  trace.Watch(client, "client");
  client.Connect("localhost", server.Port());
  // The loop has not turned since Connect, so no event may have come from inside the call itself.
  EXPECT_TRUE(trace.Lines.empty());
  ASSERT_TRUE(WaitFor(loop, [&] { return trace.Has("client OnAfterConnect"); }));
  // The prefix "client On" leaves the log lines out of the comparison.
  EXPECT_EQ(trace.Only("client On"), (std::vector<std::string>{"client OnConnect", "client OnAfterConnect"}));
  EXPECT_FALSE(trace.OffMainThread);
  EXPECT_EQ(client.RemoteAddress(), "127.0.0.1");
}

TEST(TCPSocket, ConnectElsewhereEndsTheFirstConnectionBeforeTheSecondBegins) {
  TPlainMainLoop loop;
  TTrace trace;
  TTestServer<TTCPSocket> first, second;
  TTCPSocket client;
  trace.Watch(client, "client");
  client.Connect("127.0.0.1", first.Port());
  ASSERT_TRUE(WaitFor(loop, [&] { return trace.Has("client OnAfterConnect"); }));
  trace.Lines.clear();
  client.Connect("127.0.0.1", second.Port());
  // The client's events and the second server's accept are independent, so one does not prove the
  // other.
  ASSERT_TRUE(
      WaitFor(loop, [&] { return trace.Has("client OnAfterConnect") && second.Accepted.size() == 1; }));
  const std::string n = client.Name();
  // Disconnected first, so the first connection ends without OnClose.
  EXPECT_EQ(trace.Lines, (std::vector<std::string>{
                             "client log Socket(" + n + ") DoConnect",
                             "client log Socket(" + n + ") Receive loop is terminated",
                             "client log Socket(" + n + ") Lock.Leave",
                             "client OnConnect",
                             "client OnAfterConnect",
                         }));
}

TEST(TCPSocket, APeerCloseEndsTheLoopWithOnCloseBetweenTheLogLines) {
  TPlainMainLoop loop;
  TTrace trace;
  TTestServer<TTCPSocket> server;
  server.Setup = [&](TTCPSocket& s) { trace.Watch(s, "server"); };
  TRawSocket peer = TRawSocket::ConnectTo(server.Port());
  ASSERT_TRUE(WaitFor(loop, [&] { return trace.Has("server OnAfterConnect"); }));
  peer.Close();
  ASSERT_TRUE(WaitFor(loop, [&] {
    // Lock.Leave is the last line of the ending; stopping at OnClose would take the tail one line
    // too early. Has comes first, so back() is not called on an empty trace.
    return trace.Has("server OnClose") && trace.Lines.back().find("Lock.Leave") != std::string::npos;
  }));
  const std::string n = server.Accepted[0]->Name();
  const std::vector<std::string> tail(trace.Lines.end() - 3, trace.Lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"server log Socket(" + n + ") Receive loop is terminated",
                                            "server OnClose", "server log Socket(" + n + ") Lock.Leave"}));
  EXPECT_FALSE(server.Accepted[0]->Connected());
}

TEST(TCPSocket, NoEventAfterTerminateEvenWhileDataArrives) {
  TPlainMainLoop loop;
  TTrace trace;
  TTestServer<TTCPSocket> server;
  server.Setup = [&](TTCPSocket& s) { trace.Watch(s, "server"); };
  TRawSocket peer = TRawSocket::ConnectTo(server.Port());
  peer.SendAll({'a'});
  ASSERT_TRUE(WaitFor(loop, [&] { return trace.Has("server OnReceived a"); }));
  trace.Lines.clear();
  // A handler may terminate and destroy its socket at once.
  server.Accepted[0]->Terminate();
  EXPECT_FALSE(server.Accepted[0]->Connected());
  // Destroys the socket while its peer still sends, so an event delivered late would have no
  // socket to refer to.
  server.Accepted.clear();
  for (int i = 0; i < 3; ++i) {
    try {
      // Once the other end is gone a send may fail, and whether it does depends on timing; both
      // outcomes are fine here.
      peer.SendAll({'b'});
    } catch (const std::runtime_error&) {
    }
  }
  peer.Close();
  RunFor(loop, 100ms);
  EXPECT_TRUE(trace.Lines.empty()) << trace.Lines.front();
}

TEST(TCPSocket, SendOnAnUnconnectedSocketReturnsZeroAndOnlyLogs) {
  TPlainMainLoop loop;
  TTrace trace;
  TTCPSocket socket;
  trace.Watch(socket, "s");
  // Zero bytes taken is the whole answer to the caller: no exception is thrown, and the exact
  // trace below shows that OnExcept is not raised either.
  EXPECT_EQ(socket.Send(std::string("data")), 0);
  RunFor(loop, 10ms);
  EXPECT_EQ(trace.Lines, std::vector<std::string>{"s log Do not sent: client not connected"});
}

TEST(TCPSocket, AListenerOnABusyPortReportsTheErrorAndDoesNotListen) {
  TPlainMainLoop loop;
  TTestServer<TTCPSocket> server;
  TTrace trace;
  TTCPSocket second;
  trace.Watch(second, "second");
  second.Start(server.Port());
  // The loop has not turned since Start, so the error must be reported before that call returns.
  ASSERT_EQ(trace.Lines.size(), 1u);
  EXPECT_EQ(trace.Lines[0].rfind("second OnExcept ", 0), 0u) << trace.Lines[0];
  EXPECT_FALSE(second.Connected());
}

// A server stopped and started again at once (a storage switched off and on, a
// network switch) finds its address free, however late the I/O threads are.
TEST(TCPSocket, AStoppedListenersAddressIsFreeAtOnce) {
  TPlainMainLoop loop;
  const struct {
    const char* Name;
    void (*Stop)(TTCPSocket&);
  } kStops[] = {
      {"Terminate", [](TTCPSocket& s) { s.Terminate(); }},
      {"Disconnect", [](TTCPSocket& s) { s.Disconnect(); }},
  };
  for (const auto& way : kStops) {
    TTCPSocket first;
    // Port 0 lets the system pick a free port; Port() then tells which one, for the second
    // listener to claim.
    first.Start(0, "127.0.0.1");
    ASSERT_TRUE(first.Connected()) << way.Name;
    const uint16_t port = first.Port();
    TTCPSocket second;
    bool accepted = false;
    second.OnAccept = [&](TTCPSocket&) { accepted = true; };
    {
      // While the I/O threads are held they cannot finish any cleanup, so the second Start
      // succeeds only if stopping released the address on the calling thread.
      THeldIOThreads held(200ms);
      way.Stop(first);
      second.Start(port, "127.0.0.1");
    }
    ASSERT_TRUE(second.Connected()) << way.Name;
    // Listening is not proof enough: a connection must reach the new listener, not remains of the
    // old one.
    TRawSocket client = TRawSocket::ConnectTo(port);
    EXPECT_TRUE(WaitFor(loop, [&] { return accepted; })) << way.Name;
  }
}

TEST(TCPSocket, AConnectThatFailsReportsASocketError) {
  TPlainMainLoop loop;
  // Listening and closing at once yields a port number that was just free, so connecting to it
  // should be refused.
  TRawSocket closedPort = TRawSocket::Listen();
  const uint16_t port = closedPort.Port();
  closedPort.Close();
  TTrace trace;
  TTCPSocket client;
  trace.Watch(client, "c");
  client.Connect("127.0.0.1", port);
  ASSERT_TRUE(WaitFor(loop, [&] {
    // Waiting for the final log line as well means that a stray OnClose would already be in the
    // trace when its absence is checked.
    return !trace.Only("c OnExcept").empty() && trace.Lines.back().find("Lock.Leave") != std::string::npos;
  }));
  EXPECT_FALSE(trace.Has("c OnConnect"));
  EXPECT_FALSE(trace.Has("c OnClose"));
}

TEST(TCPSocket, AHandlerExceptionGoesToTheHookAndTheConnectionGoesOn) {
  TPlainMainLoop loop;
  THookedMessages hooked;
  TTestServer<TTCPSocket> server;
  std::string received;
  server.Setup = [&](TTCPSocket& s) {
    s.OnReceived = [&](TTCPSocket& socket) {
      const std::string text = socket.ReceiveString();
      received += text;
      if (text == "x") throw EArgumentException("bad message");
    };
  };
  TRawSocket peer = TRawSocket::ConnectTo(server.Port());
  peer.SendAll({'x'});
  // Sending the second byte only after the hook has run keeps the two apart. Arriving together
  // they would read as "xy", which does not match "x", and nothing would be thrown.
  ASSERT_TRUE(WaitFor(loop, [&] { return hooked.Messages.size() == 1; }));
  peer.SendAll({'y'});
  EXPECT_TRUE(WaitFor(loop, [&] { return received == "xy"; }));
  EXPECT_EQ(hooked.Messages, std::vector<std::string>{"bad message"});
}

TEST(TCPSocket, AnAcceptHandlerThatRaisesCostsOnlyItsConnection) {
  TPlainMainLoop loop;
  THookedMessages hooked;
  TTestServer<TTCPSocket> server;
  bool failed = false;
  server.Setup = [&](TTCPSocket&) {
    // exchange returns the old value and sets the flag, so the first connection throws and later
    // ones pass.
    if (!std::exchange(failed, true)) throw EInOutError("log full");
  };
  TRawSocket first = TRawSocket::ConnectTo(server.Port());
  ASSERT_TRUE(WaitFor(loop, [&] { return hooked.Messages.size() == 1; }));
  TRawSocket second = TRawSocket::ConnectTo(server.Port());
  // A size of one means the failed connection was not kept in the list, while the listener went on
  // accepting.
  EXPECT_TRUE(WaitFor(loop, [&] { return server.Accepted.size() == 1; }));
  EXPECT_EQ(hooked.Messages, std::vector<std::string>{"log full"});
}

// A watched client connected to a plain peer that never reads.
struct TStalledPeer {
  // Members are destroyed in reverse order, so the client goes first, while the trace its handlers
  // write to and the loop still exist.
  TPlainMainLoop Loop;
  TRawSocket Listener = TRawSocket::Listen();
  TRawSocket Peer;
  TTrace Trace;
  TTCPSocket Client;

  TStalledPeer() {
    Trace.Watch(Client, "c");
    Client.Connect("127.0.0.1", Listener.Port());
    if (!WaitFor(Loop, [&] {
          // Accepting is tried again on each turn until it succeeds; the Valid test in front keeps
          // a later turn from replacing the accepted peer.
          return Trace.Has("c OnAfterConnect") && (Peer.Valid() || (Peer = Listener.TryAccept()).Valid());
        }))
      throw std::runtime_error("no connection");
  }
};

TEST(TCPSocket, WritesThatMakeNoProgressCloseTheConnection) {
  TStalledPeer f;
  TPlainMainLoop& loop = f.Loop;
  TTrace& trace = f.Trace;
  TTCPSocket& client = f.Client;
  // The kernel buffers fill and the writes stall.
  const TBytes big(32 * 1024 * 1024, 0x42);
  // The full size is returned though the peer reads nothing: Send reports what it took over for
  // sending, not what was delivered.
  EXPECT_EQ(client.Send(big), int(big.size()));
  ASSERT_TRUE(WaitFor(loop, [&] { return !trace.Only("c OnExcept").empty(); }));
  // 32 * 1024 * 1024 is 33554432. The number after "sending" depends on how much the kernel
  // buffers took, so only the start of the line is matched.
  const std::vector<std::string> logs =
      trace.Only("c log Exception send: Error sending data: send 33554432 bytes, sending ");
  EXPECT_EQ(logs.size(), 1u);
  EXPECT_EQ(trace.Only("c OnExcept Error sending data: send 33554432 bytes, sending ").size(), 1u);
  EXPECT_FALSE(client.Connected());
  RunFor(loop, 50ms);
  // A connection ended by a send error reports OnExcept in place of OnClose, so a handler that
  // cleans up must listen to both.
  EXPECT_FALSE(trace.Has("c OnClose"));
}

TEST(TCPSocket, OutputPastTheCapClosesTheConnection) {
  TStalledPeer f;
  TTrace& trace = f.Trace;
  TTCPSocket& client = f.Client;
  // The peer takes a trickle, far slower than the sends come yet often enough
  // that the writes never stall for kSendTimeoutMs: only the cap can end them.
  std::atomic<bool> stop = false;
  std::thread reader([&] {
    // At most 128 KiB every 20 ms, about 6 MiB a second. The receive does not block, so the thread
    // sees the stop flag soon.
    std::vector<uint8_t> buffer(128 * 1024);
    while (!stop) {
      ::recv(f.Peer.Fd(), buffer.data(), buffer.size(), MSG_DONTWAIT);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  // Runs on every way out of the test, before the thread object is destroyed; destroying a thread
  // that was not joined would end the process.
  const TDefer join([&] {
    stop = true;
    reader.join();
  });
  // The output piles up until a send would pass the cap.
  const TBytes half(kMaxPendingOutput / 2 + 1, 1);
  int accepted = 0;
  while (accepted < 10 && client.Send(half) == int(half.size())) ++accepted;
  EXPECT_GE(accepted, 1);
  EXPECT_LT(accepted, 10);
  // Zero bytes being sent: the refused block is turned away whole, not cut to the room left.
  const std::string error =
      "Error sending data: send " + std::to_string(half.size()) + " bytes, sending 0 bytes";
  // The loop is not turned after the sends, so both reports must come from within Send.
  EXPECT_TRUE(trace.Has("c log Exception send: " + error));
  EXPECT_TRUE(trace.Has("c OnExcept " + error));
  EXPECT_FALSE(client.Connected());
}

}  // namespace
