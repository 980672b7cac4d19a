/*
 * Runs the cloud client against a line server on the loopback address and checks both directions
 * of the text protocol. A test calls the client and compares the bytes the server received, or has
 * the server send lines and looks at what the recorder was told. The traffic moves while the test
 * runs the main loop. The usual order is connect, greeting, log-in: the greeting supplies the
 * connection ID and the log-in the token that later request lines carry. The last tests build
 * their own client to cover failed connections and callbacks that tear the client down.
 */
#include "Exchange.CloudClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "CloudLineServer.h"
#include "CloudRecorder.h"
#include "Exchange.CloudUtils.h"
#include "Lib.PlainMainLoop.h"
#include "Net.Socket.h"

namespace {

constexpr char kPassword[] = "s3cret!";
constexpr char kToken[] = "T0KEN42";

class CloudClient : public testing::Test {
 protected:
  void SetUp() override {
    client.SetDelegate(&recorder);
    client.SetEndPoint("127.0.0.1", server.Port());
    client.Connect();
    // Both ends are awaited, since the server's accept and the client's connect may complete in
    // different turns of the loop.
    ASSERT_TRUE(Wait([&] { return server.Accepted == 1 && client.Connected(); }));
  }

  bool Wait(const std::function<bool()>& done) { return loop.RunUntil(done, std::chrono::seconds(10)); }
  size_t Count(const std::string& operation) const {
    size_t count = 0;
    for (const auto& call : recorder.Calls) count += call.Name == operation;
    return count;
  }
  // Sends the greeting and waits for it.
  void Greet(const std::string& id = "ABC") {
    const size_t inits = Count("OnInit");
    server.Send("c2 " + id + "\r\n");
    ASSERT_TRUE(Wait([&] { return Count("OnInit") == inits + 1; }));
  }
  void LogIn() {
    // The third field is the token and the last is the account ID, 77.
    server.Send(std::string("_StartClient x ") + kToken + " 1 77\r\n");
    ASSERT_TRUE(Wait([&] { return client.Authorized(); }));
  }
  // What the server receives next must be exactly `expected`.
  void ExpectSent(const std::string& expected) {
    // Received keeps the earlier lines, so the new one is appended to what is there now. Call this
    // right after sending, before the loop runs again, or the line would already be part of
    // Received and be expected twice.
    const std::string wanted = server.Received + expected;
    EXPECT_TRUE(Wait([&] { return server.Received.size() >= wanted.size(); }));
    EXPECT_EQ(server.Received, wanted);
  }
  // The count is the total since the test began, not the number of new calls.
  void SendAndWait(const std::string& text, const std::string& operation, size_t count) {
    server.Send(text);
    ASSERT_TRUE(Wait([&] { return Count(operation) >= count; })) << text;
  }

  // Members are destroyed in reverse order: the client goes first, while the recorder it points to
  // and the loop still exist.
  TPlainMainLoop loop;
  TLineServer server;
  TCloudRecorder recorder;
  TCloudClient client;
};

}  // namespace

