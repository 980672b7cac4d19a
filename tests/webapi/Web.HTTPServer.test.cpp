#include "Web.HTTPServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "HTTPServerTestSupport.h"
#include "Lib.ExceptionHook.h"
#include "Lib.Log.h"
#include "Loopback.h"
#include "TempFolder.h"
#include "WebApi.Types.h"

namespace {

// Answers /ok with a JSON body; everything else is left to the server.
bool OkHandler(Http::TRequest& request, Http::TResponse& response) {
  if (request.ResourceName != "/ok") return false;
  response.SetResultOK();
  response.AddContentJson(SuccessJSON());
  return true;
}

std::string ReadLog(const std::string& folder) {
  std::ifstream file(folder + "/api.log");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

TEST(HTTPServer, AnswersByTheKeepAliveTable) {
  const std::string okKept =
      "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nKeep-Alive: timeout=10\r\n"
      "Content-Type: application/json; charset=utf-8\r\nContent-Length: 17\r\n\r\n{\"success\": true}";
  const std::string notFound = std::string("HTTP/1.1 404 Not Found\r\nConnection: close\r\n") +
                               "Content-Type: text/html; charset=utf-8\r\nContent-Length: " +
                               std::to_string(std::string(kNotFoundPage).size()) + "\r\n\r\n" + kNotFoundPage;
  struct TCase {
    const char* Name;
    std::string Request;
    std::string Response;
    bool Kept;
  };
  const TCase cases[] = {
      {"kept", "GET /ok HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n", okKept, true},
      {"any case", "GET /ok HTTP/1.1\r\nHost: h\r\nConnection: Keep-Alive\r\nKeep-Alive: timeout=60\r\n\r\n",
       okKept, true},
      {"no Connection header", "GET /ok HTTP/1.1\r\nHost: h\r\n\r\n",
       "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: application/json; charset=utf-8\r\n"
       "Content-Length: 17\r\n\r\n{\"success\": true}",
       false},
      {"HTTP/1.0", "GET /ok HTTP/1.0\r\n\r\n",
       "HTTP/1.1 505 HTTP Version Not Supported\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", false},
      {"HTTP/1.0 asking to be kept", "GET /ok HTTP/1.0\r\nConnection: keep-alive\r\n\r\n",
       "HTTP/1.1 505 HTTP Version Not Supported\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", false},
      {"PUT nobody takes", "PUT /none HTTP/1.1\r\nHost: h\r\nContent-Length: 0\r\n\r\n",
       "HTTP/1.1 405 Method Not Allowed\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", false},
      {"GET nobody takes", "GET /none HTTP/1.1\r\nHost: h\r\n\r\n", notFound, false},
      {"negative length",
       "POST /ok HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nContent-Length: -5\r\n\r\nabc",
       "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", false},
      {"length past 32 bits",
       "POST /ok HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nContent-Length: 4294967299\r\n\r\nGET /ok "
       "HTTP/1.1\r\n\r\n",
       "HTTP/1.1 413 Payload Too Large\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", false},
      {"two lengths",
       "POST /ok HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nContent-Length: 0\r\nContent-Length: "
       "28\r\n\r\n"
       "GET /ok HTTP/1.1\r\nHost: h\r\n\r\n",
       "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", false},
      {"length after a tab",
       "POST /ok HTTP/1.1\r\nHost: h\r\nContent-Length:\t28\r\n\r\nGET /ok HTTP/1.1\r\nHost: h\r\n\r\n",
       "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: application/json; charset=utf-8\r\n"
       "Content-Length: 17\r\n\r\n{\"success\": true}",
       false},
      {"body over the cap",
       "POST /ok HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nContent-Length: " +
           std::to_string(kMaxContentLength + 1) + "\r\n\r\nabc",
       "HTTP/1.1 413 Payload Too Large\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", false},
  };
  THTTPServerFixture fixture;
  fixture.Server.FOnApiRequest = OkHandler;
  for (const TCase& c : cases) {
    TRawSocket client = fixture.Connect();
    EXPECT_EQ(fixture.Exchange(client, c.Request), c.Response) << c.Name;
    if (c.Kept)
      EXPECT_EQ(fixture.Exchange(client, "GET /ok HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"),
                okKept)
          << c.Name;
    else
      EXPECT_TRUE(fixture.WaitClosed(client)) << c.Name;
  }
}

TEST(HTTPServer, AnswersPipelinedRequestsInOrder) {
  THTTPServerFixture fixture;
  std::vector<std::string> seen;
  fixture.Server.FOnApiRequest = [&](Http::TRequest& request, Http::TResponse& response) {
    seen.push_back(request.ResourceName + ":" + Text(request.Content));
    response.SetResultOK();
    response.AddContentText(request.ResourceName);
    return true;
  };
  TRawSocket client = fixture.Connect();
  const std::string post =
      "POST /a HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nContent-Length: 2\r\n\r\nxy";
  client.SendAll(
      BytesOf(post + "POST /b HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nContent-Length: 1\r\n\r\nz"));
  EXPECT_NE(fixture.NextResponse(client).find("\r\n\r\n/a"), std::string::npos);
  EXPECT_NE(fixture.NextResponse(client).find("\r\n\r\n/b"), std::string::npos);
  EXPECT_EQ(seen, (std::vector<std::string>{"/a:xy", "/b:z"}));
}

// A request answered without a handler (an unsupported version) ends the
// connection, kept or not: the requests pipelined behind it go unanswered.
TEST(HTTPServer, ClosesAfterAnAnswerWithoutAHandler) {
  THTTPServerFixture fixture;
  fixture.Server.FOnApiRequest = OkHandler;
  const std::string kept = "GET /ok HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n";
  for (const std::string first :
       {"GET /ok HTTP/1.0\r\nConnection: keep-alive\r\n\r\n",
        "GET /ok HTTP/2.0\r\nConnection: keep-alive\r\n\r\n", "GET /ok HTTP/1.0\r\n\r\n"}) {
    TRawSocket client = fixture.Connect();
    client.SendAll(BytesOf(first + kept));
    EXPECT_EQ(fixture.NextResponse(client),
              "HTTP/1.1 505 HTTP Version Not Supported\r\nConnection: close\r\nContent-Length: 0\r\n\r\n")
        << first;
    EXPECT_TRUE(fixture.WaitClosed(client)) << first;
    EXPECT_TRUE(client.Received.empty()) << first;
  }
  fixture.Drain();
}

TEST(HTTPServer, HoldsRepliesOnKeptConnections) {
  THTTPServerFixture fixture;
  Http::TResponse* held = nullptr;
  bool heldGone = false;
  fixture.Server.FOnApiRequest = [&](Http::TRequest&, Http::TResponse& response) {
    held = &response;
    response.FOnDestroy = [&](Http::TContent&) { heldGone = true; };
    response.FSuspended = true;
    return true;
  };
  TRawSocket kept = fixture.Connect();
  kept.SendAll(
      BytesOf("GET /later HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nKeep-Alive: timeout=3\r\n\r\n"));
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return held != nullptr; }));
  RunFor(fixture.Loop, 50ms);
  kept.Poll();
  EXPECT_TRUE(kept.Received.empty());
  held->SetResultOK();
  held->AddContentJson("{}");
  held->FSuspended = false;
  held->Send();
  EXPECT_EQ(fixture.NextResponse(kept),
            "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nKeep-Alive: timeout=10\r\n"
            "Content-Type: application/json; charset=utf-8\r\nContent-Length: 2\r\n\r\n{}");

  // Without keep-alive the connection stays until its held reply went out, then closes.
  held = nullptr;
  TRawSocket closed = fixture.Connect();
  closed.SendAll(BytesOf("GET /later HTTP/1.1\r\nHost: h\r\n\r\n"));
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return held != nullptr; }));
  RunFor(fixture.Loop, 50ms);
  EXPECT_TRUE(closed.Poll());
  EXPECT_TRUE(closed.Received.empty());
  held->SetResultOK();
  held->AddContentJson("{}");
  held->FSuspended = false;
  held->Send();
  EXPECT_TRUE(fixture.WaitClosed(closed));
  EXPECT_EQ(Text(closed.Received),
            "HTTP/1.1 200 OK\r\nConnection: close\r\n"
            "Content-Type: application/json; charset=utf-8\r\nContent-Length: 2\r\n\r\n{}");
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return heldGone; }));
  kept.Close();
  fixture.Drain();
}

