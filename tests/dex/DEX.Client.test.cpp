// The DEX client inside the real application core, talking to a scripted
// server on loopback.

#include <ctime>

#include "DEX.Server.Types.h"
#include "DexCoreFixture.h"
#include "Lib.UIText.h"
#include "ScopedEnv.h"

namespace {

// Builds one server message as it goes over the wire, closed by the CR at which the client cuts.
// Message("u.l", "", "55") gives {"m":"u.l","e":"","d":"55"} and a CR.
std::string Message(const std::string& method, const std::string& error, const std::string& data) {
  return DexToJSON(TDEXResponse{method, error, data}) + "\r";
}

// Starts each test with an open connection on which the log-in request was sent but not yet
// answered. Tests that need a usable DEX call LogIn themselves.
class DexClient : public TDexCoreFixture {
 protected:
  void SetUp() override {
    Start();
    SignIn();
    FCore->DEXConnect();
    // The single line is the log-in request. Waiting for it before clearing the log keeps the
    // start-up calls out of what the tests compare.
    ASSERT_TRUE(Wait([&] { return Server.Lines().size() == 1; }));
    FLog.Clear();
  }
  // Logs in and waits until the pair list is asked.
  void LogIn() {
    // "55" becomes the DEX account of the user. The answer makes the client ask for the pairs,
    // which is the second line, so this helper needs a connection that has carried nothing but the
    // log-in.
    ASSERT_TRUE(Answer(Message("u.l", "", "55"), "UI.SetDEXReady"));
    ASSERT_TRUE(Wait([&] { return Server.Lines().size() == 2; }));
    FLog.Clear();
  }
  // The prefix covers both "UI.Set..." and "UI.Show...", so an unexpected error message makes a
  // comparison fail as well.
  std::vector<std::string> DexCalls() { return FLog.Starting("UI.S"); }
  // Connects again after the connection went, and logs in.
  void Reconnect() {
    // Taken before connecting, since Accepted counts the connections of the whole test. Lines
    // starts again with a new connection, so one line means the new log-in has arrived.
    const int accepted = Server.Accepted();
    FCore->DEXConnect();
    ASSERT_TRUE(Wait([&] { return Server.Accepted() == accepted + 1 && Server.Lines().size() == 1; }));
    LogIn();
  }
  // What a screen's action sends through the core, reported to `Ends`.
  void SendReported(const std::function<void()>& send) {
    // The callback gets an empty text when the request was taken and the refusal otherwise. Ends
    // collects them, so a request that ended twice would show as two elements.
    FCore->SendReported(send, [this](const std::string& refusal) { Ends.push_back(refusal); });
  }
  void List(std::initializer_list<const char*> counters) {
    // The counters go out inside one reported send, so several listings share a single end.
    SendReported([&] {
      for (const char* counter : counters)
        FCore->DEXAddListing("ABC", counter, TDexConfig{}, TDexTokenInfo{});
    });
  }
  void Unlist(const char* counter) {
    SendReported([&] { FCore->DEXUnListing("ABC", counter); });
  }
  // Waits until the DEX holds `count` requests of `method`.
  bool Asked(const std::string& method, size_t count) {
    // Counts over the whole connection and wants equality, so callers pass running totals, and a
    // request sent too often fails the wait too.
    return Wait([&] {
      size_t asked = 0;
      for (const std::string& line : Server.Lines())
        if (DexFromJSON<TDEXRequest>(line).Method == method) ++asked;
      return asked == count;
    });
  }
  std::vector<std::string> Ends;
};

TEST_F(DexClient, LogsInWithoutEverLoggingTheLogIn) {
  const TDEXRequest login = DexFromJSON<TDEXRequest>(Server.Lines().at(0));
  EXPECT_EQ(login.Method, "u.l");
  const auto user = DexFromJSON<TDEXServerAuthUser>(login.Data);
  EXPECT_EQ(user.ID, User);
  EXPECT_EQ(user.Pass, "pw");
  EXPECT_EQ(user.Version, 12);
  // An open connection is not enough: the DEX is ready once the log-in has been answered.
  EXPECT_FALSE(FCore->IsDEXReady());

  LogIn();
  EXPECT_TRUE(FCore->IsDEXReady());
  EXPECT_EQ(Client->AccountDEX(), "55");
  EXPECT_EQ(Server.Lines().at(1), R"({"m":"t.p","d":""})");

  const std::string log = LogText("dex");
  EXPECT_NE(log.find("Send: {\"m\":\"t.p\",\"d\":\"\"}"), std::string::npos) << log;
  EXPECT_NE(log.find("Recv: {\"m\":\"u.l\",\"e\":\"\",\"d\":\"55\"}"), std::string::npos) << log;
  // The searched text is the shape of a sent log-in, whose data is itself a JSON object. The
  // received answer has the "e" member between method and data, so it does not match and may be
  // logged.
  EXPECT_EQ(log.find("u.l\",\"d\":\"{"), std::string::npos) << log;
  EXPECT_EQ(log.find("\"pw\""), std::string::npos) << log;
}

TEST_F(DexClient, CutsChunksIntoMessages) {
  LogIn();
  const std::string book = Message("t.o.b", "", R"({"p":"A/B","b":[{"b":1,"p":2}],"s":[]})");
  const std::string update = Message("t.c.u", "", R"({"p":"C/D","o":1,"v":2})");
  // Two in one chunk, in order.
  ASSERT_TRUE(Answer(book + update, "UI.SetDEXCandleUpdate C/D"));
  EXPECT_EQ(DexCalls(), (std::vector<std::string>{"UI.SetDEXOrderBook A/B", "UI.SetDEXCandleUpdate C/D"}));
  // One split over two chunks waits for its CR; blank lines give nothing.
  FLog.Clear();
  const std::string config = Message("t.p.c", "", R"({"p":"E/F"})");
  // Two empty messages, followed by a pause in which a wrong call would have time to show.
  Server.Send("\r\r");
  RunFor(FLoop, 200ms);
  // Ten characters end inside the method name, after {"m":"t.p. and so the first part cannot be
  // read on its own.
  Server.Send(config.substr(0, 10));
  RunFor(FLoop, 200ms);
  EXPECT_TRUE(DexCalls().empty());
  ASSERT_TRUE(Answer(config.substr(10), "UI.SetDEXPairConfig E/F"));
  EXPECT_EQ(DexCalls(), std::vector<std::string>{"UI.SetDEXPairConfig E/F"});
}

// The answers the screens take as they are reach them from the client, not
// through the core; with no screens they go nowhere.
TEST_F(DexClient, AnswersReachTheScreensAndNothingWhenThereAreNone) {
  LogIn();
  const std::string trades = Message("t.o.t", "", R"({"p":"A/B","i":7,"o":[]})");
  ASSERT_TRUE(Answer(trades, "UI.SetDEXOrderTrades 7"));
  EXPECT_EQ(DexCalls(), std::vector<std::string>{"UI.SetDEXOrderTrades 7"});

  FLog.Clear();
  SetUI(nullptr);
  // Handed straight to the client, without the connection and so without the closing CR. The
  // second line is an order event, which would raise an alert if there were screens.
  Client->DoReceive(trades);
  Client->DoReceive(R"({"m":"t.o.u","e":"","d":""})");
  SetUI(&FUI);
  EXPECT_TRUE(FLog.Calls.empty()) << testing::PrintToString(FLog.Calls);
}

TEST_F(DexClient, AFailedLineIsReportedAndTheNextHandledAtOnce) {
  LogIn();
  // Shown is the label of the method, or "protocol error" where it has none, then a line break and
  // the reason. A leading number becomes a DEX error code: "17: no such order" for t.o.d shows
  // "order del" and "DEX error 17: no such order". In "2fa needed" the digits are part of a word,
  // so the text stays as it is.
  const struct {
    const char* Case;
    std::string Line;
    const char* Shown;
  } rows[] = {
      {"not an envelope", "{bad\r", "not a JSON text"},
      {"an error without a label", Message("t.l.i", "nope", ""), "protocol error\nnope"},
      {"an error with a label", Message("t.o.n", "too small", ""), "order new\ntoo small"},
      {"a bare code", Message("t.o.n", "5", ""), "order new\nDEX error 5"},
      {"a code before its text", Message("t.o.d", "17: no such order", ""),
       "order del\nDEX error 17: no such order"},
      {"a code and text without a label", Message("t.l.i", "-3 busy", ""),
       "protocol error\nDEX error -3: busy"},
      {"a text that only starts with digits", Message("t.o.n", "2fa needed", ""), "order new\n2fa needed"},
      {"a record that cannot be read", Message("t.p", "", R"({"c":{}})"),
       "pair list\nmember \"p\" is missing"},
      {"a count that is no number", Message("t.o.m", "", "x"),
       "order count\n'x' is not a valid integer value"},
      {"a deeply nested envelope", std::string(100000, '[') + std::string(100000, ']') + "\r",
       "JSON nested too deeply"},
  };
  for (const auto& row : rows) {
    FLog.Clear();
    // The bad line and a good one travel together, so the good one's call proves that the failure
    // did not stop the cutting or drop the rest of the chunk.
    ASSERT_TRUE(Answer(row.Line + Message("t.l.v", "", R"({"o":[{"t":"T"}]})"), "UI.SetZTokenEditTokens 1"))
        << row.Case;
    // Waited for separately, because the message may be shown after the next line has been
    // handled.
    ASSERT_TRUE(Wait([&] { return FLog.Has(std::string("UI.ShowException ") + row.Shown); }))
        << row.Case << "\n"
        << testing::PrintToString(FLog.Calls);
  }
  // A method without a handler and without an error is ignored.
  FLog.Clear();
  // The count that follows shows when the unknown method has been dealt with, so no fixed pause is
  // needed.
  ASSERT_TRUE(Answer(Message("x.y", "", "") + Message("t.o.m", "", "3"), "UI.SetDEXCountActiveOrders"));
  EXPECT_FALSE(FLog.Has("UI.ShowException"));
}

// A listing or an unlisting ends with the DEX's answer to it; what one press
// sent ends with the last answer, refused by the first refusal.
TEST_F(DexClient, AListingOrUnlistingEndsWithTheDEXsAnswer) {
  LogIn();
  // Sent is how many requests one press produces, and End is the refusal expected, empty when the
  // DEX took them all.
  const struct {
    const char* Case;
    std::function<void()> Send;
    const char* Method;
    size_t Sent;
    std::string Answers;
    std::string End;
  } rows[] = {
      {"a listing taken", [this] { List({"NUBX"}); }, "t.l.n", 1, Message("t.l.n", "", ""), ""},
      {"a listing refused", [this] { List({"NUBX"}); }, "t.l.n", 1, Message("t.l.n", "17: pair taken", ""),
       "listing new\nDEX error 17: pair taken"},
      {"two pairs, the second refused",
       [this] {
         List({"NUBX", "QVX"});
       },
       "t.l.n", 2, Message("t.l.n", "", "") + Message("t.l.n", "no such token", ""),
       "listing new\nno such token"},
      {"an unlisting taken", [this] { Unlist("NUBX"); }, "t.l.d", 1, Message("t.l.d", "", ""), ""},
      {"an unlisting refused", [this] { Unlist("NUBX"); }, "t.l.d", 1, Message("t.l.d", "not listed", ""),
       "listing del\nnot listed"},
  };
  // Running totals per method, because the rows share one connection. The listing rows send 1, 1
  // and 2, so Asked waits for 1, 2 and then 4; the unlisting total goes to 1 and 2.
  size_t listings = 0, unlistings = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Case);
    Ends.clear();
    row.Send();
    size_t& asked = std::string(row.Method) == "t.l.n" ? listings : unlistings;
    asked += row.Sent;
    ASSERT_TRUE(Asked(row.Method, asked));
    // Sending alone must not end the request. This is checked once the server holds it and before
    // it gets an answer.
    EXPECT_TRUE(Ends.empty()) << "ended before the DEX answered";
    // The row with two pairs gets both answers in one piece: the first is a success, so its end
    // can come from the second alone.
    Server.Send(row.Answers);
    ASSERT_TRUE(Wait([&] { return !Ends.empty(); }));
    EXPECT_EQ(Ends, std::vector<std::string>{row.End});
  }
}

