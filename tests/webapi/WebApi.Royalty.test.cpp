#include "WebApi.Royalty.h"

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "GoldenFile.h"
#include "LedgerFixture.h"
#include "Lib.HTTPContent.h"
#include "Lib.JSON.h"
#include "Lib.PlainMainLoop.h"
#include "Queries.Core.h"
#include "WebApi.SlicedReply.h"

namespace {

// Account 1 owns the coin "QVX" (2 decimals) and account 3, the royalty
// account, the royalty token "RT" (1 decimal). Accounts 2 and 4 hold both.
class RoyaltyTest : public ::testing::Test {
 protected:
  TLedgerFixture fx;
  TQueriesCore queries{fx.Db};
  TWebApiRoyalty api{fx.Db, queries};
  int64_t qvxOwner = 0, qvx2 = 0, qvx4 = 0;
  int64_t rt3 = 0, rt2 = 0, rt4 = 0;

  void BuildHolders(const std::string& coinSymbol = "QVX") {
    for (int account = 1; account <= 4; ++account) {
      const std::string name = "user" + std::to_string(account);
      fx.Register(name + "@example.com", name, "", name);
    }
    const int64_t coin = fx.CreateToken(1, coinSymbol, "Coin", 1000000, 2, 0);
    const int64_t royaltyToken = fx.CreateToken(3, "RT", "Royalty Token", 10000, 1, 0);
    qvxOwner = fx.NewHolding(1, coin, "q1");
    qvx2 = fx.NewHolding(2, coin, "q2");
    qvx4 = fx.NewHolding(4, coin, "q4");
    rt3 = fx.NewHolding(3, royaltyToken, "r3");
    rt2 = fx.NewHolding(2, royaltyToken, "r2");
    rt4 = fx.NewHolding(4, royaltyToken, "r4");
    fx.Transfer(0, qvxOwner, 1000000);
    fx.Transfer(qvxOwner, qvx2, 5000);
    fx.Transfer(qvxOwner, qvx4, 2000);
    fx.Transfer(0, rt3, 10000);
  }

  // The royalty account pays each share, then records the royalty.
  int64_t PayOut(const std::vector<std::pair<int64_t, TAmount>>& shares) {
    int64_t last = 0;
    TAmount sum = 0;
    for (const auto& [token, amount] : shares) {
      last = fx.Transfer(rt3, token, amount);
      sum += amount;
    }
    return fx.PayRoyalty(rt3, last, sum);
  }

  // Three royalties on three days, and one of 0 between the second and the
  // third that names the third's first transfer.
  void BuildHistory() {
    BuildHolders();
    PayOut({{rt2, 50}, {rt4, 20}});
    fx.Transfer(qvx4, qvx2, 2000);  // account 4 holds no coin at the next royalty
    fx.Time.Data += 86400;
    PayOut({{rt2, 30}, {rt4, 10}});
    fx.PayRoyalty(rt3, fx.Db.TransferChain()->Count() + 1, 0);
    fx.Transfer(qvx2, qvx4, 1000);
    fx.Time.Data += 86400;
    PayOut({{rt2, 6}, {rt4, 2}});
  }

  std::string TimeOf(int64_t royalty) { return fx.Db.RoyaltyChain()->Get(royalty).TimeEvent.ToString(); }
  std::string StampOf(int64_t royalty) {
    return std::to_string(fx.Db.RoyaltyChain()->Get(royalty).TimeEvent.Data);
  }
  std::string Entry(int64_t royalty, const std::string& rest) {
    return "{\"index\":" + std::to_string(royalty) + ",\"time\":\"" + TimeOf(royalty) +
           "\",\"timestamp\":" + StampOf(royalty) + ",\"symbol\":\"RT\"," + rest + "}";
  }
  // What a replay from the first block reports.
  std::string FreshReport(const std::string& tail = "") {
    TWebApiRoyalty fresh(fx.Db, queries);
    return fresh.DoGet(tail);
  }
};

}  // namespace

TEST_F(RoyaltyTest, ReportsEveryRoyaltyWithTheHoldersOfItsMoment) {
  BuildHistory();
  const std::string first =
      Entry(1,
            "\"royalty_amount\":7,\"qvx_amount\":70,\"qvx_holders_count\":2,\"qvx_holders\":["
            "{\"account\":2,\"qvx_amount\":50,\"royalty_amount\":5},{\"account\":4,\"qvx_amount\":20,"
            "\"royalty_amount\":2}]");
  // Account 4 holds no coin: it is not listed and its 1.0 waits for the next royalty.
  const std::string second =
      Entry(2,
            "\"royalty_amount\":4,\"qvx_amount\":70,\"qvx_holders_count\":1,\"qvx_holders\":["
            "{\"account\":2,\"qvx_amount\":70,\"royalty_amount\":3}]");
  // The royalty of 0 in between is skipped, so it takes none of the waiting share.
  const std::string fourth =
      Entry(4,
            "\"royalty_amount\":0.8,\"qvx_amount\":70,\"qvx_holders_count\":2,\"qvx_holders\":["
            "{\"account\":2,\"qvx_amount\":60,\"royalty_amount\":0.6},{\"account\":4,\"qvx_amount\":10,"
            "\"royalty_amount\":1.2}]");
  const std::string report = api.DoGet("");
  EXPECT_EQ(report, "{\"royalty\":[" + first + "," + second + "," + fourth + "]}");
  ExpectGolden("royalty-report.json", report);
}

