#include "WebApi.SlicedReply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Loopback.h"
#include "WebApi.Core.Fixture.h"
#include "WebApi.Royalty.h"

namespace {

class SlicedReply : public testing::Test {
 protected:
  void SetUp() override {
    f.BuildWideHistory();
    const int64_t coin = f.AddContract(1, "system://coin.games");
    const int64_t treasury = f.AddContract(1, "system://treasury");
    for (int i = 0; i < 7; ++i) f.AddResult(i % 2 != 0 ? coin : treasury, 7);
  }

  // Hands `target` to the router as the server would, the response kept here.
  std::unique_ptr<Http::TResponse> Request(const std::string& target) {
    auto response = std::make_unique<Http::TResponse>([this](Http::TResponse&) { ++Sent; });
    Http::TRequest request;
    request.Method = "GET";
    request.Resource = target;
    EXPECT_TRUE(f.Api.DoRequest(request, *response));
    return response;
  }
  static std::string Body(const Http::TResponse& response) {
    return std::string(response.Content.begin(), response.Content.end());
  }

  TWebApiFixture f;
  int Sent = 0;
};

// The unbounded replies: every holding's lists and the results feed.
const char* const kTargets[] = {
    "/api/account/0?type=transactions",
    "/api/account/?type=transactions&count=2",
    "/api/account/0?type=transactions&token=ABC",
    "/api/account/0?type=transactions&count=0",
    "/api/account/0?type=balance",
    "/api/account/?type=balance&token=B0B",
    "/api/data/contracts_result",
    "/api/data/contracts_result?index=3",
};

}  // namespace

TEST_F(SlicedReply, WritesTheBytesOfTheReplyMadeInOneGo) {
  // Whatever the machine's load, the small replies fit in one slice.
  f.Api.SlicedReplies.SliceTime = std::chrono::hours(1);
  for (const char* target : kTargets) {
    f.Api.SlicedReplies.SliceRecords = kReplySliceRecords;
    const auto whole = f.Call("GET", target);
    EXPECT_FALSE(whole.Held) << target;
    for (const int64_t slice : {1, 2, 3}) {
      f.Api.SlicedReplies.SliceRecords = slice;
      const auto sliced = f.Call("GET", target);
      EXPECT_TRUE(sliced.Held) << target << " " << slice;
      EXPECT_EQ(sliced.Status, 200) << target;
      EXPECT_EQ(sliced.Body, whole.Body) << target << " " << slice;
    }
  }
  EXPECT_EQ(f.Api.SlicedReplies.Count(), 0u);
  // The feed's chain keeps no bounds of the reply.
  EXPECT_EQ(f.Db.ContractsResultChain()->EnumerationStartIndex(), 0);
  EXPECT_EQ(f.Db.ContractsResultChain()->EnumerationEndIndex(), 0);
  // One account's lists are answered at once.
  f.Api.SlicedReplies.SliceRecords = 1;
  EXPECT_FALSE(f.Call("GET", "/api/account/" + std::to_string(f.History.Alice) + "?type=transactions").Held);
}

// Over a connection each slice goes out as a part of a chunked reply as it is
// written; the reply is the one made in one go, and the connection goes on
// with the request pipelined behind it.
TEST_F(SlicedReply, SendsEachSliceAsItIsWrittenOverHTTP) {
  const std::string address = Loopback(28, 91);
  f.Api.HTTPCore.Start(0, address);
  ASSERT_NE(f.Api.HTTPCore.Port(), 0);
  const std::string version = f.Call("GET", "/api/v").Body;
  for (const char* target : kTargets) {
    f.Api.SlicedReplies.SliceRecords = kReplySliceRecords;
    const std::string whole = f.Call("GET", target).Body;
    f.Api.SlicedReplies.SliceRecords = 1;
    TRawSocket client = ConnectToAddress(address, f.Api.HTTPCore.Port());
    client.SendAll(BytesOf(std::string("GET ") + target +
                           " HTTP/1.1\r\nHost: localhost\r\nConnection: keep-alive\r\n\r\n" +
                           "GET /api/v HTTP/1.1\r\nHost: localhost\r\nConnection: keep-alive\r\n\r\n"));
    const auto responses = ReadResponses(f.Loop, client, 2);
    ASSERT_EQ(responses.size(), 2u) << target;
    EXPECT_TRUE(responses[0].Head.starts_with("HTTP/1.1 200 OK\r\n")) << target;
    EXPECT_NE(responses[0].Head.find("Content-Type: application/json; charset=utf-8\r\n"), std::string::npos);
    EXPECT_TRUE(responses[0].Chunked) << target;
    EXPECT_EQ(responses[0].Body, whole) << target;
    EXPECT_EQ(responses[1].Body, version) << target;
  }
  EXPECT_EQ(f.Api.SlicedReplies.Count(), 0u);
}

