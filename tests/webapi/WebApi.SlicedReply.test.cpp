#include "WebApi.SlicedReply.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WebApi.Core.Fixture.h"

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
  std::unique_ptr<TResponse> Request(const std::string& target) {
    auto response = std::make_unique<TResponse>([this](TResponse&) { ++Sent; });
    TRequest request;
    request.Method = "GET";
    request.Resource = target;
    EXPECT_TRUE(f.Api.DoRequest(request, *response));
    return response;
  }
  static std::string Body(const TResponse& response) {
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
  const auto response = Request("/api/data/contracts_result");
  ASSERT_TRUE(response->FSuspended);
  f.Api.DoSwitchNetwork("devnet", f.NetFolder.Path(), nlohmann::json());
  EXPECT_EQ(f.Api.SlicedReplies.Count(), 0u);
  EXPECT_EQ(Sent, 1);
  EXPECT_FALSE(response->FSuspended);
  EXPECT_EQ(Body(*response), R"({"success":false,"error":"network switched"})");
  f.Loop.ProcessMessages();
  EXPECT_EQ(Sent, 1);
}

TEST_F(SlicedReply, AJobOnAResponseReusedForTheNextRequestIsReplaced) {
  f.Api.SlicedReplies.SliceRecords = 1;
  const auto response = Request("/api/account/0?type=balance");
  TRequest next;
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
  auto response = std::make_unique<TResponse>();
  {
    TWebApiFixture f;
    f.BuildWideHistory();
    f.Api.SlicedReplies.SliceRecords = 1;
    TRequest request;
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
  std::vector<std::unique_ptr<TResponse>> responses;
  std::vector<int> sent;
  std::string turns;  // the job of every slice written, as a letter
  for (size_t i = 0; i < kJobs; ++i) {
    responses.push_back(std::make_unique<TResponse>([&sent, i](TResponse&) { sent.push_back(int(i)); }));
    auto slices = std::make_shared<int>(0);
    replies.Start(*responses.back(), [&turns, i, slices](std::string& out, int64_t) {
      turns += char('a' + i);
      out += char('a' + i);
      return ++*slices == 3;
    });
  }
  EXPECT_EQ(replies.Count(), kJobs);
  EXPECT_EQ(replies.RunningCount(), kMaxRunningReplies);
  EXPECT_EQ(turns, "abcd");
  ASSERT_TRUE(loop.RunUntil([&] { return sent.size() == kJobs; }, std::chrono::seconds(10)));
  // The waiting jobs wrote nothing before the first job ended, and started in order.
  const size_t firstEnd = turns.find('a', turns.find('a', 1) + 1);
  EXPECT_GT(turns.find('e'), firstEnd) << turns;
  EXPECT_LT(turns.find('e'), turns.find('f')) << turns;
  for (size_t i = 0; i < kJobs; ++i)
    EXPECT_EQ(std::string(responses[i]->Content.begin(), responses[i]->Content.end()), std::string(3, char('a' + i)));
  EXPECT_EQ(replies.Count(), 0u);
}
