#include "Web.RefusalLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct TRecordedLog {
  std::vector<std::string> Lines;
  TRefusalLog Log;
  explicit TRecordedLog(size_t maxAddresses = kMaxRefusalAddresses)
      : Log([this](const std::string& line) { Lines.push_back(line); }, maxAddresses, 60000) {}
};

}  // namespace

TEST(RefusalLog, WritesTheFirstOfAMinuteAndSumsUpTheRest) {
  TRecordedLog log;
  // Near the tick's wrap, which a minute may span.
  const uint32_t start = UINT32_MAX - 20000;
  log.Log.Refused("a", "refused a 1", start);
  for (int i = 0; i < 5; ++i) log.Log.Refused("a", "refused a again", start + 1000 * uint32_t(i));
  log.Log.Refused("b", "refused b 1", start + 30000);
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"refused a 1", "refused b 1"}));
  log.Log.Flush(start + 59999);
  EXPECT_EQ(log.Lines.size(), 2u);
  // Once a's minute is over its count is written; b's minute goes on.
  log.Log.Flush(start + 60000);
  // Written at the minute's end: the refusals it sums came 60 s to 56 s before.
  EXPECT_EQ(log.Lines.back(), "5 more like this from a from 60.000 s to 56.000 s before this line");
  EXPECT_EQ(log.Log.AddressCount(), 1u);
  // A refusal after the minute starts a minute of its own; a minute with none
  // after its first leaves no summary.
  log.Log.Refused("a", "refused a 2", start + 70000);
  log.Log.Flush(start + 200000);
  EXPECT_EQ(log.Lines,
            (std::vector<std::string>{"refused a 1", "refused b 1",
                                      "5 more like this from a from 60.000 s to 56.000 s before this line",
                                      "refused a 2"}));
  EXPECT_EQ(log.Log.AddressCount(), 0u);
}

TEST(RefusalLog, FollowsABoundedNumberOfAddresses) {
  TRecordedLog log(3);
  for (uint32_t round = 0; round < 2; ++round)
    for (int peer = 0; peer < 1000; ++peer)
      log.Log.Refused("peer " + std::to_string(peer), "refused " + std::to_string(peer), 1000 + round);
  EXPECT_EQ(log.Log.AddressCount(), 3u);
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"refused 0", "refused 1", "refused 2"}));
  // Stopping writes every count, its minute over or not, however long after
  // the refusals it sums.
  log.Log.FlushAll(3600000);
  EXPECT_EQ(log.Lines.size(), 7u);
  std::sort(log.Lines.begin() + 3, log.Lines.begin() + 6);
  EXPECT_EQ(std::vector<std::string>(log.Lines.begin() + 3, log.Lines.begin() + 6),
            (std::vector<std::string>{
                "1 more like this from peer 0 from 3598.999 s to 3598.999 s before this line",
                "1 more like this from peer 1 from 3598.999 s to 3598.999 s before this line",
                "1 more like this from peer 2 from 3598.999 s to 3598.999 s before this line"}));
  EXPECT_EQ(log.Lines[6],
            "1994 more like this from other addresses from 3599.000 s to 3598.999 s before this line");
  EXPECT_EQ(log.Log.AddressCount(), 0u);
}