TEST_F(CloudClient, RequestLinesByteForByte) {
  Greet();
  client.SendRequestLogin("me@x.org", kPassword);
  ExpectSent(std::string("CheckPW ABC me@x.org ") + kPassword + " ipa\r");
  client.SendRequestRatio();
  // Before the log-in, * stands in the token's place.
  ExpectSent("GetCrRatio ABC *\r");
  LogIn();
  EXPECT_EQ(recorder.Record<TCloudResponseLogin>(recorder.Calls.size() - 1).AccountID, 77);
  const std::string a = std::string(" ") + kToken;
  // The fee selects the send command: 0 gives SendFromTo without a fee field, 0.0001 gives
  // SendFromTo2 with the fee after the amount. Raw requests get the connection ID and token
  // inserted after their first word, and an error answer without text drops the quoted part.
  const struct {
    std::function<void()> send;
    std::string line;
  } cases[] = {
      {[&] { client.SendRequestRatio(); }, "GetCrRatio ABC" + a},
      {[&] { client.SendRequestSendTo("addr", 1.5L, 0, 3, "18332"); },
       "SendFromTo ABC" + a + " addr 1.5 3 18332"},
      {[&] { client.SendRequestSendTo("addr", 2, 0.0001L, 3, "18332"); },
       "SendFromTo2 ABC" + a + " addr 2 0.0001 3 18332"},
      {[&] { client.SendRequestOffers(0, 3); }, "GetOffersD ABC" + a + " * 3"},
      {[&] { client.SendRequestExchange("BTC", 0.12345678901L, 2); },
       "Exchange ABC" + a + " * BTC 0.123456789 2"},
      {[&] { client.SendRequestRegistration("me@x.org", kPassword, 9); },
       std::string("RegLight ABC me@x.org ") + kPassword + " 9 " + kPassword},
      {[&] {
         client.SendNotifyTransactions({{1, "QVX", 1.5L, 10, 20}, {2, "JXT", 2, 30, 40}});
       },
       "BlockchainTransactions ABC" + a + " * <1 QVX 1.5 10 20> <2 JXT 2 30 40>"},
      {[&] { client.SendRequestRaw("GetPairsSummary"); }, "GetPairsSummary ABC" + a + " "},
      {[&] { client.SendRequestRaw("GetCandles 1 3"); }, "GetCandles ABC" + a + " 1 3"},
      {[&] {
         client.SendRequestKillOffers({5, 7});
       },
       "KillOffer ABC" + a + " 5 7"},
      {[&] { client.SendRequestForging(2147483647, "TOK", "5555", 1, 2, 0.5L, 0, 0.1L); },
       "UForging ABC" + a + " 2147483647 TOK 5555 1 2 0.5 0 0.1"},
      {[&] { client.SendRequestCreateOffer(1, 4, 5, 10, 0.5L, CloudUnixToDateTime(1700000000)); },
       "CreateOffer ABC" + a + " 1 1 4 5 10 0.5 1700000000"},
      {[&] { client.SendRequestCandles(1, 0, CloudUnixToDateTime(100), 5); },
       "GetCandles ABC" + a + " 1 * 100 5"},
      {[&] { client.SendRequestSetNotifications(true); }, "SetNotifications ABC" + a + " 1"},
      {[&] { client.SendResponseForging(42, true); }, "_UForging2 ABC" + a + " 42 1"},
      {[&] { client.SendResponseAccountBalance(1.25L, 0); }, "_GetAccountBalance ABC" + a + " 1.25 0"},
      {[&] { client.SendResponseTransfer(); }, "_UTransfer ABC" + a},
      {[&] { client.SendResponseError(1111, "wrong amount"); },
       "URKError ABC" + a + " 1111 \"wrong amount\""},
      {[&] { client.SendResponseError(782, ""); }, "URKError ABC" + a + " 782"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    c.send();
    ExpectSent(c.line + "\r");
  }
  EXPECT_FALSE(client.Workload);  // the last line sent was a node answer
}

TEST_F(CloudClient, RefusedValuesSendNothing) {
  Greet();
  // Spaces separate fields and a carriage return ends a line, so a space in a password or a return
  // in an address would change the request. A > would close the transaction early, and a quote the
  // error text. The forging value is one past INT32_MAX, which RequestLinesByteForByte sends
  // successfully.
  const std::function<void()> refused[] = {
      [&] { client.SendRequestLogin("me@x.org", "pass word"); },
      [&] { client.SendRequestSendTo("addr\r", 1, 0, 1, "18332"); },
      [&] { client.SendRequestForging(int64_t(INT32_MAX) + 1, "TOK", "5555", 1, 1, 1, 0, 0); },
      [&] { client.SendRequestRaw("GetCrRatio x\rKillOffer 1"); },
      [&] {
        client.SendNotifyTransactions({{1, "Q>X", 1, 1, 1}});
      },
      [&] { client.SendResponseError(781, "say \"no\""); },
  };
  for (const auto& send : refused) EXPECT_THROW(send(), ERequireException);
  client.SendRequestRatio();
  ExpectSent("GetCrRatio ABC *\r");  // and nothing before it
}

TEST_F(CloudClient, LogCopiesNeverShowThePasswordOrTheToken) {
  Greet();
  client.SendRequestLogin("me@x.org", kPassword);
  client.SendRequestRegistration("me@x.org", kPassword, 9);
  LogIn();
  client.SendRequestRatio();
  client.SendRequestRaw("GetPairsSummary");
  // Here the server itself repeats the token inside an error text, which has to be masked like a
  // line the client sends.
  SendAndWait(std::string("URKError x y 20 <") + kToken + ">\r\n", "OnError", 1);
  ASSERT_TRUE(Wait([&] { return server.Received.find("GetPairsSummary") != std::string::npos; }));
  for (const auto& [event, text] : recorder.Events) {
    EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
    EXPECT_EQ(text.find(kToken), std::string::npos) << text;
  }
  // Finding the masked lines proves that the log was filled, as an empty one would pass the loop
  // above.
  bool loginLogged = false, tokenMasked = false;
  for (const auto& [event, text] : recorder.Events) {
    loginLogged |= text == "CheckPW ABC me@x.org ****** ipa";
    tokenMasked |= text == "_StartClient x ****** 1 77";
  }
  EXPECT_TRUE(loginLogged);
  EXPECT_TRUE(tokenMasked);
}

TEST_F(CloudClient, ReceiptsInPiecesAndTogether) {
  client.Cancel();
  server.Send("c2 A");
  // Half a line already counts as work, but the delegate gets no OnInit until the line end
  // arrives.
  ASSERT_TRUE(Wait([&] { return client.Workload; }));
  EXPECT_EQ(Count("OnInit"), 0u);
  server.Send("BC\r\n");
  ASSERT_TRUE(Wait([&] { return Count("OnInit") == 1; }));
  EXPECT_FALSE(client.Workload);
  EXPECT_EQ(client.ConnectionID(), "ABC");

  SendAndWait("_GetCrRatio x 1 2 3 4\r\n_GetCrRatio x 5 6 7 8\r\n", "OnRatio", 2);
  EXPECT_EQ(recorder.Record<TCloudResponseRatio>(1).RatioBTC, 1);
  EXPECT_EQ(recorder.Record<TCloudResponseRatio>(2).RatioTRX, 8);
  // The return alone ends the line; the line feed that follows later belongs to it and must not
  // disturb the next one.
  SendAndWait("_GetCrRatio x 9\r", "OnRatio", 3);  // its LF comes with the next receipt
  SendAndWait("\n_GetCrRatio x 10\r\n", "OnRatio", 4);
  // A bare line feed ends a line as well, and the blank lines sent after this are skipped without
  // an error.
  SendAndWait("_GetCrRatio x 11\n_GetCrRatio x 12\n", "OnRatio", 6);
  SendAndWait("\r\n   \r\n\r\n_GetCrRatio x 13\r\n", "OnRatio", 7);
  EXPECT_EQ(Count("OnError"), 0u);
  std::vector<long double> ratios;
  for (size_t i = 1; i < recorder.Calls.size(); ++i)
    ratios.push_back(recorder.Record<TCloudResponseRatio>(i).RatioBTC);
  EXPECT_EQ(ratios, (std::vector<long double>{1, 5, 9, 10, 11, 12, 13}));
}

TEST_F(CloudClient, AMalformedLineEndsInAnErrorAndTheNextLinesFollowAtOnce) {
  Greet();
  // The word abc stands where a number belongs. Its error must come before the ratio sent with it,
  // so one bad line neither stops nor reorders the rest.
  SendAndWait("_Exchange x 7 JXT abc 11\r\n_GetCrRatio x 5\r\n", "OnRatio", 1);
  EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"OnInit", "OnError", "OnRatio"}));
  EXPECT_EQ(recorder.Record<TCloudResponseError>(1).Code, "781");
  EXPECT_EQ(recorder.Record<TCloudResponseError>(1).ErrorString(), "incorrect response from server");
  // A line past the bound is dropped as it arrives and reported the same way.
  server.Send(std::string(kMaxCloudLineBytes + 10, 'x'));
  SendAndWait("\r\n_GetCrRatio x 6\r\n_UTransfer x\r\n", "OnRatio", 2);
  EXPECT_EQ(recorder.Names(),
            (std::vector<std::string>{"OnInit", "OnError", "OnRatio", "OnError", "OnRatio"}));
}