TEST_F(RoyaltyTest, DateKeepsTheRoyaltiesOfThatUtcDay) {
  BuildHistory();
  const std::string day2 = TimeOf(2).substr(0, 10);
  struct TCase {
    std::string Tail;
    std::vector<int64_t> Royalties;
  } cases[] = {
      {"?date=" + day2, {2}},      {"?date=" + day2 + "T23:59:59Z", {2}},
      {"?date=" + TimeOf(4), {4}}, {"?date=2020-01-01", {}},
      {"?other=1", {1, 2, 4}},
  };
  const TJSON all = TJSON::parse(api.DoGet(""))["royalty"];
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Tail);
    const TJSON reply = TJSON::parse(api.DoGet(c.Tail))["royalty"];
    ASSERT_EQ(reply.size(), c.Royalties.size());
    // Shares taken by royalties of other days stay taken.
    for (size_t i = 0; i < reply.size(); ++i) {
      EXPECT_EQ(reply[i]["index"], c.Royalties[i]);
      for (const auto& entry : all) {
        if (entry["index"] == c.Royalties[i]) {
          EXPECT_EQ(reply[i], entry);
        }
      }
    }
  }
  EXPECT_EQ(MessageOf([&] { api.DoGet("?date=yesterday"); }),
            "'yesterday' is not a valid ISO 8601 date and time");
}

// The replay kept between requests reports what a replay from the first block
// reports, whatever was added in between.
TEST_F(RoyaltyTest, KeptReplayAgreesWithAFreshOneAfterEveryBatch) {
  BuildHolders();
  EXPECT_EQ(api.DoGet(""), "{\"royalty\":[]}");
  const std::vector<std::function<void()>> batches = {
      [&] {
        PayOut({{rt2, 50}, {rt4, 20}});
      },
      [&] { fx.Transfer(qvx4, qvx2, 2000); },
      [&] {
        PayOut({{rt2, 30}, {rt4, 10}});
      },
      // A royalty of 0 after the replay ran past the end of the royalties.
      [&] { fx.PayRoyalty(rt3, fx.Db.TransferChain()->Count() + 1, 0); },
      [&] {
        fx.Transfer(qvx2, qvx4, 1000);
        PayOut({{rt2, 6}, {rt4, 2}});
      },
      // Transfers the replay passes before the royalty that ends on one of them arrives.
      [&] {
        fx.Transfer(rt3, rt2, 5);
        fx.Transfer(qvx2, qvx4, 100);
      },
      [&] { fx.PayRoyalty(rt3, fx.Db.TransferChain()->Count() - 2, 5); },
      // A new holder of the coin and of the royalty token.
      [&] {
        const int64_t account = fx.Register("late@example.com", "late", "", "late");
        const int64_t coin = fx.NewHolding(account, 1, "qLate");
        const int64_t token = fx.NewHolding(account, 2, "rLate");
        fx.Transfer(qvx2, coin, 500);
        PayOut({{rt2, 1}, {token, 3}});
      },
  };
  for (size_t i = 0; i < batches.size(); ++i) {
    SCOPED_TRACE("batch " + std::to_string(i));
    batches[i]();
    if (i % 2 == 0) api.BlocksReceived();
    EXPECT_EQ(api.DoGet(""), FreshReport());
  }
  EXPECT_EQ(TJSON::parse(api.DoGet(""))["royalty"].size(), 5u);
}

// Sliced down to a chain block or a holder per main-loop turn, the replay
// writes the report a replay at once writes, and sends it whole, as one body,
// on a connection that streams sliced replies too.
TEST_F(RoyaltyTest, SlicedReplayWritesTheWholeReport) {
  TPlainMainLoop loop;
  BuildHistory();
  for (const std::string& tail : {std::string(), "?date=" + TimeOf(2).substr(0, 10)})
    for (const bool streams : {false, true})
      for (const int64_t records : {1, 2, 5}) {
        SCOPED_TRACE(tail + (streams ? " streamed, " : " ") + std::to_string(records));
        TSlicedReplies replies;
        replies.SliceRecords = records;
        replies.SliceTime = std::chrono::hours(1);
        TWebApiRoyalty sliced(fx.Db, queries);
        sliced.BlocksPerRecord = 1;
        bool sent = false;
        int parts = 0;
        Http::TResponse response([&sent](Http::TResponse&) { sent = true; });
        if (streams)
          response.FStreamMethod = [&parts](Http::TResponse&, std::string, Http::TResponse::TStreamStep,
                                            std::function<void()>) { ++parts; };
        sliced.DoGet(response, replies, tail);
        EXPECT_TRUE(response.FSuspended);
        int turns = 0;
        while (!sent && turns < 10000) {
          loop.ProcessMessages();
          ++turns;
        }
        ASSERT_TRUE(sent);
        EXPECT_GT(turns, 1);
        EXPECT_EQ(parts, 0);
        EXPECT_EQ(std::string(response.Content.begin(), response.Content.end()), FreshReport(tail));
        EXPECT_EQ(replies.Count(), 0u);
      }
}