// A request that arrives while the reply before it is held waits for that reply:
// the connection has one response, which the handler still holds.
TEST(HTTPServer, HeldReplyKeepsTheNextRequestWaiting) {
  THTTPServerFixture fixture;
  Http::TResponse* held = nullptr;
  std::vector<std::string> seen;
  fixture.Server.FOnApiRequest = [&](Http::TRequest& request, Http::TResponse& response) {
    seen.push_back(request.Resource);
    if (request.Resource == "/first") {
      held = &response;
      response.FSuspended = true;
      return true;
    }
    response.SetResultOK();
    response.AddContentText(request.Resource);
    return true;
  };
  TRawSocket client = fixture.Connect();
  client.SendAll(BytesOf("GET /first HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"));
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return held != nullptr; }));
  client.SendAll(BytesOf("GET /second HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"));
  RunFor(fixture.Loop, 50ms);
  EXPECT_EQ(seen, std::vector<std::string>{"/first"});
  held->SetResultOK();
  held->AddContentJson("{\"held\":1}");
  held->FSuspended = false;
  held->Send();
  EXPECT_NE(fixture.NextResponse(client).find("\r\n\r\n{\"held\":1}"), std::string::npos);
  EXPECT_NE(fixture.NextResponse(client).find("\r\n\r\n/second"), std::string::npos);
  EXPECT_EQ(seen, (std::vector<std::string>{"/first", "/second"}));
  client.Close();
  fixture.Drain();
}

// A reply sent on the main thread and a close right after it, in the same turn:
// the reply still goes out before the connection closes.
TEST(HTTPServer, ClosesAfterTheReplySentBefore) {
  TManualTick tick(1000);
  TTimers timers(tick.Function());
  THTTPServerFixture fixture(timers);
  Http::TResponse* held = nullptr;
  fixture.Server.FOnApiRequest = [&](Http::TRequest&, Http::TResponse& response) {
    held = &response;
    response.FSuspended = true;
    return true;
  };
  TRawSocket client = fixture.Connect();
  client.SendAll(BytesOf("GET /later HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"));
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return held != nullptr; }));
  held->SetResultOK();
  held->AddContentJson("{}");
  held->FSuspended = false;
  held->Send();
  tick.Now += 10001;
  timers.CheckTimers();
  EXPECT_TRUE(fixture.WaitClosed(client));
  EXPECT_EQ(Text(client.Received),
            "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nKeep-Alive: timeout=10\r\n"
            "Content-Type: application/json; charset=utf-8\r\nContent-Length: 2\r\n\r\n{}");
  fixture.Drain();
}

