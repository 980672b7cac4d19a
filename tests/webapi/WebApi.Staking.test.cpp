/*
 * Tests the staking part of the web API on a ledger filled by each test, with a recording
 * application double, a fake signature check and a fixed date in place of the real ones. Reports
 * go through DoGet and StakeStatistics, which read the stakes written to the ledger. Commands go
 * through DoMethod, which parses the body, has the signature over its data checked and then calls
 * the application; the tests compare the recorded calls and the error texts. The settings for
 * signing come from DoSwitchNetwork and stay in force until its next call.
 */
#include "WebApi.Staking.h"

#include <gtest/gtest.h>

#include "AppCoreDouble.h"
#include "GoldenFile.h"
#include "LedgerFixture.h"
#include "Queries.Core.h"

namespace {

using namespace std::chrono;

class WebApiStaking : public testing::Test, public TLedgerFixture {
 protected:
  // Amounts of this token are kept in hundredths: a stake of 1000 is reported as 10.
  WebApiStaking() { Qvx = CreateToken(1, "QVX", "qvx", 0, 2, 0); }

  // The fake check passes the signature "good" only, and notes what it checked.
  void Verify(const std::string& text, const std::string& sign, const std::string& keyFile) {
    // Noted before the check can fail, so a refused signature leaves an entry too and an empty
    // list proves that no check ran.
    Checked.push_back(text + " " + sign + " " + keyFile);
    Require(sign == "good", "invalid sign");
  }
  // The failure of a command; "" when it was carried out.
  std::string Command(const std::string& method, const std::string& body) {
    // A command that succeeds must also reply with an empty text; the expectation inside reports
    // any other reply.
    const std::string message = MessageOf([&] { EXPECT_EQ(Api.DoMethod(method, body), ""); });
    return message == "no exception" ? "" : message;
  }
  static std::string Signed(const std::string& data) { return "{\"data\":" + data + ",\"sign\":\"good\"}"; }

