/*
 * Checks the sorting of pair lists and the conversions between server records and screen records.
 * The sorts are compared through Bases, which flattens a list into one short text. The time tests
 * run in a fixed zone set up by DexLocalTime, because the conversions between UTC and local time
 * depend on the process's TZ setting.
 */
#include "DEX.Client.Records.h"

#include <ctime>

#include <gtest/gtest.h>

#include "ScopedEnv.h"

namespace {

std::string Bases(const TDexPairs& pairs) {
  std::string out;
  for (const auto& p : pairs) out += std::to_string(int(p.Volume)) + p.SymbolBase + " ";
  return out;
}

TEST(DexRecords, PairSortsAreExactAndLeaveTheSource) {
  const TDexPairs pairs{{"B", "Q", 5}, {"A", "Q", 1}, {"A", "Q", 5}};
  // Equal volumes fall back to the base symbol, and descending order reverses that too: 5A before
  // 5B going up, 5B before 5A going down.
  EXPECT_EQ(Bases(TDexPairsHelper::SortByAmount(pairs, true)), "1A 5A 5B ");
  EXPECT_EQ(Bases(TDexPairsHelper::SortByAmount(pairs, false)), "5B 5A 1A ");
  // Just the first entry is compared, since the other two are the same pair A/Q.
  EXPECT_EQ(Bases(TDexPairsHelper::SortByPair(pairs, false)).substr(0, 3), "5B ");
  EXPECT_EQ(Bases(pairs), "5B 1A 5A ");
  EXPECT_TRUE(TDexPairsHelper::SortByPercent({}, true).empty());
  // Values 1E-17 apart are different values.
  TDexPairs close{{"X", "Q", 0, 2e-17L}, {"Y", "Q", 0, 1e-17L}};
  EXPECT_EQ(TDexPairsHelper::SortByPercent(close, true)[0].SymbolBase, "Y");
  // A long list with many equal values sorts without fault.
  TDexPairs many;
  for (int i = 0; i < 1000; ++i)
    many.push_back({std::string(1, char('A' + i % 7)), "Q", static_cast<long double>(i % 3)});
  const TDexPairs sorted = TDexPairsHelper::SortByAmount(many, true);
  for (size_t i = 1; i < sorted.size(); ++i)
    EXPECT_TRUE(
        sorted[i - 1].Volume < sorted[i].Volume ||
        (sorted[i - 1].Volume == sorted[i].Volume && sorted[i - 1].SymbolBase <= sorted[i].SymbolBase));
}

TEST(DexRecords, ConversionsFromTheServer) {
  TDexServerInfoOrders orders;
  orders.InfoOrders.push_back({1, "b", "A/B"});
  orders.DexServerFilterOrder.Pair = "A/B";
  // An order's pair is blanked when the filter already names it and kept when the filter is empty.
  EXPECT_EQ(DexConvert(orders).at(0).Pair, "");
  orders.DexServerFilterOrder.Pair = "";
  EXPECT_EQ(DexConvert(orders).at(0).Pair, "A/B");

  TDexServerCandleUpdate update;
  update.Open = 1;
  update.Volume = 2;
  const TDexCandleUpdate screen = DexConvert(update);
  EXPECT_EQ(screen.Open, 1);
  EXPECT_EQ(screen.Volume, 2);
}

// A zone with daylight saving that needs no zone files: UTC+1, UTC+2 in summer.
class DexLocalTime : public ::testing::Test {
 protected:
  DexLocalTime() { ::tzset(); }
  ~DexLocalTime() override {
    // Dropped by hand: the member would otherwise outlive this body, and tzset would still read
    // the zone set for the test.
    FZone.reset();
    ::tzset();
  }
  std::unique_ptr<TScopedEnv> FZone = std::make_unique<TScopedEnv>("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
};

constexpr double kHour = 1.0 / 24;
constexpr double kSummerDay = 45474;  // 2024-07-01
constexpr double kWinterDay = 45292;  // 2024-01-01

TEST_F(DexLocalTime, TradesReachTheScreensInLocalTime) {
  const struct {
    double Utc;
    double Local;
  } rows[] = {{kSummerDay + 12 * kHour, kSummerDay + 14 * kHour},
              {kWinterDay + 12 * kHour, kWinterDay + 13 * kHour}};
  for (const auto& row : rows) {
    TDexServerTrade trade;
    trade.dtCreate = row.Utc;
    EXPECT_NEAR(DexConvert(std::vector{trade}).at(0).dtCreate, row.Local, 1e-9);
    EXPECT_NEAR(DexLocalToUtc(row.Local), row.Utc, 1e-9);
  }
}

TEST_F(DexLocalTime, AFilterCoversWholeLocalDaysInUtc) {
  const TDexServerFilterOrder filter =
      DexConvert(TDexFilterOrder{"A/B", kSummerDay + 9 * kHour, kSummerDay + 17 * kHour, true, false});
  // The filter's 09:00 to 17:00 widens to 00:00 to 23:59:59 local, which in summer is 22:00 UTC
  // the day before to 21:59:59 UTC.
  EXPECT_NEAR(filter.FromDate, kSummerDay - 2 * kHour, 1e-9);
  EXPECT_NEAR(filter.ToDate, kSummerDay + 22 * kHour - 1.0 / 86400, 1e-9);
  EXPECT_TRUE(filter.CheckBuy);
  EXPECT_FALSE(filter.CheckSell);
}

}  // namespace