// The keep-alive time-out counts from the reply: a reply held longer than it
// keeps the connection open, and the time-out starts once the reply went.
TEST(HTTPServer, KeepAliveWaitsForTheHeldReply) {
  TManualTick tick(1000);
  TTimers timers(tick.Function());
  THTTPServerFixture fixture(timers);
  Http::TResponse* held = nullptr;
  fixture.Server.FOnApiRequest = [&](Http::TRequest&, Http::TResponse& response) {
    held = &response;
    response.FSuspended = true;
    return true;
  };
  TRawSocket client = fixture.Connect();
  client.SendAll(BytesOf("GET /later HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"));
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return held != nullptr; }));
  tick.Now += 60000;
  timers.CheckTimers();
  RunFor(fixture.Loop, 50ms);
  ASSERT_TRUE(client.Poll());  // else the held response is gone with its connection
  held->SetResultOK();
  held->AddContentJson("{}");
  held->FSuspended = false;
  held->Send();
  EXPECT_NE(fixture.NextResponse(client).find("\r\n\r\n{}"), std::string::npos);
  tick.Now += 9999;
  timers.CheckTimers();
  RunFor(fixture.Loop, 50ms);
  EXPECT_TRUE(client.Poll());
  tick.Now += 2;
  timers.CheckTimers();
  EXPECT_TRUE(fixture.WaitClosed(client));
  fixture.Drain();
}

TEST(HTTPServer, HandlerFailureLeavesTheConnectionOpen) {
  THTTPServerFixture fixture;
  SetExceptionHook([](std::exception_ptr) {});
  int calls = 0;
  fixture.Server.FOnApiRequest = [&](Http::TRequest& request, Http::TResponse& response) {
    if (++calls == 1) throw Exception("handler failed");
    return OkHandler(request, response);
  };
  TRawSocket client = fixture.Connect();
  client.SendAll(BytesOf("GET /ok HTTP/1.1\r\nHost: h\r\n\r\n"));
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return calls == 1; }));
  RunFor(fixture.Loop, 50ms);
  EXPECT_TRUE(client.Poll());
  EXPECT_TRUE(client.Received.empty());
  EXPECT_NE(fixture.Exchange(client, "GET /ok HTTP/1.1\r\nHost: h\r\n\r\n").find("200 OK"),
            std::string::npos);
  SetExceptionHook(nullptr);
}

TEST(HTTPServer, StopLeavesOpenConnectionsWorking) {
  THTTPServerFixture fixture;
  fixture.Server.FOnApiRequest = OkHandler;
  TRawSocket client = fixture.Connect();
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return fixture.Server.ConnectionCount() == 1; }));
  const uint16_t port = fixture.Server.Port();
  {
    // However late the I/O threads are, the port is closed once Stop returns.
    THeldIOThreads held(200ms);
    fixture.Server.Stop();
    EXPECT_EQ(fixture.Server.Port(), 0);
    EXPECT_THROW(TRawSocket::ConnectTo(port), std::runtime_error);
  }
  EXPECT_NE(fixture.Exchange(client, "GET /ok HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n")
                .find("200 OK"),
            std::string::npos);
}

TEST(HTTPServer, TimesOutByTheTick) {
  // The counter wraps during the test: deadlines are compared across the wrap.
  struct TCase {
    const char* Name;
    std::string Request;  // empty: nothing is sent after connecting
    uint32_t Stays;       // the connection is still open this many ms on
    const char* Log;
  };
  const TCase cases[] = {
      {"read time-out before the first bytes", "", 29999, " read-timeout"},
      {"client's shorter keep-alive",
       "GET /ok HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nKeep-Alive: timeout=3\r\n\r\n", 2999,
       " keepalive-timeout"},
      {"longest keep-alive",
       "GET /ok HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nKeep-Alive: timeout=60\r\n\r\n", 9999,
       " keepalive-timeout"},
  };
  for (const TCase& c : cases) {
    TTempFolder logs;
    SetLogFolder(logs.Path());
    TManualTick tick(UINT32_MAX - 1000);
    {
      TTimers timers(tick.Function());
      THTTPServerFixture fixture(timers);
      fixture.Server.FOnApiRequest = OkHandler;
      TRawSocket client = fixture.Connect();
      ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return fixture.Server.ConnectionCount() == 1; })) << c.Name;
      if (!c.Request.empty()) fixture.Exchange(client, c.Request);
      tick.Now += c.Stays;
      timers.CheckTimers();
      RunFor(fixture.Loop, 50ms);
      EXPECT_TRUE(client.Poll()) << c.Name;
      tick.Now += 2;
      timers.CheckTimers();
      EXPECT_TRUE(fixture.WaitClosed(client)) << c.Name;
      fixture.Drain();
    }
    SetLogFolder("");
    const std::string log = ReadLog(logs.Path());
    EXPECT_NE(log.find(c.Log), std::string::npos) << c.Name << "\n" << log;
  }
}