  int64_t Qvx = 0;
  // Fixed so that expected periods stay constant: from here 1 month is 31 days, and 12 months are
  // 366, as they span 29 February 2024.
  year_month_day Today{2024y / January / 15d};
  std::vector<std::string> Checked;
  TQueriesCore Queries{Db};
  TAppCoreDouble App;
  // Declared last because it is built from Queries and App, and members are built in the order of
  // declaration. Its callbacks use Checked and Today through the fixture.
  TWebApiStaking Api{Db, Queries, App,
                     [this](const std::string& text, const std::string& sign, const std::string& keyFile) {
                       Verify(text, sign, keyFile);
                     },
                     [this] { return Today; }};
};

TEST_F(WebApiStaking, ReportsTheActiveStakesAndTheirDayAndMonthTables) {
  const int64_t seven = NewHolding(7, Qvx, ""), nine = NewHolding(9, Qvx, "");
  NewHolding(9, CreateToken(1, "ABC", "abc", 100, 0, 0), "");  // nothing staked: not a QVX holding
  const int64_t month = Stake(seven, 1000, 30, 5);
  // 200 days fall between the ranges of the 6 month bucket (up to 186) and the 9 month bucket
  // (from 252), so the stake shows in the day table and the summary alone.
  const int64_t odd = Stake(seven, 250, 200, 0);  // in no month bucket
  const int64_t year = Stake(nine, 500, 365, 0);
  Unstake(Stake(nine, 700, 90, 0));  // ended: in no table

  // 1000 + 250 + 500 = 1750 hundredths, hence 17.5; the ended 700 counts nowhere, and account 7
  // counts once for its two stakes.
  const std::string summary =
      "\"stakes_symbol\":\"QVX\",\"stakes_count\":3,\"stakes_amount\":17.5,\"stakes_accounts\":2";
  // The day table has rows just for periods in use, while the month table lists its five buckets
  // even when they are zero.
  const std::string tables =
      "\"stakes_days\":[{\"days\":30,\"stakes_count\":1,\"stakes_amount\":10},"
      "{\"days\":200,\"stakes_count\":1,\"stakes_amount\":2.5},"
      "{\"days\":365,\"stakes_count\":1,\"stakes_amount\":5}],"
      "\"stakes_months\":[{\"months\":1,\"stakes_count\":1,\"stakes_amount\":10},"
      "{\"months\":3,\"stakes_count\":0,\"stakes_amount\":0},"
      "{\"months\":6,\"stakes_count\":0,\"stakes_amount\":0},"
      "{\"months\":9,\"stakes_count\":0,\"stakes_amount\":0},"
      "{\"months\":12,\"stakes_count\":1,\"stakes_amount\":5}]";
  ASSERT_EQ(std::vector<int64_t>({month, odd, year}), std::vector<int64_t>({1, 2, 3}));
  // Account 7's two stakes newest first, then account 9's active one.
  const std::string report = Api.DoGet("");
  ExpectGolden("staking-report.json", report);
  EXPECT_EQ(Api.DoGet("?x=1"), report);

  // The platform totals' pieces.
  TJSON totals = TJSON::object();
  const TStakeStatistics statistics = Api.StakeStatistics();
  // Both append to the caller's object, so the order of these two calls is the order of the
  // members in the text compared below.
  statistics.AddSummary(totals);
  statistics.AddTables(totals);
  EXPECT_EQ(JSONText(totals), "{" + summary + "," + tables + "}");
}

TEST_F(WebApiStaking, FillsTheMonthBucketsAtTheirEdges) {
  const int64_t holding = NewHolding(7, Qvx, "");
  // A bucket of n months takes 28n to 31n days, both ends included: 84 and 93 belong to 3 months.
  // 27, 32 and 373 lie just outside, so ten of the thirteen stakes fill the five buckets, two in
  // each.
  for (uint32_t days : {27u, 28u, 31u, 32u, 84u, 93u, 168u, 186u, 252u, 279u, 336u, 372u, 373u})
    Stake(holding, 100, days, 0);
  const TStakeStatistics statistics = Api.StakeStatistics();
  EXPECT_EQ(statistics.Days.size(), 13u);
  for (const TStakeBucket& bucket : statistics.Months) {
    EXPECT_EQ(bucket.Count, 2);
    EXPECT_EQ(bucket.Amount, 200u);
  }
}

TEST_F(WebApiStaking, RefusesStakesOfAnotherTokenAndAPathAfterTheRoute) {
  EXPECT_EQ(
      Api.DoGet(""),
      "{\"total\":{\"stakes_delegate\":[],\"stakes_symbol\":\"QVX\",\"stakes_count\":0,\"stakes_amount\":0,"
      "\"stakes_accounts\":0},\"staking\":[],\"stakes_days\":[],\"stakes_months\":["
      "{\"months\":1,\"stakes_count\":0,\"stakes_amount\":0},{\"months\":3,\"stakes_count\":0,"
      "\"stakes_amount\":0},{\"months\":6,\"stakes_count\":0,\"stakes_amount\":0},{\"months\":9,"
      "\"stakes_count\":0,\"stakes_amount\":0},{\"months\":12,\"stakes_count\":0,\"stakes_amount\":0}]}");
  EXPECT_EQ(MessageOf([&] { Api.DoGet("list"); }), "bad request 'list'");
  // Comes last, since one stake of another token makes the whole report fail from here on.
  Stake(NewHolding(7, CreateToken(1, "ABC", "abc", 100, 0, 0), ""), 10, 30, 0);
  EXPECT_EQ(MessageOf([&] { Api.DoGet(""); }), "invalid token");
}

TEST_F(WebApiStaking, CountsTheDaysOfAStakingPeriodFromToday) {
  const struct {
    year_month_day Today;
    int32_t Months, Days;
  } cases[] = {
      {2022y / March / 15d, 12, 365}, {2024y / January / 15d, 12, 366},  {2023y / March / 1d, 12, 366},
      {2023y / January / 15d, 3, 90}, {2023y / November / 30d, 3, 91},   {2024y / January / 31d, 1, 29},
      {2023y / January / 31d, 1, 28}, {2024y / February / 29d, 12, 365}, {2023y / December / 31d, 6, 182},
  };
  // The period ends on the same day of the later month, or on that month's last day if it is
  // shorter: 30 November 2023 plus 3 months gives 29 February 2024, which is 91 days.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Today.year()) << "-" << unsigned(c.Today.month()) << "-"
                                    << unsigned(c.Today.day()) << " + " << c.Months);
    EXPECT_EQ(StakingDays(c.Today, c.Months), c.Days);
  }
}

