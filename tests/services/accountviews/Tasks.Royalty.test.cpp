/*
 * Checks how schedule text becomes run times and how the royalty task waits for a run, sends the
 * requests and retries the lost ones. The task gets its settings from DoSwitchNetwork and its
 * tokens from SetAccount, then arms a timer in a manual loop. Fire moves a fake clock on by the
 * timer's interval and runs the tick, and the task's send callback passes each request to the
 * Token contract. Payments reach the ledger that way, and the tests call UpdateTimer afterwards to
 * let the task see them.
 */
#include "Tasks.Royalty.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Lib.Exceptions.h"
#include "Tasks.Schedule.h"
#include "TokenFixture.h"
#include "ViewsFixture.h"

namespace {

using namespace std::chrono;

// 1970-01-01 as a TDateTime, which counts days and keeps the time of day in the fraction.
constexpr double kUnixEpochDateTime = 25569;

TDateTime At(const std::string& text) { return TUnixTime::FromString(text).ToDateTime(); }
TDateTime FromSeconds(int64_t seconds) { return kUnixEpochDateTime + double(seconds) / 86400; }
// Rounds to whole seconds, because a time held as a fraction of a day is rarely exact; the tests
// compare times through this.
int64_t ToSeconds(TDateTime time) { return std::llround((time - kUnixEpochDateTime) * 86400); }

// Each row: a schedule, a moment, and the next run after it ("" for none).
TEST(Schedule, NextRunTimes) {
  // The text reads minute, hour, day. The next run is strictly after the moment given: from the
  // 15th at 00:00, "0 0 1,15" goes on to April 1. Days are clamped to the month, so 31 gives April
  // 30 and 0 gives the 1st, and a lone * counts as day 1. When no day is left in the month, the
  // first day as written is taken in the next one: "15,1" from March 16 gives April 15, not April
  // 1.
  struct TCase {
    const char* Text;
    const char* From;
    const char* Next;
  } cases[] = {
      {"0 0 1,15 * *", "2024-03-10T12:00:00Z", "2024-03-15T00:00:00Z"},
      {"0 0 1,15 * *", "2024-03-20T00:00:00Z", "2024-04-01T00:00:00Z"},
      {"0 0 1,15 * *", "2024-03-15T00:00:00Z", "2024-04-01T00:00:00Z"},
      {"30 10 1,15 * *", "2024-03-15T09:00:00Z", "2024-03-15T10:30:00Z"},
      {"30 10 1,15 * *", "2024-03-15T11:00:00Z", "2024-04-01T10:30:00Z"},
      {"0 0 31 * *", "2024-04-10T00:00:00Z", "2024-04-30T00:00:00Z"},
      {"0 0 31 * *", "2024-02-10T00:00:00Z", "2024-02-29T00:00:00Z"},
      {"0 0 * * *", "2024-03-10T00:00:00Z", "2024-04-01T00:00:00Z"},
      {"0 0 40 * *", "2024-03-10T00:00:00Z", "2024-03-31T00:00:00Z"},
      {"0 0 0 * *", "2024-03-10T00:00:00Z", "2024-04-01T00:00:00Z"},
      {"0 0 5-7 * *", "2024-03-05T12:00:00Z", "2024-03-06T00:00:00Z"},
      {"0 0 31 * *", "2024-12-31T01:00:00Z", "2025-01-31T00:00:00Z"},
      // Days in the order written.
      {"0 0 15,1 * *", "2024-03-10T00:00:00Z", "2024-03-15T00:00:00Z"},
      {"0 0 15,1 * *", "2024-03-16T00:00:00Z", "2024-04-15T00:00:00Z"},
      // Tabs and U+0008 separate like blanks.
      {"0\t0\t1,15", "2024-03-10T00:00:00Z", "2024-03-15T00:00:00Z"},
      {"15\b6\b1,15", "2024-03-10T00:00:00Z", "2024-03-15T06:15:00Z"},
      // No day: nothing to run.
      {"0 0 5-3 * *", "2024-03-10T00:00:00Z", ""},
      {"0 0", "2024-03-10T00:00:00Z", ""},
      {"", "2024-03-10T00:00:00Z", ""},
  };
  for (const TCase& c : cases) {
    const TSchedule schedule = TSchedule::Create(c.Text);
    const TDateTime next = schedule.GetNextTime(At(c.From));
    if (*c.Next == 0) {
      EXPECT_TRUE(schedule.Days.empty()) << c.Text;
      EXPECT_EQ(next, 0) << c.Text;
    } else {
      EXPECT_EQ(ToSeconds(next), ToSeconds(At(c.Next))) << c.Text << " from " << c.From;
    }
  }
}

// A doubled blank is refused too, as it leaves an empty value. The message names the setting,
// whichever value was bad. A reversed range such as 5-3 is no error; it yields no day.
TEST(Schedule, RefusesWhatIsNoTime) {
  for (const char* text : {"0 24 1", "60 0 1", "-1 0 1", "x 0 1", "0 y 1", "0 0 a-3", "0 0 1-b", "0  0 1"}) {
    try {
      TSchedule::Create(text);
      ADD_FAILURE() << text;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "invalid value \"tasks.royalty.schedule\"") << text;
    }
  }
}