// A peer that is refused again and again costs the API log a line a minute,
// not a line each time.
TEST(HTTPServer, SumsUpRepeatedRefusalsInTheLog) {
  TTempFolder logs;
  SetLogFolder(logs.Path());
  TManualTick tick(1000);
  {
    TTimers timers(tick.Function());
    THTTPServerFixture fixture(timers);
    fixture.Server.FOnApiRequest = OkHandler;
    for (int i = 0; i < 20; ++i) {
      TRawSocket client = fixture.Connect();
      EXPECT_TRUE(fixture.Exchange(client, "GET /ok HTTP/1.1\r\nFo@: " + std::to_string(i) + "\r\n\r\n")
                      .starts_with("HTTP/1.1 400 Bad Request\r\n"));
      EXPECT_TRUE(fixture.WaitClosed(client));
    }
    tick.Now += 60000;
    // The next connection finds the minute over.
    TRawSocket client = fixture.Connect();
    EXPECT_TRUE(
        fixture.Exchange(client, "GET /ok HTTP/1.1\r\nHost: h\r\n\r\n").starts_with("HTTP/1.1 200 OK"));
    fixture.Drain();
  }
  SetLogFolder("");
  const std::string log = ReadLog(logs.Path());
  const auto count = [&log](const std::string& text) {
    size_t n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("Refused 400 Bad Request from 127.0.0.1: GET /ok HTTP/1.1"), 1u) << log;
  EXPECT_EQ(count("19 more like this from 127.0.0.1 from 60.000 s to 60.000 s before this line"), 1u) << log;
  EXPECT_EQ(count("400 Bad Request"), 1u) << log;
  EXPECT_LT(log.find("19 more like this"), log.find("] GET /ok HTTP/1.1")) << log;
  // A refused connection writes nothing of its own: only the connection served
  // writes its start and its end.
  for (const char* line : {" open\r\n", "] Clients: ", "] Remote Host: ", " close\r\n", " destroy\r\n"})
    EXPECT_EQ(count(line), 1u) << line << "\n" << log;
  EXPECT_LT(log.find(" open\r\n"), log.find("] GET /ok HTTP/1.1")) << log;
}

TEST(HTTPServer, TimerThreadClosesIdleConnections) {
  THTTPServerFixture fixture;
  fixture.Server.FReadTimeout = 100;
  TRawSocket client = fixture.Connect();
  EXPECT_TRUE(fixture.WaitClosed(client, 5s));
  fixture.Drain();
}

TEST(HTTPServer, ServesAThousandKeptConnections) {
  constexpr int kClients = 1000;
  THTTPServerFixture fixture;
  fixture.Server.FOnApiRequest = OkHandler;
  fixture.Server.FMaxConnectionsPerAddress = kClients;
  std::atomic<int> answered = 0;
  std::atomic<bool> failed = false;
  std::thread clients([&] {
    try {
      std::vector<TRawSocket> sockets;
      for (int i = 0; i < kClients; ++i) sockets.push_back(TRawSocket::ConnectTo(fixture.Server.Port()));
      for (int round = 0; round < 2; ++round) {
        for (TRawSocket& s : sockets)
          s.SendAll(BytesOf("GET /ok HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"));
        const auto until = std::chrono::steady_clock::now() + 30s;
        for (TRawSocket& s : sockets) {
          while (ResponseLength(Text(s.Received)) == 0 && std::chrono::steady_clock::now() < until) {
            if (!s.Poll()) break;
            std::this_thread::sleep_for(1ms);
          }
          if (Text(s.Received).find("200 OK") == std::string::npos) failed = true;
          s.Received.clear();
          ++answered;
        }
      }
    } catch (...) {
      failed = true;
    }
  });
  const bool done = WaitFor(
      fixture.Loop, [&] { return answered == 2 * kClients || failed; }, 60s);
  clients.join();
  EXPECT_TRUE(done);
  EXPECT_FALSE(failed);
  fixture.Drain();
}

TEST(HTTPServer, ClosesAPeerThatTakesNoneOfItsRepliesAndDropsThem) {
  TManualTick tick(1000);
  TTimers timers(tick.Function());
  THTTPServerFixture fixture(timers);
  // More than the two ends' socket buffers hold.
  const std::string big(24 * 1024 * 1024, 'x');
  bool handled = false;
  fixture.Server.FOnApiRequest = [&](Http::TRequest&, Http::TResponse& response) {
    handled = true;
    response.SetResultOK();
    response.AddContentText(big);
    return true;
  };
  TRawSocket client = fixture.Connect();
  client.SendAll(BytesOf("GET /big HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"));
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return handled; }));
  RunFor(fixture.Loop, 300ms);
  // The keep-alive time-out alone would wait for the output; the peer reads nothing.
  tick.Now += fixture.Server.FWriteTimeout + 1;
  timers.CheckTimers();
  EXPECT_TRUE(WaitFor(fixture.Loop, [&] { return fixture.Server.ConnectionCount() == 0; }));
  fixture.Drain();
}