// What the DEX never answers ends all the same: when the connection goes, and
// when the answer is overdue (the connection then goes too, since a late
// answer would be taken for the next request's); what could not be sent ends
// refused at once.
TEST_F(DexClient, AListingTheDEXNeverAnswersEndsUnanswered) {
  // Each way of losing the answer has to leave the client in a state from which Reconnect works.
  const struct {
    const char* Case;
    std::function<void()> Lose;
  } rows[] = {
      {"the DEX closes the connection",
       [this] {
         Server.CloseClient();
         ASSERT_TRUE(Wait([&] { return FLog.Has("UI.SetDEXReady Disconnect"); }));
       }},
      {"the answer is overdue",
       [this] {
         // The timer runs while an answer is outstanding. Its handler is called directly, which
         // spares the test the real waiting time.
         ASSERT_TRUE(Client->AnswerTimerEnabled());
         Client->DoAnswerTimeout();
         EXPECT_FALSE(FCore->IsDEXReady());
         EXPECT_TRUE(Client->ReconnectTimerEnabled());
       }},
      {"the DEX is disconnected", [this] { FCore->DEXDisconnect(); }},
  };
  LogIn();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Case);
    Ends.clear();
    List({"NUBX"});
    // One is right in every round, because Reconnect gave the round a new connection with lines of
    // its own.
    ASSERT_TRUE(Asked("t.l.n", 1));
    row.Lose();
    ASSERT_TRUE(Wait([&] { return !Ends.empty(); }));
    EXPECT_EQ(Ends, std::vector<std::string>{"no answer from the DEX"});
    // A timer left running could later cut the next connection although nothing is outstanding on
    // it.
    EXPECT_FALSE(Client->AnswerTimerEnabled());
    Reconnect();
  }
  FCore->DEXDisconnect();
  Ends.clear();
  // With no connection the refusal reaches both the caller and the end callback, and the callback
  // gets it exactly once.
  EXPECT_EQ(MessageOf([&] { Unlist("NUBX"); }), "the DEX is not connected");
  EXPECT_EQ(Ends, std::vector<std::string>{"the DEX is not connected"});
}