// A failure after parts went out cannot be answered any more: the reply breaks
// off and the connection closes, so that no client takes a part for the whole.
TEST_F(SlicedReply, AFailureAfterPartsWentOutBreaksTheReplyOff) {
  const std::string address = Loopback(28, 92);
  f.Api.HTTPCore.Start(0, address);
  f.AddResult(99, 7);
  f.Api.SlicedReplies.SliceRecords = 2;
  TRawSocket client = ConnectToAddress(address, f.Api.HTTPCore.Port());
  client.SendAll(BytesOf(
      "GET /api/data/contracts_result HTTP/1.1\r\nHost: localhost\r\nConnection: keep-alive\r\n\r\n"));
  EXPECT_TRUE(WaitFor(f.Loop, [&] { return !client.Poll(); }));
  const std::string received = Text(client.Received);
  EXPECT_TRUE(received.starts_with("HTTP/1.1 200 OK\r\n")) << received;
  EXPECT_NE(received.find("Transfer-Encoding: chunked"), std::string::npos);
  EXPECT_FALSE(received.ends_with(kLastChunk)) << received;
  EXPECT_EQ(f.Api.SlicedReplies.Count(), 0u);
}

TEST_F(SlicedReply, AFailureOnALaterSliceSendsTheErrorReply) {
  f.AddResult(99, 7);
  const auto whole = f.Call("GET", "/api/data/contracts_result");
  EXPECT_EQ(whole.Body, R"({"success":false,"error":"unknown contract '99'"})");
  f.Api.SlicedReplies.SliceRecords = 2;
  const auto sliced = f.Call("GET", "/api/data/contracts_result");
  EXPECT_TRUE(sliced.Held);
  EXPECT_EQ(sliced.Body, whole.Body);
  EXPECT_EQ(f.Api.SlicedReplies.Count(), 0u);
}

TEST_F(SlicedReply, AClosedConnectionEndsTheJobUnsent) {
  f.Api.SlicedReplies.SliceRecords = 1;
  for (const char* target : {"/api/account/0?type=transactions", "/api/data/contracts_result"}) {
    auto response = Request(target);
    ASSERT_TRUE(response->FSuspended) << target;
    f.Loop.ProcessMessages();
    EXPECT_EQ(f.Api.SlicedReplies.Count(), 1u) << target;
    response.reset();
    EXPECT_EQ(f.Api.SlicedReplies.Count(), 0u) << target;
    f.Loop.ProcessMessages();  // the slice queued before the close finds no job
  }
  EXPECT_EQ(Sent, 0);
}

TEST_F(SlicedReply, ANetworkSwitchStopsTheJob) {
  f.Api.SlicedReplies.SliceRecords = 1;
  f.Api.WebApiRoyalty->BlocksPerRecord = 1;
  for (const char* target : {"/api/data/contracts_result", "/api/royalty"}) {
    SCOPED_TRACE(target);
    Sent = 0;
    const auto response = Request(target);
    ASSERT_TRUE(response->FSuspended);
    f.Api.DoSwitchNetwork("devnet", f.NetFolder.Path(), nlohmann::json());
    EXPECT_EQ(f.Api.SlicedReplies.Count(), 0u);
    EXPECT_EQ(Sent, 1);
    EXPECT_FALSE(response->FSuspended);
    EXPECT_EQ(Body(*response), R"({"success":false,"error":"network switched"})");
    f.Loop.ProcessMessages();
    EXPECT_EQ(Sent, 1);
  }
  // The royalty replay half done went with its job: a new one, which reads the
  // chains in larger slices, answers at once with the report of a whole replay.
  f.Api.WebApiRoyalty->BlocksPerRecord = 1'000'000;
  const auto royalty = f.Call("GET", "/api/royalty");
  EXPECT_FALSE(royalty.Held);
  EXPECT_EQ(royalty.Body, TWebApiRoyalty(f.Db, f.Queries).DoGet(""));
}