// Past the server's number of connections, in all or from one address, the
// connection that has waited longest for a whole request (idle after its reply,
// or its head unfinished) gives way to the newcomer; when every connection is
// busy, the newcomer is closed at once.
TEST(HTTPServer, MakesRoomForANewcomerPastItsNumbers) {
  THTTPServerFixture fixture;
  fixture.Server.FMaxConnections = 3;
  fixture.Server.FMaxConnectionsPerAddress = 2;
  fixture.Server.Start(0, "127.0.0.1");
  std::vector<Http::TResponse*> held;
  fixture.Server.FOnApiRequest = [&](Http::TRequest& request, Http::TResponse& response) {
    if (request.ResourceName != "/hold") return OkHandler(request, response);
    response.FSuspended = true;
    held.push_back(&response);
    return true;
  };
  const auto from = [&](int host) {
    return ConnectToAddress("127.0.0.1", fixture.Server.Port(), 0, Loopback(28, host));
  };
  const std::string ok = "GET /ok HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n";
  const auto hold = [&](TRawSocket& client) {
    const size_t before = held.size();
    client.SendAll(BytesOf("GET /hold HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"));
    return WaitFor(fixture.Loop, [&] { return held.size() == before + 1; });
  };
  // From one address: one idle after its reply, one busy; a third takes the idle one's place.
  TRawSocket idle = from(140);
  EXPECT_TRUE(fixture.Exchange(idle, ok).starts_with("HTTP/1.1 200 OK"));
  TRawSocket busy = from(140);
  ASSERT_TRUE(hold(busy));
  TRawSocket third = from(140);
  EXPECT_TRUE(fixture.WaitClosed(idle));
  EXPECT_TRUE(fixture.Exchange(third, ok).starts_with("HTTP/1.1 200 OK"));
  // In all: the idle one, then the one whose head is unfinished, give way.
  TRawSocket partial = from(141);
  partial.SendAll(BytesOf("GET /ok HTT"));
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return fixture.Server.BufferedBytes() == 11; }));
  TRawSocket fourth = from(142);
  EXPECT_TRUE(fixture.WaitClosed(third));
  EXPECT_TRUE(fixture.Exchange(fourth, ok).starts_with("HTTP/1.1 200 OK"));
  ASSERT_TRUE(hold(fourth));
  TRawSocket fifth = from(143);
  EXPECT_TRUE(fixture.WaitClosed(partial));
  ASSERT_TRUE(hold(fifth));
  // All busy: the newcomer is closed, the others go on.
  TRawSocket sixth = from(144);
  EXPECT_TRUE(fixture.WaitClosed(sixth));
  for (Http::TResponse* response : held) {
    response->SetResultOK();
    response->FSuspended = false;
    response->Send();
  }
  for (TRawSocket* client : {&busy, &fourth, &fifth})
    EXPECT_TRUE(fixture.NextResponse(*client).starts_with("HTTP/1.1 200 OK"));
  busy.Close();
  fourth.Close();
  fifth.Close();
  fixture.Drain();
}

// One peer address holds a thousand connections trickling their heads and a
// thousand idle ones, and opens more between the probes: a client from another
// address is answered every time, at once rather than at a time-out, whether
// the cap of one address or the making of room under the server's cap lets it
// in. Without them the server, full, closed the newcomer at once.
TEST(HTTPServer, AnswersANewcomerWhileOnePeerHoldsThousandsOfConnections) {
  AllowDescriptors(8192);
  for (const size_t perAddress : {kDefaultMaxConnectionsPerAddress, size_t(100000)}) {
    THTTPServerFixture fixture;
    fixture.Server.FMaxConnectionsPerAddress = perAddress;
    fixture.Server.FOnApiRequest = OkHandler;
    // The peer's connections stay for the whole test, however slow the machine:
    // only making room lets the newcomer in.
    fixture.Server.FHeadTimeout = 600000;
    fixture.Server.FReadTimeout = 600000;
    const std::string hostile = Loopback(28, 150), fresh = Loopback(28, 151);
    std::vector<TRawSocket> trickling, idle;
    const auto open = [&](std::vector<TRawSocket>& into, const std::string& first) {
      into.push_back(ConnectToAddress("127.0.0.1", fixture.Server.Port(), 0, hostile));
      try {
        if (!first.empty()) into.back().SendAll(BytesOf(first));
      } catch (const std::runtime_error&) {
        // Closed by the server already.
      }
      fixture.Loop.ProcessMessages();
    };
    for (int i = 0; i < 1000; ++i) {
      open(trickling, "G");
      open(idle, "");
    }
    const size_t held = std::min(perAddress, kDefaultMaxConnections);
    ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return fixture.Server.ConnectionCount() == held; }))
        << perAddress;
    int answered = 0;
    std::chrono::steady_clock::duration slowest{};
    for (int probe = 0; probe < 20; ++probe) {
      // The trickling peers send one more byte; a few more connections come.
      for (TRawSocket& socket : trickling) {
        if (!socket.Valid()) continue;
        try {
          socket.SendAll(BytesOf("E"));
        } catch (const std::runtime_error&) {
          socket.Close();
        }
      }
      for (int i = 0; i < 25; ++i) {
        open(trickling, "G");
        open(idle, "");
      }
      ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return fixture.Server.ConnectionCount() == held; })) << probe;
      const auto start = std::chrono::steady_clock::now();
      TRawSocket client = ConnectToAddress("127.0.0.1", fixture.Server.Port(), 0, fresh);
      client.SendAll(BytesOf("GET /ok HTTP/1.1\r\nHost: h\r\n\r\n"));
      size_t length = 0;
      WaitFor(
          fixture.Loop,
          [&] {
            client.Poll();
            return (length = ResponseLength(Text(client.Received))) > 0;
          },
          5s);
      slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
      if (length > 0 && Text(client.Received).starts_with("HTTP/1.1 200 OK")) ++answered;
    }
    EXPECT_EQ(answered, 20) << perAddress;
    // The time is a figure of the machine, not a verdict: on a quiet one it stays within 100 ms.
    std::printf("per-address cap %zu: slowest answer %.1f ms\n", perAddress,
                std::chrono::duration<double, std::milli>(slowest).count());
    EXPECT_LE(fixture.Server.ConnectionCount(), kDefaultMaxConnections + 1) << perAddress;
    trickling.clear();
    idle.clear();
    fixture.Drain();
  }
}