// The session's end ends its listing; nothing of it is left for the next.
TEST_F(DexClient, ALogOutEndsTheListingOutstanding) {
  LogIn();
  List({"NUBX"});
  ASSERT_TRUE(Asked("t.l.n", 1));
  FCore->Logout();
  // Checked without a wait: the end has to be reported before Logout returns.
  EXPECT_EQ(Ends, std::vector<std::string>{GetUIText(TUIText::RequestEndUnknown)});
  EXPECT_FALSE(Client->AnswerTimerEnabled());
}

TEST_F(DexClient, ThrottlesOrderAndTradeAlertsOnAWrappingTick) {
  // Takes the alert calls since the last look and cuts the common beginning, so
  // "UI.SetDEXOrderAlert" becomes "OrderAlert". Clearing the log makes every look start afresh.
  const auto alerts = [&] {
    std::vector<std::string> out;
    for (const auto& call : FLog.Calls)
      if (call.find("Alert") != std::string::npos)
        out.push_back(call.substr(std::string("UI.SetDEX").size()));
    FLog.Clear();
    return out;
  };
  using V = std::vector<std::string>;
  const std::string orderUpdate = R"({"m":"t.o.u","e":"","d":""})";
  // Three order events 100 ms apart: one combined alert at once, the rest when
  // the last is more than 2000 ms old.
  for (const uint32_t tick : {100000u, 100100u, 100200u}) {
    // Tick is the clock the client reads, so the test sets the time and does not wait for it.
    Tick = tick;
    Client->DoReceive(orderUpdate);
  }
  EXPECT_EQ(alerts(), V{"OrderAndTradeAlert"});
  EXPECT_TRUE(Client->AlertTimerEnabled());
  // The last event came at 100200, so this is exactly 2000 ms later and still too early. The first
  // alert is 2100 ms old by now, which shows that the time counts from the last event.
  Tick = 102200;
  Client->DoTimerUpdate();
  EXPECT_EQ(alerts(), V{});
  // 2001 ms after the last event the held alerts come out, and with nothing left to report the
  // timer stops.
  Tick = 102201;
  Client->DoTimerUpdate();
  EXPECT_EQ(alerts(), (V{"OrderAlert", "OrderAndTradeAlert"}));
  EXPECT_FALSE(Client->AlertTimerEnabled());

  // Across the 2^32 wrap: 796 ms after the last alert is too soon.
  Tick = 4294967000u;
  Client->DoReceive(orderUpdate);
  EXPECT_EQ(alerts(), V{"OrderAndTradeAlert"});
  // From 4294967000 it is 296 ms to the wrap and 500 more to here, 796 in all. Unsigned
  // subtraction gives that number, where a plain comparison would see time running backwards.
  Tick = 500;
  Client->DoReceive(orderUpdate);
  EXPECT_EQ(alerts(), V{});
  // Exactly 2000 ms after the event at 500, so still silent; one tick later the alerts are due.
  Tick = 2500;
  Client->DoTimerUpdate();
  EXPECT_EQ(alerts(), V{});
  Tick = 2501;
  Client->DoTimerUpdate();
  EXPECT_EQ(alerts(), (V{"OrderAlert", "OrderAndTradeAlert"}));

  // A trade: a trade alert, then the combined one.
  Client->DoReceive(R"({"m":"t.t.n","e":"","d":""})");
  // The trade arrived at 2501, together with the last alerts, and was held back. Now 2499 ms have
  // passed. The list below also covers the moment of arrival, so an alert given at once would show
  // up in it.
  Tick = 5000;
  Client->DoTimerUpdate();
  EXPECT_EQ(alerts(), (V{"TradeAlert", "OrderAndTradeAlert"}));
}