TEST_F(SlicedReply, AJobOnAResponseReusedForTheNextRequestIsReplaced) {
  f.Api.SlicedReplies.SliceRecords = 1;
  const auto response = Request("/api/account/0?type=balance");
  Http::TRequest next;
  next.Method = "GET";
  next.Resource = "/api/data/contracts_result";
  response->Reset();
  ASSERT_TRUE(f.Api.DoRequest(next, *response));
  EXPECT_EQ(f.Api.SlicedReplies.Count(), 1u);
  ASSERT_TRUE(f.Loop.RunUntil([this] { return Sent > 0; }, std::chrono::seconds(30)));
  EXPECT_EQ(Sent, 1);
  f.Api.SlicedReplies.SliceRecords = kReplySliceRecords;
  EXPECT_EQ(Body(*response), f.Call("GET", "/api/data/contracts_result").Body);
}

TEST(SlicedReplyLifetime, AJobStillRunningEndsWithTheService) {
  auto response = std::make_unique<Http::TResponse>();
  {
    TWebApiFixture f;
    f.BuildWideHistory();
    f.Api.SlicedReplies.SliceRecords = 1;
    Http::TRequest request;
    request.Method = "GET";
    request.Resource = "/api/account/0?type=balance";
    f.Api.DoRequest(request, *response);
    ASSERT_TRUE(response->FSuspended);
  }
  // The response no longer calls back into the service that is gone.
  EXPECT_FALSE(response->FSuspended);
  response.reset();
}

TEST(SlicedReplyTurns, AtMostAFewRunAtOnceAndTheRestWaitInOrder) {
  TPlainMainLoop loop;
  TSlicedReplies replies;
  constexpr size_t kJobs = kMaxRunningReplies + 2;
  std::vector<std::unique_ptr<Http::TResponse>> responses;
  std::vector<int> sent;
  std::string turns;  // the job of every slice written, as a letter
  for (size_t i = 0; i < kJobs; ++i) {
    responses.push_back(
        std::make_unique<Http::TResponse>([&sent, i](Http::TResponse&) { sent.push_back(int(i)); }));
    auto slices = std::make_shared<int>(0);
    replies.Start(*responses.back(), [&turns, i, slices](std::string& out, const TSliceLimit&, bool) {
      turns += char('a' + i);
      out += char('a' + i);
      return ++*slices == 3;
    });
  }
  EXPECT_EQ(replies.Count(), kJobs);
  EXPECT_EQ(replies.RunningCount(), kMaxRunningReplies);
  // Every job wrote its first slice at once, should it be the whole reply.
  EXPECT_EQ(turns, "abcdef");
  ASSERT_TRUE(loop.RunUntil([&] { return sent.size() == kJobs; }, std::chrono::seconds(10)));
  // The waiting jobs wrote no more before the first job ended, and went on in order.
  const size_t firstEnd = turns.find('a', turns.find('a', 1) + 1);
  EXPECT_GT(turns.find('e', kJobs), firstEnd) << turns;
  EXPECT_LT(turns.find('e', kJobs), turns.find('f', kJobs)) << turns;
  for (size_t i = 0; i < kJobs; ++i)
    EXPECT_EQ(std::string(responses[i]->Content.begin(), responses[i]->Content.end()),
              std::string(3, char('a' + i)));
  EXPECT_EQ(replies.Count(), 0u);
}