TEST(HTTPServer, RefusesTheBodyThatPassesTheBufferBudget) {
  THTTPServerFixture fixture;
  fixture.Server.FBufferedBudget = 1024 * 1024;
  fixture.Server.Start(0, "127.0.0.1");
  fixture.Server.FOnApiRequest = OkHandler;
  const std::string head = "POST /ok HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n";
  const std::string chunk = "60000\r\n" + std::string(0x60000, 'x') + "\r\n";  // 384 KiB
  std::vector<TRawSocket> senders;
  for (int i = 0; i < 2; ++i) {
    senders.push_back(fixture.Connect());
    senders.back().SendAll(BytesOf(head + chunk));
  }
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return fixture.Server.BufferedBytes() > 0x60000 * 2; }));
  TRawSocket third = fixture.Connect();
  third.SendAll(BytesOf(head + chunk));
  EXPECT_EQ(fixture.NextResponse(third),
            "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
  EXPECT_TRUE(fixture.WaitClosed(third));
  // The others go on; a short request still gets through.
  TRawSocket other = fixture.Connect();
  EXPECT_TRUE(fixture.Exchange(other, "GET /ok HTTP/1.1\r\nHost: h\r\n\r\n").starts_with("HTTP/1.1 200 OK"));
  senders[0].SendAll(BytesOf("0\r\n\r\n"));
  EXPECT_TRUE(fixture.NextResponse(senders[0]).starts_with("HTTP/1.1 200 OK"));
  senders.clear();
  fixture.Drain();
  EXPECT_EQ(fixture.Server.BufferedBytes(), 0);
}

// A request that trickles is closed by its bounds however its bytes are spaced:
// its head 10 s after its first byte, its body once a window of 10 s brings
// less than its least rate, a burst at its start buying no more than a window.
TEST(HTTPServer, ClosesARequestThatTricklesPastItsBounds) {
  struct TCase {
    const char* Name;
    std::string First;  // sent at the start
    uint32_t Step;      // the ticks between one more byte each
    int ClosedAt;       // the step after which it is closed
  };
  const TCase cases[] = {
      {"head", "GET /ok HTTP/1.1\r\nHost: h\r\nX-Pad: ", 3000, 4},
      {"body", "POST /ok HTTP/1.1\r\nHost: h\r\nContent-Length: 100000\r\n\r\nx", 9000, 2},
      {"body after a burst",
       "POST /ok HTTP/1.1\r\nHost: h\r\nContent-Length: 4000000\r\n\r\n" + std::string(1 << 20, 'x'), 9000,
       2},
  };
  for (const TCase& c : cases) {
    TManualTick tick(1000);
    TTimers timers(tick.Function());
    THTTPServerFixture fixture(timers);
    fixture.Server.FOnApiRequest = OkHandler;
    TRawSocket client = fixture.Connect();
    const size_t head = c.First.find("\r\n\r\n");
    const int64_t first = int64_t(head == std::string::npos ? c.First.size() : c.First.size() - head - 4);
    client.SendAll(BytesOf(c.First));
    ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return fixture.Server.BufferedBytes() == first; })) << c.Name;
    int closedAt = 0;
    for (int step = 1; step <= 8 && closedAt == 0; ++step) {
      tick.Now += c.Step;
      timers.CheckTimers();
      if (WaitFor(
              fixture.Loop, [&] { return fixture.Server.ConnectionCount() == 0; }, 200ms)) {
        closedAt = step;
        break;
      }
      const int64_t before = fixture.Server.BufferedBytes();
      client.SendAll(BytesOf("a"));
      ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return fixture.Server.BufferedBytes() > before; })) << c.Name;
    }
    EXPECT_EQ(closedAt, c.ClosedAt) << c.Name;
    fixture.Drain();
  }
}

namespace {

// Answers every request with an endless reply in parts of 64 KiB, each written
// once the connection is ready for it.
struct TEndlessReply {
  explicit TEndlessReply(THTTPCore& server) {
    server.FOnApiRequest = [this](Http::TRequest&, Http::TResponse& response) {
      response.SetResultOK();
      response.FSuspended = true;
      response.FOnDestroy = [this](Http::TContent&) { Gone = true; };
      Streamed = &response;
      WriteNext();
      return true;
    };
  }
  void WriteNext() {
    ++Written;
    Streamed->SendPart(std::string(64 * 1024, 'x'), [this] { WriteNext(); });
  }
  Http::TResponse* Streamed = nullptr;
  int Written = 0;
  bool Gone = false;  // the connection let the reply go
};

}  // namespace