// Account 3 holds two tokens whose last royalty was paid five days before the
// run; requests go through the real Token contract.
class RoyaltyTaskTest : public TTokenFixture {
 protected:
  RoyaltyTaskTest() {
    // The run lies a day before the real clock, so the contract's blocks
    // (stamped with the real time) come after it.
    const int64_t realNow = TUnixTime::Now().Data;
    // The division drops the time of day, leaving midnight UTC: 1,000,000 - 86,400 = 913,600
    // becomes 864,000.
    RunTime = (realNow - 86400) / 86400 * 86400;
    // 50 hours ahead of the run, so that the wait needs two full day steps and a short last one.
    Clock = (RunTime - 50 * 3600) * 1000;
    const auto day = year_month_day(floor<days>(sys_seconds(seconds(RunTime)))).day();
    Schedule = "0 0 " + std::to_string(unsigned(day)) + " * *";

    const int64_t rta = CreateToken(kPlatform, "RTA", "royalty a", 0, 2, 0);
    const int64_t rtb = CreateToken(kPlatform, "RTB", "royalty b", 0, 2, 0);
    TokenA = Fund(kPlatform, rta, 100'000);
    TokenB = Fund(kPlatform, rtb, 100'000);
    // With a single day in the schedule, the first scheduled time after these payments is RunTime.
    Time.Data = RunTime - 5 * 86400;
    PayRoyalty(TokenA, 0, 0);
    PayRoyalty(TokenB, 0, 0);
  }

  // The callbacks capture the fixture and read Clock at each call, so a task made earlier sees the
  // time that Fire sets.
  TRoyaltyTaskEnv Env() {
    return {[this] { return kUnixEpochDateTime + double(Clock) / 86'400'000; },
            [this](const std::string& line) { Lines.push_back(line); },
            [this](int64_t token, const std::string& holders) {
              // Recorded before the drop check, so Sent also lists requests that get lost.
              Sent.push_back(token);
              EXPECT_EQ(holders, "QVX");
              if (!Dropped.contains(token)) {
                EXPECT_EQ(ErrorOf(As(kPlatform, Key(0)).GetRequestRoyalty(token, holders)), "");
              }
            }};
  }
  // Fires the one armed timer after its interval.
  void Fire() {
    ASSERT_EQ(Loop.Timers.size(), 1u);
    // Copies the pair, so the callback outlives the clear below. The clear must come before the
    // tick, which may arm the next timer.
    const auto [interval, tick] = Loop.Timers.begin()->second;
    Clock += interval.count();
    Loop.Timers.clear();
    tick();
  }
  int CountLines(const std::string& start) const {
    int count = 0;
    for (const std::string& line : Lines) count += line.starts_with(start);
    return count;
  }

  TManualLoop Loop;
  int64_t RunTime = 0;
  int64_t Clock = 0;  // ms since 1970, UTC
  std::string Schedule;
  int64_t TokenA = 0, TokenB = 0;
  std::vector<std::string> Lines;
  std::vector<int64_t> Sent;
  std::set<int64_t> Dropped;
};

TEST_F(RoyaltyTaskTest, OtherAccountsScheduleNothing) {
  TRoyaltyTask task(Db, Queries, Env());
  task.DoSwitchNetwork("testnet", nlohmann::json{{"tasks", {{"royalty", {{"schedule", Schedule}}}}}});
  task.SetAccount(2);
  task.UpdateTimer();
  EXPECT_TRUE(task.Tokens().empty());
  EXPECT_TRUE(Loop.Timers.empty());
  EXPECT_TRUE(Lines.empty());
}

TEST_F(RoyaltyTaskTest, ARunADayAwayIsReachedInDaySteps) {
  TRoyaltyTask task(Db, Queries, Env());
  task.DoSwitchNetwork("testnet", nlohmann::json{{"tasks", {{"royalty", {{"schedule", Schedule}}}}}});
  task.SetAccount(kPlatform);
  ASSERT_EQ(task.Tokens().size(), 2u);
  EXPECT_EQ(ToSeconds(task.RoyaltyTime()), RunTime);
  ASSERT_EQ(Lines.size(), 1u);
  EXPECT_TRUE(Lines[0].starts_with("Waiting royalty time: ")) << Lines[0];
  // The extra 1000 ms is there because the task aims one second past the run time.
  EXPECT_NE(Lines[0].find(" UTC (" + std::to_string(50 * 3'600'000 + 1000) + " ms left)"), std::string::npos)
      << Lines[0];
  ASSERT_EQ(Loop.Timers.size(), 1u);
  EXPECT_EQ(Loop.Timers.begin()->second.first, milliseconds(kRoyaltyMaxTimerStep));

  // Blocks while waiting change nothing.
  task.UpdateTimer();
  EXPECT_EQ(Lines.size(), 1u);

  Fire();
  EXPECT_EQ(Lines.back(), "Continue royalty timer (" + std::to_string(26 * 3'600'000 + 1000) + " ms left)");
  Fire();
  EXPECT_EQ(Lines.back(), "Continue royalty timer (" + std::to_string(2 * 3'600'000 + 1000) + " ms left)");
  EXPECT_TRUE(Sent.empty());

  // The run: both tokens are sent; the second request is lost on its way.
  Dropped = {TokenB};
  // The last 2 hours and 1 second pass, and the run starts.
  Fire();
  EXPECT_EQ(Sent, (std::vector<int64_t>{TokenA, TokenB}));
  EXPECT_EQ(CountLines("Send royalty transactions for holders QVX tokens"), 1);
  EXPECT_EQ(CountLines("Send RTA royalty transaction"), 1);
  EXPECT_EQ(CountLines("Send RTB royalty transaction"), 1);
  EXPECT_TRUE(Lines.back().starts_with("Waiting for re-execute royalty: ")) << Lines.back();
  // 1801000 ms is 30 minutes plus the same extra second.
  EXPECT_NE(Lines.back().find("(1801000 ms left)"), std::string::npos) << Lines.back();

  // The chain shows only the first payment: the run stays, and the retry
  // sends the missing one alone.
  task.UpdateTimer();
  EXPECT_EQ(ToSeconds(task.RoyaltyTime()), RunTime);
  Dropped.clear();
  Sent.clear();
  Fire();
  EXPECT_EQ(Sent, (std::vector<int64_t>{TokenB}));

  // Both arrived: the next scheduled time replaces the retry.
  task.UpdateTimer();
  // The same day of the next month is at least 28 days away, even from January 31 to February 28,
  // so 27 days is a bound that holds in any month.
  EXPECT_GT(task.RoyaltyTime(), FromSeconds(RunTime + 27 * 86400));
  EXPECT_TRUE(Lines.back().starts_with("Waiting royalty time: ")) << Lines.back();
  EXPECT_EQ(Loop.Timers.size(), 1u);

  task.SetAccount(0);
  EXPECT_EQ(Lines.back(), "Stop royalty timer");
  EXPECT_TRUE(Loop.Timers.empty());
}

// A token that never paid royalty keeps its retry when the others' payments
// arrive: the run stays until every token has paid.
TEST_F(RoyaltyTaskTest, ATokenThatNeverPaidKeepsItsRetry) {
  // Unlike the two tokens of the fixture, this one has no earlier royalty on the chain.
  const int64_t tokenC = Fund(kPlatform, CreateToken(kPlatform, "RTC", "royalty c", 0, 2, 0), 100'000);
  TRoyaltyTask task(Db, Queries, Env());
  task.DoSwitchNetwork("testnet", nlohmann::json{{"tasks", {{"royalty", {{"schedule", Schedule}}}}}});
  task.SetAccount(kPlatform);
  ASSERT_EQ(task.Tokens().size(), 3u);
  Dropped = {tokenC};
  while (Sent.empty()) Fire();
  EXPECT_EQ(Sent, (std::vector<int64_t>{TokenA, TokenB, tokenC}));

  task.UpdateTimer();
  EXPECT_EQ(ToSeconds(task.RoyaltyTime()), RunTime) << "the run stays while a token has not paid";
  Dropped.clear();
  Sent.clear();
  Fire();
  EXPECT_EQ(Sent, (std::vector<int64_t>{tokenC}));
  task.UpdateTimer();
  EXPECT_GT(task.RoyaltyTime(), FromSeconds(RunTime + 27 * 86400));
}

TEST_F(RoyaltyTaskTest, AScheduleWithoutADayLeavesTheTaskIdle) {
  TRoyaltyTask task(Db, Queries, Env());
  task.DoSwitchNetwork("testnet", nlohmann::json{{"tasks", {{"royalty", {{"schedule", "0 0 9-2"}}}}}});
  task.SetAccount(kPlatform);
  EXPECT_TRUE(Loop.Timers.empty());
  EXPECT_EQ(Lines, (std::vector<std::string>{"Royalty schedule has no day: no royalty is sent"}));
  EXPECT_THROW(
      task.DoSwitchNetwork("testnet", nlohmann::json{{"tasks", {{"royalty", {{"schedule", "0 25 1"}}}}}}),
      EConvertError);
  // Without settings the task falls back to the 1st and the 15th, even after the refused schedule
  // above.
  task.DoSwitchNetwork("testnet", nullptr);
  EXPECT_EQ(task.Schedule().Days, (TSchedule::TValues{1, 15}));
}

}  // namespace