// A peer address holds at most one place, so the others' replies run meanwhile;
// a reply that fits in one slice is answered at once, even with every place taken.
TEST(SlicedReplyTurns, APeerHoldsOnePlaceAndAOneSliceReplyNeverWaits) {
  TPlainMainLoop loop;
  TSlicedReplies replies;
  bool finish = false;
  const auto endless = [&finish](std::string& out, const TSliceLimit&, bool) {
    out += 'x';
    return finish;
  };
  std::vector<std::unique_ptr<Http::TResponse>> responses;
  const auto start = [&](const std::string& peer, TSlicedReplies::TWriteSlice writer) {
    responses.push_back(std::make_unique<Http::TResponse>([](Http::TResponse&) {}));
    responses.back()->PeerAddress = peer;
    replies.Start(*responses.back(), std::move(writer));
    return responses.back().get();
  };
  start("127.0.0.7", endless);
  start("127.0.0.7", endless);
  EXPECT_EQ(replies.RunningCount(), 1u);
  for (size_t i = 1; i < kMaxRunningReplies; ++i) start("127.0.1." + std::to_string(i), endless);
  EXPECT_EQ(replies.RunningCount(), kMaxRunningReplies);
  const Http::TResponse* small = start("127.0.0.7", [](std::string& out, const TSliceLimit&, bool) {
    out = "[]";
    return true;
  });
  EXPECT_EQ(std::string(small->Content.begin(), small->Content.end()), "[]");
  EXPECT_EQ(replies.Count(), kMaxRunningReplies + 1);
  finish = true;
  ASSERT_TRUE(loop.RunUntil([&] { return replies.Count() == 0; }, std::chrono::seconds(10)));
}

// Replies sent over connections whose peers read nothing: the running ones wait
// for their connections, holding no more than their bound there, and the next
// one waits its turn; a peer that leaves frees its place for it.
TEST(SlicedReplyTurns, APeerLeavingMidReplyLetsTheNextWaitingReplyStart) {
  THTTPServerFixture fixture;
  const std::string address = Loopback(28, 94);
  fixture.Server.Start(0, address);
  TSlicedReplies replies;
  constexpr size_t kSlice = 16 * 1024;
  fixture.Server.FOnApiRequest = [&](Http::TRequest&, Http::TResponse& response) {
    response.SetResultOK();
    // 64 MiB each: far past what the sockets take.
    auto left = std::make_shared<int>(4096);
    replies.Start(response, [left](std::string& out, const TSliceLimit&, bool) {
      out.append(kSlice, 'x');
      return --*left == 0;
    });
    return true;
  };
  std::vector<TRawSocket> peers;
  // Each from an address of its own: a peer address runs one reply at a time.
  for (size_t i = 0; i <= kMaxRunningReplies; ++i) {
    peers.push_back(ConnectToAddress(address, fixture.Server.Port(), 8192, Loopback(28, 110 + int(i))));
    peers.back().SendAll(BytesOf("GET /long HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"));
  }
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return replies.Count() == kMaxRunningReplies + 1; }));
  RunFor(fixture.Loop, 500ms);
  EXPECT_EQ(replies.RunningCount(), kMaxRunningReplies);
  EXPECT_LE(fixture.Server.QueuedOutputBytes(),
            int64_t(kMaxRunningReplies * (kStreamAheadBytes + kSlice + 64)));
  // The connections' requests reach the handler in any order: the waiting
  // peer is the one that has received nothing.
  for (TRawSocket& peer : peers) peer.Poll();
  const auto isWaiting = [](const TRawSocket& peer) { return peer.Received.empty(); };
  ASSERT_EQ(std::count_if(peers.begin(), peers.end(), isWaiting), 1);
  TRawSocket& waiting = *std::find_if(peers.begin(), peers.end(), isWaiting);
  std::find_if_not(peers.begin(), peers.end(), isWaiting)->Close();
  EXPECT_TRUE(WaitFor(fixture.Loop, [&] {
    waiting.Poll();
    return Text(waiting.Received).starts_with("HTTP/1.1 200 OK\r\n");
  }));
  EXPECT_EQ(replies.Count(), kMaxRunningReplies);
  peers.clear();
  EXPECT_TRUE(WaitFor(fixture.Loop, [&] { return replies.Count() == 0; }));
  fixture.Drain();
  EXPECT_EQ(fixture.Server.QueuedOutputBytes(), 0);
}