// A reply in parts whose peer takes some of it, but less than the least rate
// over the window, is closed, however long the write time-out.
TEST(HTTPServer, ClosesAReplyInPartsItsPeerTakesTooSlowly) {
  TManualTick tick(1000);
  TTimers timers(tick.Function());
  THTTPServerFixture fixture(timers);
  const std::string address = Loopback(28, 96);
  fixture.Server.Start(0, address);
  fixture.Server.FWriteTimeout = 3600 * 1000;
  fixture.Server.FLeastStreamRate = 64 * 1024 * 1024;
  fixture.Server.FStreamRateWindow = 30000;
  TEndlessReply reply(fixture.Server);
  TRawSocket client = ConnectToAddress(address, fixture.Server.Port(), 8192);
  client.SendAll(BytesOf("GET /endless HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"));
  // Once the connection holds its bound, the writer waits for the peer.
  ASSERT_TRUE(WaitFor(fixture.Loop,
                      [&] { return fixture.Server.QueuedOutputBytes() >= int64_t(kStreamAheadBytes); }));
  int closedAt = 0;
  for (int step = 1; step <= 6 && closedAt == 0; ++step) {
    // The peer takes a little, far below the least rate.
    uint8_t some[4096];
    (void)::recv(client.Fd(), some, sizeof some, MSG_DONTWAIT);
    tick.Now += 10000;
    timers.CheckTimers();
    if (WaitFor(
            fixture.Loop, [&] { return fixture.Server.ConnectionCount() == 0; }, 200ms))
      closedAt = step;
  }
  // Past the first window, a grace.
  EXPECT_EQ(closedAt, 3);
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return reply.Gone; }));
  fixture.Drain();
}

namespace {

// The process's resident memory in bytes, from /proc.
int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * int64_t(sysconf(_SC_PAGESIZE));
}

}  // namespace

// Many hostile peers at once: the server keeps its bounds and answers a newcomer
// throughout. How soon it answers depends on the machine's load, so the probes
// wait for their answer, bounded only against a hang (how fast is the
// benchmarks' question). The memory bound is relative to the idle figure and
// generous, for a sanitizer build (whose quarantine keeps freed memory) on a
// busy machine; the peers send far more than it.
TEST(HTTPServer, StaysWithinItsBoundsUnderManyHostilePeers) {
  THTTPServerFixture fixture;
  fixture.Server.FOnApiRequest = [](Http::TRequest& request, Http::TResponse& response) {
    response.SetResultOK();
    response.AddContentText(request.ResourceName == "/big" ? std::string(256 * 1024, 'x') : "ok");
    return true;
  };
  // The peers and the probes share one address.
  fixture.Server.FMaxConnectionsPerAddress = 2 * kDefaultMaxConnections;
  // On a loaded machine the run can outlast the time-outs, which would close
  // quiet peers once the cap was reached and leave fewer than it to count;
  // the time-outs have tests of their own.
  fixture.Server.FHeadTimeout = fixture.Server.FReadTimeout = fixture.Server.FWriteTimeout = 600000;
  const int64_t idle = ResidentBytes();
  // The connections the test opens, to wait until the server has taken them all.
  size_t opened = 0;
  const auto connect = [&] {
    TRawSocket socket = fixture.Connect();
    ++opened;
    return socket;
  };
  const auto answers = [&] {
    TRawSocket probe = connect();
    probe.SendAll(BytesOf("GET /ok HTTP/1.1\r\nHost: h\r\n\r\n"));
    WaitFor(
        fixture.Loop, [&] { return !probe.Poll() || ResponseLength(Text(probe.Received)) > 0; }, 120s);
    return Text(probe.Received).starts_with("HTTP/1.1 200 OK");
  };
  // 200 bodies of 2 MiB each, 400 MiB in all, against a budget of 64 MiB.
  const std::string head = "POST /ok HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n";
  const std::string chunk = "100000\r\n" + std::string(0x100000, 'x') + "\r\n";
  std::vector<TRawSocket> peers;
  for (int i = 0; i < 200; ++i) {
    peers.push_back(connect());
    try {
      peers.back().SendAll(BytesOf(head + chunk + chunk));
    } catch (const std::runtime_error&) {
      // Refused and closed by the server.
    }
    if (i % 50 == 49) {
      EXPECT_TRUE(answers()) << i;
    }
  }
  EXPECT_LE(fixture.Server.BufferedBytes(), kMaxBufferedRequestBytes + 0x100000);
  // 100 peers that read none of their replies.
  for (int i = 0; i < 100; ++i) {
    peers.push_back(connect());
    peers.back().SendAll(BytesOf("GET /big HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"));
  }
  RunFor(fixture.Loop, 500ms);
  EXPECT_TRUE(answers());
  // Connections up to the cap; the one past it takes the place of the one
  // that has waited longest for a request.
  while (fixture.Server.ConnectionCount() < kDefaultMaxConnections &&
         peers.size() < 2 * kDefaultMaxConnections) {
    peers.push_back(connect());
    if (peers.size() % 100 == 0) RunFor(fixture.Loop, 10ms);
  }
  // Once the server has taken every newcomer from its listener, placed them and
  // closed those that gave way: the probe then finds its socket accepted, not
  // closed at once behind a queue of newcomers still waiting for a place. On a
  // loaded machine a peer whose body was refused may close only after the cap
  // was counted; newcomers take the places such peers leave.
  EXPECT_TRUE(WaitFor(
      fixture.Loop,
      [&] {
        const bool taken = fixture.Server.TakenConnections() == opened;
        if (taken && peers.size() < 3 * kDefaultMaxConnections)
          for (size_t n = fixture.Server.ConnectionCount(); n < kDefaultMaxConnections; ++n)
            peers.push_back(connect());
        return taken && fixture.Server.ConnectionCount() == kDefaultMaxConnections;
      },
      120s))
      << fixture.Server.TakenConnections() << " of " << opened << " taken, "
      << fixture.Server.ConnectionCount() << " open";
  EXPECT_TRUE(answers());
  EXPECT_LT(ResidentBytes() - idle, int64_t(768) * 1024 * 1024);
  peers.clear();
  fixture.Drain();
  EXPECT_EQ(fixture.Server.BufferedBytes(), 0);
  EXPECT_TRUE(answers());
}