// A block batch carries the kept replay a slice per turn, not at once, and
// to the chains' ends: a request after the carry finds nothing left to read.
TEST_F(RoyaltyTest, ABatchCarriesTheReplayOverTurns) {
  TPlainMainLoop loop;
  TSlicedReplies replies;
  replies.SliceRecords = 1;
  replies.SliceTime = std::chrono::hours(1);
  api.BlocksPerRecord = 1;
  BuildHistory();
  // More blocks than one slice of a carry reads.
  const auto batch = [&] {
    for (int64_t i = 0; i < kReplySliceRecords + 100; ++i) fx.Transfer(qvx2, qvx4, 1 + i % 2);
    PayOut({{rt2, 4}, {rt4, 2}});
  };
  const auto request = [&](bool& held) {
    bool sent = false;
    Http::TResponse response([&sent](Http::TResponse&) { sent = true; });
    api.DoGet(response, replies, "");
    held = response.FSuspended;
    EXPECT_TRUE(loop.RunUntil([&] { return sent || !response.FSuspended; }, std::chrono::seconds(60)));
    return std::string(response.Content.begin(), response.Content.end());
  };
  batch();
  api.BlocksReceived();
  bool held = false;
  EXPECT_EQ(request(held), FreshReport());
  EXPECT_TRUE(held);
  batch();
  api.BlocksReceived();
  // Turns enough for a carry of the slowest slices, sixteen records each.
  for (int turn = 0; turn < 1000; ++turn) loop.ProcessMessages();
  EXPECT_EQ(request(held), FreshReport());
  EXPECT_FALSE(held);
}

TEST_F(RoyaltyTest, ReplayStartsAgainOnAnotherDatabase) {
  BuildHistory();
  const std::string before = api.DoGet("");
  TLedgerFixture other;
  other.Db.Close();
  fx.Db.Open("testnet", other.Folder.File("data"), nullptr);
  EXPECT_EQ(api.DoGet(""), "{\"royalty\":[]}");
  fx.Db.Open("testnet", fx.Folder.File("data"), nullptr);
  EXPECT_EQ(api.DoGet(""), before);
}

TEST_F(RoyaltyTest, WithoutTheCoinRoyaltiesHaveNoHolders) {
  BuildHolders("XYZ");
  const int64_t royalty = PayOut({{rt2, 50}});
  EXPECT_EQ(api.DoGet(""), "{\"royalty\":[" +
                               Entry(royalty,
                                     "\"royalty_amount\":5,\"qvx_amount\":0,\"qvx_holders_count\":0,"
                                     "\"qvx_holders\":[]") +
                               "]}");
}

TEST_F(RoyaltyTest, OverflowingShareFailsEveryRequest) {
  BuildHolders();
  for (int i = 0; i < 2; ++i) {
    auto transfer = fx.Db.TransferChain()->NewBlock();
    transfer.Data.Delta = std::numeric_limits<TAmount>::max();
    transfer.Data.Tkn[0].TokenID = rt3;
    transfer.Data.Tkn[1].TokenID = rt2;
    fx.AddWithMaster(*fx.Db.TransferChain(), 7, transfer);
  }
  EXPECT_EQ(MessageOf([&] { api.DoGet(""); }), "amount overflow");
  EXPECT_NO_THROW(api.BlocksReceived());
  EXPECT_EQ(MessageOf([&] { api.DoGet(""); }), "amount overflow");
}

// On the main network the coin's fixed system holders are left out with its
// owner; holdings of accounts the account chain does not reach are followed.
TEST_F(RoyaltyTest, SystemHoldersOfTheMainNetworkAreNeverCounted) {
  fx.Db.Open("mainnet", fx.Folder.File("data"), nullptr);
  BuildHolders();
  for (const int64_t account : {5960, 6654, 7000}) {
    const int64_t holding = fx.NewHolding(account, 1, "system" + std::to_string(account));
    fx.Transfer(qvxOwner, holding, 100);
  }
  const int64_t royalty = PayOut({{rt2, 50}});
  EXPECT_EQ(api.DoGet(""),
            "{\"royalty\":[" +
                Entry(royalty,
                      "\"royalty_amount\":5,\"qvx_amount\":71,\"qvx_holders_count\":3,\"qvx_holders\":["
                      "{\"account\":2,\"qvx_amount\":50,\"royalty_amount\":5},"
                      "{\"account\":4,\"qvx_amount\":20,\"royalty_amount\":0},"
                      "{\"account\":7000,\"qvx_amount\":1,\"royalty_amount\":0}]") +
                "]}");
}

// A database of genesis blocks alone: the genesis royalty is matched and reports nothing.
TEST_F(RoyaltyTest, EmptyDatabaseReportsNothing) {
  EXPECT_EQ(api.DoGet(""), "{\"royalty\":[]}");
  EXPECT_EQ(api.DoGet("?date=2023-11-14"), "{\"royalty\":[]}");
}