// A request whose reply waits for a running place is not idle: the keep-alive
// time-out does not close its connection meanwhile. Once its reply is sent the
// connection is idle again and the time-out closes it.
TEST(SlicedReplyTurns, AReplyWaitingItsTurnKeepsItsConnection) {
  TManualTick tick(1000);
  TTimers timers(tick.Function());
  THTTPServerFixture fixture(timers);
  const std::string address = Loopback(28, 95);
  fixture.Server.Start(0, address);
  TSlicedReplies replies;
  fixture.Server.FOnApiRequest = [&](Http::TRequest& request, Http::TResponse& response) {
    response.SetResultOK();
    if (request.ResourceName == "/short") {
      auto slices = std::make_shared<int>(0);
      replies.Start(response, [slices](std::string& out, const TSliceLimit&, bool) {
        out += char('a' + *slices);
        return ++*slices == 2;
      });
      return true;
    }
    // 64 MiB: far past what the sockets of a peer that reads nothing take.
    auto left = std::make_shared<int>(4096);
    replies.Start(response, [left](std::string& out, const TSliceLimit&, bool) {
      out.append(16 * 1024, 'x');
      return --*left == 0;
    });
    return true;
  };
  std::vector<TRawSocket> running;
  for (size_t i = 0; i < kMaxRunningReplies; ++i) {
    running.push_back(ConnectToAddress(address, fixture.Server.Port(), 8192, Loopback(28, 120 + int(i))));
    running.back().SendAll(BytesOf("GET /long HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"));
  }
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return replies.RunningCount() == kMaxRunningReplies; }));
  TRawSocket waiting = ConnectToAddress(address, fixture.Server.Port(), 0, Loopback(28, 130));
  waiting.SendAll(BytesOf("GET /short HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"));
  ASSERT_TRUE(WaitFor(fixture.Loop, [&] { return replies.Count() == kMaxRunningReplies + 1; }));
  tick.Now += 10001;
  timers.CheckTimers();
  RunFor(fixture.Loop, 100ms);
  EXPECT_TRUE(waiting.Poll());
  running.front().Close();
  const auto responses = ReadResponses(fixture.Loop, waiting, 1);
  ASSERT_EQ(responses.size(), 1u);
  EXPECT_EQ(responses[0].Body, "ab");
  tick.Now += 10001;
  timers.CheckTimers();
  EXPECT_TRUE(fixture.WaitClosed(waiting));
  running.clear();
  EXPECT_TRUE(WaitFor(fixture.Loop, [&] { return replies.Count() == 0; }));
  fixture.Drain();
}

// A slice ends at its records or once its time is spent, whichever comes first:
// records that take long to read hold no turn for long.
TEST(SlicedReplyTurns, ASliceEndsAtItsRecordsOrOnceItsTimeIsSpent) {
  struct TCase {
    std::chrono::microseconds Time;
    int64_t PerTurn;
  };
  for (const TCase& c : {TCase{std::chrono::hours(1), kReplySliceRecords}, TCase{0us, kReplySliceStep}}) {
    TPlainMainLoop loop;
    TSlicedReplies replies;
    replies.SliceTime = c.Time;
    bool sent = false;
    Http::TResponse response([&sent](Http::TResponse&) { sent = true; });
    auto left = std::make_shared<int64_t>(3 * kReplySliceRecords);
    replies.Start(response, [left](std::string& out, const TSliceLimit& limit, bool) {
      for (int64_t written = 0; *left > 0 && !limit.Reached(written); ++written, --*left) out += 'x';
      return *left == 0;
    });
    std::vector<int64_t> perTurn;
    for (int64_t before = 3 * kReplySliceRecords; before > 0 && perTurn.size() < 1000;) {
      if (!perTurn.empty()) loop.ProcessMessages();
      perTurn.push_back(before - *left);
      before = *left;
    }
    ASSERT_TRUE(sent) << c.PerTurn;
    EXPECT_EQ(response.Content.size(), size_t(3 * kReplySliceRecords));
    for (size_t turn = 0; turn + 1 < perTurn.size(); ++turn) ASSERT_EQ(perTurn[turn], c.PerTurn) << turn;
    EXPECT_LE(perTurn.back(), c.PerTurn);
  }
}