TEST_F(DexClient, FiltersCoverWholeLocalDaysInUtc) {
  // A zone with daylight saving, two hours ahead of UTC in July, so that an offset taken for
  // winter would be noticed.
  const TScopedEnv zone("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
  ::tzset();
  constexpr double kSummerDay = 45474, kHour = 1.0 / 24;  // 2024-07-01
  // Asks from 9:00 to 18:00 local time. The hours are meant to be widened to the whole day. The
  // request goes out although the log-in is unanswered, which makes it the second line.
  FCore->DEXRequestActiveOrders({"", kSummerDay + 9 * kHour, kSummerDay + 18 * kHour, true, true});
  ASSERT_TRUE(Wait([&] { return Server.Lines().size() == 2; }));
  const TDEXRequest sent = DexFromJSON<TDEXRequest>(Server.Lines().at(1));
  EXPECT_EQ(sent.Method, "t.o.a");
  const auto filter = DexFromJSON<TDexServerFilterOrder>(sent.Data);
  // Local midnight is 22:00 UTC on the day before, two hours below the day number.
  EXPECT_NEAR(filter.FromDate, kSummerDay - 2 * kHour, 1e-9);
  // The last second of the local day, 23:59:59, is 21:59:59 UTC: 22 hours less one second, which
  // is 1/86400 of a day.
  EXPECT_NEAR(filter.ToDate, kSummerDay + 22 * kHour - 1.0 / 86400, 1e-9);
  ::unsetenv("TZ");
  ::tzset();
}

TEST_F(DexClient, ANetworkSwitchClosesAndForgets) {
  LogIn();
  // Has to drop the connection, the account and the server name together, since they belong to the
  // network being left.
  Client->SetNetwork("devnet", nullptr);
  EXPECT_FALSE(FCore->IsDEXReady());
  EXPECT_EQ(Client->AccountDEX(), "");
  EXPECT_EQ(Client->Server(), "");
  FLog.Clear();
  FCore->DEXConnect();
  EXPECT_TRUE(FLog.Has("UI.SetDEXReady the DEX service is not configured for this network"));
  // Still the connection from SetUp: without a server the client reports the reason and does not
  // try to connect.
  EXPECT_EQ(Server.Accepted(), 1);
}

// The settings name the server of any network, a one-machine network too;
// a network they do not name has none.
TEST(DexClientNetworks, EachNetworkTakesTheServerTheSettingsNameForIt) {
  TDEXClient client(TDEXClientAppReports{}, TDEXClientReportsTarget{},
                    TDexClientSettings{{{"local", "127.0.0.5"}, {"testnet", "127.0.0.6"}}, 4000},
                    [] { return uint32_t{0}; });
  // One client goes through the cases in order, so the last two also show that the server of the
  // network before does not linger.
  const struct {
    const char *Network, *Server;
  } cases[] = {{"local", "127.0.0.5"}, {"testnet", "127.0.0.6"}, {"mainnet", ""}, {"", ""}};
  for (const auto& c : cases) {
    client.SetNetwork(c.Network, nullptr);
    EXPECT_EQ(client.Server(), c.Server) << c.Network;
  }
}

TEST_F(DexClient, LoggingOutStopsReconnectingAndForgetsTheUser) {
  LogIn();
  Server.CloseClient();
  ASSERT_TRUE(Wait([&] { return FLog.Has("UI.SetDEXReady Disconnect"); }));
  // Losing the connection while a user is signed in arms the reconnection, which gives Logout
  // something to stop.
  ASSERT_TRUE(Client->ReconnectTimerEnabled());
  FCore->Logout();
  EXPECT_FALSE(Client->ReconnectTimerEnabled());
  // What the timer would have done: nobody is logged in again.
  FCore->DEXConnect();
  // Gives a wrong connection time to reach the server before the count is read.
  RunFor(FLoop, 200ms);
  EXPECT_EQ(Server.Accepted(), 1);
  EXPECT_FALSE(FCore->IsDEXReady());
}

TEST_F(DexClient, NoOrderIsPaidUntilLoggedInToTheDEX) {
  FDoubles.Net->Sent.clear();
  TDexOrder order;
  order.Pair = "A/B";
  // The connection is open here but the log-in is unanswered, and that is already enough to refuse
  // the order.
  EXPECT_EQ(MessageOf([&] { FCore->DEXPlaceOrder(order, "QVX", 1); }), "the DEX is not connected");
  LogIn();
  Server.CloseClient();
  ASSERT_TRUE(Wait([&] { return !FCore->IsDEXReady(); }));
  EXPECT_EQ(MessageOf([&] { FCore->DEXPlaceOrder(order, "QVX", 1); }), "the DEX is not connected");
  // Neither attempt sent anything to the network, so a refused order costs the user nothing.
  EXPECT_TRUE(FDoubles.Net->Sent.empty());
}

TEST_F(DexClient, AnAccountIDWiderThanTheWireIsRefused) {
  // Our own closing reports nothing and arms no reconnection.
  FCore->DEXDisconnect();
  RunFor(FLoop, 200ms);
  EXPECT_FALSE(FLog.Has("UI.SetDEXReady Disconnect"));
  // 2^32 is 4294967296, one more than 32 unsigned bits can hold. The cast comes before the shift,
  // since shifting a 32-bit int by 32 is undefined.
  Client->SetAuth("user@example.com", "pw", int64_t(1) << 32);
  FLog.Clear();
  FCore->DEXConnect();
  ASSERT_TRUE(
      Wait([&] { return FLog.Has("UI.SetDEXReady account ID 4294967296 does not fit the DEX log-in"); }));
  RunFor(FLoop, 100ms);
  // The second connection was opened, but the log-in failed before anything was written, so the
  // server has no line from it.
  EXPECT_EQ(Server.Accepted(), 2);
  EXPECT_TRUE(Server.Lines().empty());
}

// The answers the core acts on reach its report of their method, once each; a
// client given none drops them.
TEST(DexClientAppReports, EachAnswerTheCoreActsOnReachesItsOwnReport) {
  std::vector<std::string> reported;
  const auto text = [&](const char* name) {
    // The brackets join the space to the argument first; a name and a literal alone are two
    // pointers and cannot be added. An empty argument leaves an entry ending in a space, as the
    // expected texts below do.
    return [&reported, name](const std::string& arg) { reported.push_back(name + (" " + arg)); };
  };
  TDEXClientAppReports reports{
      .SetDEXPairs =
          [&](const TDexPairs& pairs, const TDexConfig&, const TDexCounters& counters) {
            reported.push_back("SetDEXPairs " + std::to_string(pairs.size()) + " " +
                               std::to_string(counters.size()));
          },
      .SetDEXOrderNew = text("SetDEXOrderNew"),
      .SetDEXOrderDelete = text("SetDEXOrderDelete"),
      .SetDEXPairConfig =
          [&](const TDexPairConfig& config) { reported.push_back("SetDEXPairConfig " + config.Pair); },
      .SetDEXListingNew = text("SetDEXListingNew"),
      .SetDEXListingDelete = text("SetDEXListingDelete")};
  TDexServerPairs pairs;
  // Two pairs and one counter, so the report reads "SetDEXPairs 2 1" and swapped arguments would
  // be noticed.
  pairs.Pairs = {{"ABC", "NUBX", 10, 1.5L}, {"ABC", "USDT", 20, 2}};
  pairs.Counters = {{"NUBX", 1}};
  const struct {
    std::string Line;
    std::string Reported;
  } cases[] = {
      {Message("t.p", "", DexToJSON(pairs)), "SetDEXPairs 2 1"},
      {Message("t.o.n", "", ""), "SetDEXOrderNew "},
      {Message("t.o.d", "", ""), "SetDEXOrderDelete "},
      {Message("t.p.c", "", R"({"p":"E/F"})"), "SetDEXPairConfig E/F"},
      {Message("t.l.n", "", "{}"), "SetDEXListingNew {}"},
      {Message("t.l.d", "", "[]"), "SetDEXListingDelete []"},
  };
  TDEXClient client(reports, TDEXClientReportsTarget{}, TDexClientSettings{}, [] { return uint32_t{0}; });
  TDEXClient unheard(TDEXClientAppReports{}, TDEXClientReportsTarget{}, TDexClientSettings{},
                     [] { return uint32_t{0}; });
  for (const auto& c : cases) {
    // Message closes the line with a CR, but DoReceive takes a line that has already been cut, so
    // the last character goes.
    const std::string line = c.Line.substr(0, c.Line.size() - 1);
    reported.clear();
    client.DoReceive(line);
    EXPECT_EQ(reported, std::vector<std::string>{c.Reported}) << line;
    reported.clear();
    unheard.DoReceive(line);
    EXPECT_TRUE(reported.empty()) << line;
  }
}

}  // namespace