// A reply sent in parts goes out as its peer takes it: a peer that reads nothing
// holds the writer back, so the node keeps no more of the reply than its bound;
// read at last, the reply is whole, and the request pipelined behind it is
// answered on the same connection.
TEST(HTTPServer, SendsAReplyInPartsAsItsPeerTakesThem) {
  THTTPServerFixture fixture;
  const std::string address = Loopback(28, 90);
  fixture.Server.Start(0, address);
  constexpr size_t kPart = 64 * 1024;
  constexpr int kParts = 160;  // 10 MiB, past both ends' socket buffers
  int written = 0;
  int64_t mostHeld = 0;
  Http::TResponse* streamed = nullptr;
  std::function<void()> writeNext = [&] {
    const std::string part(kPart, char('a' + written % 26));
    if (++written == kParts) return streamed->SendLastPart(part);
    streamed->SendPart(part, [&] { writeNext(); });
  };
  fixture.Server.FOnApiRequest = [&](Http::TRequest& request, Http::TResponse& response) {
    response.SetResultOK();
    if (request.ResourceName != "/long") {
      response.AddContentText("short");
      return true;
    }
    response.FSuspended = true;
    response.AddContentText({});
    streamed = &response;
    writeNext();
    return true;
  };
  TRawSocket client = ConnectToAddress(address, fixture.Server.Port(), 8192);
  client.SendAll(
      BytesOf("GET /long HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"
              "GET /short HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"));
  const auto sample = [&] {
    mostHeld = std::max(mostHeld, fixture.Server.QueuedOutputBytes());
    return false;
  };
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return written > 0; }));
  // The writer stops once the sockets' buffers and the connection's bound are
  // full, which takes longer on a busy machine.
  int seen = -1;
  for (int i = 0; i < 40 && seen != written; ++i) {
    seen = written;
    WaitFor(fixture.Loop, sample, 300ms);
  }
  EXPECT_EQ(written, seen);
  EXPECT_LT(written, kParts);
  EXPECT_LE(mostHeld, int64_t(kStreamAheadBytes + kPart + 64));
  const auto responses = ReadResponses(fixture.Loop, client, 2);
  ASSERT_EQ(responses.size(), 2u);
  EXPECT_TRUE(responses[0].Head.starts_with("HTTP/1.1 200 OK\r\nConnection: keep-alive\r\n"))
      << responses[0].Head;
  EXPECT_NE(responses[0].Head.find("Content-Type: text/plain; charset=utf-8\r\n"), std::string::npos);
  EXPECT_EQ(responses[0].Head.find("Content-Length"), std::string::npos);
  ASSERT_TRUE(responses[0].Chunked);
  ASSERT_EQ(responses[0].Body.size(), kPart * kParts);
  for (int i = 0; i < kParts; ++i)
    ASSERT_EQ(std::min(responses[0].Body.find_first_not_of(char('a' + i % 26), kPart * size_t(i)),
                       responses[0].Body.size()),
              kPart * size_t(i + 1))
        << "part " << i;
  EXPECT_EQ(responses[1].Body, "short");
  EXPECT_EQ(fixture.Server.QueuedOutputBytes(), 0);
  // Kept for the next request.
  EXPECT_EQ(fixture.Exchange(client, "GET /short HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n")
                .substr(0, 15),
            "HTTP/1.1 200 OK");
  client.Close();
  fixture.Drain();
}

// A peer that goes away in the middle of a reply sent in parts: the connection
// ends, the writer is not called again, and what the connection held is let go.
TEST(HTTPServer, DropsAReplyInPartsWhosePeerWentAway) {
  THTTPServerFixture fixture;
  const std::string address = Loopback(28, 93);
  fixture.Server.Start(0, address);
  TEndlessReply reply(fixture.Server);
  {
    TRawSocket client = ConnectToAddress(address, fixture.Server.Port(), 8192);
    client.SendAll(BytesOf("GET /endless HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"));
    ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return reply.Written > 0; }));
    RunFor(fixture.Loop, 200ms);
  }
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return reply.Gone; }));
  const int atClose = reply.Written;
  RunFor(fixture.Loop, 100ms);
  EXPECT_EQ(reply.Written, atClose);
  EXPECT_EQ(fixture.Server.QueuedOutputBytes(), 0);
  fixture.Drain();
}