TEST_F(WebApiStaking, StakesAndUnstakesForTheLoggedInAccount) {
  // An empty Error means the command succeeds, and an empty Call that nothing may reach the
  // application. The id 4294967308 is 2^32 + 12, which would pass for stake 12 if it were cut to
  // 32 bits.
  const struct {
    std::string Method, Data, Error, Call;
  } cases[] = {
      {"stake", R"({"currency":"QVX","amount":12.5,"delegate_account_id":7,"stake_months":12})", "",
       "StakeToken QVX 12.5 0 366"},
      {"stake/", R"({"currency":"QVX","amount":1,"delegate_account_id":0,"stake_months":1})", "",
       "StakeToken QVX 1 0 31"},
      {"stake", R"({"currency":"qvx","amount":1,"delegate_account_id":0,"stake_months":1})", "invalid token",
       ""},
      {"stake", R"({"currency":"QVX","amount":1,"delegate_account_id":0,"stake_months":2})",
       "invalid staking period", ""},
      {"stake", R"({"currency":"QVX","amount":1,"stake_months":1})", "wrong member delegate_account_id", ""},
      {"stake", R"({"currency":"QVX","delegate_account_id":0,"stake_months":1})", "wrong member amount", ""},
      {"unstake", R"({"stake_id":12})", "", "UnstakeToken 12"},
      {"unstake", R"({"stake_id":4294967308})", "invalid stake id", ""},
      {"unstake", R"({"id":12})", "wrong member stake_id", ""},
      {"list", R"({"stake_id":12})", "unknown method 'list'", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Method + " " + c.Data);
    App.Calls.clear();
    EXPECT_EQ(Command(c.Method, Signed(c.Data)), c.Error);
    EXPECT_EQ(App.Calls, c.Call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Call});
  }
  // Compares the start of the message alone, as the rest depends on the parser.
  EXPECT_EQ(Command("unstake", "{\"data\":").rfind("not valid JSON", 0), 0u);
  EXPECT_EQ(Command("unstake", "[1]"), "wrong JSON");
  EXPECT_EQ(Command("unstake", "{\"data\":1,\"sign\":\"good\"}"), "wrong member data");
  EXPECT_TRUE(App.Calls.empty());
}

TEST_F(WebApiStaking, ChecksTheSignatureOfDataAsReceived) {
  // Members keep their order and numbers their text; another "data" deeper
  // down or inside a text is not the signed one.
  const std::string body =
      R"({"x":{"data":1}, "data" : { "stake_id" : 12, "note" : "\"data\":é/", "f" : 1.50 }, "sign":"good"})";
  EXPECT_EQ(Command("unstake", body), "");
  // The checked text is data written compactly: spaces between tokens go and the slash is escaped,
  // while 1.50 keeps its final zero, which a round trip through a number would lose.
  EXPECT_EQ(Checked,
            std::vector<std::string>{R"({"stake_id":12,"note":"\"data\":é\/","f":1.50} good staking.pub)"});
  EXPECT_EQ(App.Calls, std::vector<std::string>{"UnstakeToken 12"});

  App.Calls.clear();
  EXPECT_EQ(Command("unstake", R"({"data":{"stake_id":12},"sign":"bad"})"), "invalid sign");
  EXPECT_EQ(Command("unstake", R"({"data":{"stake_id":12}})"), "wrong member sign");
  EXPECT_TRUE(App.Calls.empty());

  // Unsigned commands run once the network's configuration says so; another
  // key file is used when named.
  const nlohmann::json unsigned_ = {{"staking", {{"sign_require", false}}}};
  Api.DoSwitchNetwork("testnet", &unsigned_);
  Checked.clear();
  EXPECT_EQ(Command("unstake", R"({"data":{"stake_id":12}})"), "");
  // With signing off the check is skipped altogether, not merely passed.
  EXPECT_TRUE(Checked.empty());
  EXPECT_EQ(App.Calls, std::vector<std::string>{"UnstakeToken 12"});

  // A null sign_require counts as not given, so the requirement switched off above returns to its
  // default.
  const nlohmann::json otherKey = {{"staking", {{"key_file", "other.pub"}, {"sign_require", nullptr}}}};
  Api.DoSwitchNetwork("testnet", &otherKey);
  EXPECT_TRUE(Api.SignRequire());
  EXPECT_EQ(Api.KeyFileName(), "other.pub");
  // Without a configuration both settings fall back to their defaults; nothing carries over from
  // the network before.
  Api.DoSwitchNetwork("testnet", nullptr);
  EXPECT_TRUE(Api.SignRequire());
  EXPECT_EQ(Api.KeyFileName(), "staking.pub");
  // A key file of the wrong type is an error, not a reason to use the default.
  const nlohmann::json wrongKey = {{"staking", {{"key_file", 5}}}};
  EXPECT_THROW(Api.DoSwitchNetwork("testnet", &wrongKey), EConvertError);
}

}  // namespace