TEST_F(CloudClient, ADeeplyNestedAnswerIsAnErrorNotACrash) {
  Greet();
  // About 200 KB, well inside the line bound: the nesting, not the size, is the attack.
  const size_t depth = 100000;
  const std::string nested = std::string(depth, '[') + std::string(depth, ']');
  for (const char* member : {"result", "error"}) {
    const size_t errors = Count("OnError");
    SendAndWait(std::string("CreateNewAdres x y {\"") + member + "\": " + nested + "}\r\n", "OnError",
                errors + 1);
    EXPECT_EQ(recorder.Record<TCloudResponseError>(recorder.Calls.size() - 1).Code, "781") << member;
  }
  EXPECT_EQ(Count("OnCreateAddress"), 0u);
  // The lines after it still go on.
  SendAndWait("_GetCrRatio x 6\r\n", "OnRatio", 1);
}

TEST_F(CloudClient, ReconnectKeepsTheTokenAndTakesTheNewConnectionID) {
  Greet();
  LogIn();
  client.Connect();  // connected: nothing happens
  EXPECT_EQ(recorder.CountEvents(EVENT_CONNECTING), 1u);
  client.KeepAlive = true;
  // With KeepAlive the client reconnects by itself, here after 50 ms.
  client.SetRecoveryInterval(50);
  server.Peer->Disconnect();
  ASSERT_TRUE(Wait([&] { return server.Accepted == 2 && client.Connected(); }));
  EXPECT_EQ(recorder.CountEvents(EVENT_DISCONNECTED), 1u);
  EXPECT_EQ(recorder.CountEvents(EVENT_CONNECTING), 2u);
  // The ID belonged to the lost connection and stays empty until the next greeting; the token
  // survives and is sent with the new ID.
  EXPECT_EQ(client.ConnectionID(), "");
  Greet("DEF");
  client.SendRequestRatio();
  ExpectSent(std::string("GetCrRatio DEF ") + kToken + "\r");

  client.KeepAlive = false;
  server.Peer->Disconnect();
  ASSERT_TRUE(Wait([&] { return recorder.CountEvents(EVENT_DISCONNECTED) == 2; }));
  // Four times the recovery interval: a reconnect would have shown by now.
  loop.RunUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(server.Accepted, 2);
  EXPECT_EQ(recorder.CountEvents(EVENT_CONNECTING), 2u);
  // A dropped connection leaves the log-in in place; calling Disconnect ends it.
  EXPECT_TRUE(client.Authorized());
  client.Disconnect();
  EXPECT_FALSE(client.Authorized());
}

TEST(CloudClientEndPoint, FailuresAreReportedAsEvents) {
  TPlainMainLoop loop;
  TCloudRecorder recorder;
  TCloudClient client;
  client.SetDelegate(&recorder);
  client.SetEndPoint("", 8765);
  client.Connect();
  // An empty host fails inside Connect itself, so both events are there before the loop has run.
  ASSERT_EQ(recorder.Events.size(), 2u);
  EXPECT_EQ(recorder.Events[1].first, EVENT_EXCEPT);
  EXPECT_FALSE(client.Workload);

  // A port bound without listening refuses every connection, and no other
  // program can listen on it meanwhile, as it could on a port merely freed.
  const int bound = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(bound, 0);
  const TDefer closeBound([bound] { ::close(bound); });
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is still 0, which lets the system pick a free one, and getsockname reads back which
  // it was.
  ASSERT_EQ(::bind(bound, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::getsockname(bound, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const uint16_t closedPort = ntohs(address.sin_port);
  client.SetEndPoint("127.0.0.1", closedPort);
  client.Connect();
  EXPECT_EQ(recorder.Events.back().second, "connecting... to 127.0.0.1:" + std::to_string(closedPort));
  // Connecting goes on after the call returns, so the refusal arrives later as the second
  // EVENT_EXCEPT, after the one for the empty host.
  EXPECT_TRUE(client.Workload);
  ASSERT_TRUE(
      loop.RunUntil([&] { return recorder.CountEvents(EVENT_EXCEPT) == 2; }, std::chrono::seconds(10)));
  EXPECT_FALSE(client.Workload);
}

// A delegate that acts on the client from inside its first ratio answer.
class TReentrantRecorder : public TCloudRecorder {
 public:
  std::function<void()> OnFirstRatio;
  void OnRatio(const TCloudResponseRatio& ratio) override {
    TCloudRecorder::OnRatio(ratio);
    // std::exchange empties the member before the action runs, so it happens once, and the
    // function being executed is a temporary that does not depend on the member.
    if (OnFirstRatio) std::exchange(OnFirstRatio, nullptr)();
  }
};

TEST(CloudClientReentry, ADelegateMayDisconnectOrDestroyTheClientMidReceipt) {
  TPlainMainLoop loop;
  TLineServer server;
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy);
    TReentrantRecorder recorder;
    auto client = std::make_unique<TCloudClient>();
    client->SetDelegate(&recorder);
    client->SetEndPoint("127.0.0.1", server.Port());
    client->Connect();
    // The server is shared by both rounds, so the count is relative; it is read before the loop
    // has accepted the new connection.
    const int accepted = server.Accepted + 1;
    ASSERT_TRUE(loop.RunUntil([&] { return server.Accepted == accepted && client->Connected(); },
                              std::chrono::seconds(10)));
    bool acted = false;
    recorder.OnFirstRatio = [&] {
      acted = true;
      destroy ? client.reset() : client->Disconnect();
    };
    // The lines are sent as one piece. The action runs inside the first ratio's callback, and the
    // second ratio must then be dropped, since the client is disconnected or no longer exists.
    server.Send("c2 A\r\n_GetCrRatio x 1\r\n_GetCrRatio x 2\r\n");
    ASSERT_TRUE(loop.RunUntil([&] { return acted; }, std::chrono::seconds(10)));
    loop.RunUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"OnInit", "OnRatio"}));
    if (!destroy) {
      EXPECT_EQ(client->ConnectionID(), "");
    }
  }
}
