/*
 * Checks how data candles turn into positions, price labels and time ticks on a chart. At fixes
 * the transform's clock, InitStartInterval then picks the interval and sets FirstTime, and
 * AddDataCandle places candles relative to it; the tests that expect candles back keep that order.
 * A data candle carries its end time, while its position comes from its start, with 1000 positions
 * to a candle.
 */
#include "UI.CandlesTransform.h"

#include <gtest/gtest.h>

#include "Lib.Exceptions.h"
#include "UI.Chart.Time.h"

namespace {

QDateTime UtcMoment(int year, int month, int day, int hour = 0, int minute = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

int64_t UnixOf(int year, int month, int day, int hour = 0) {
  return UtcMoment(year, month, day, hour).toSecsSinceEpoch();
}

// A transform whose clock stands at `now`.
TCandlesTransform At(const QDateTime& now) {
  // Captured by copy, so the clock does not depend on the caller's temporary moment, which is gone
  // once the transform is built.
  return TCandlesTransform([now] { return now; });
}

// Opens at the minimum and closes at the maximum, so two numbers fix all four prices. The time
// given is the candle's end.
TDataCandle Data(int64_t time, long double min, long double max) {
  TDataCandle candle;
  candle.Time = time;
  candle.DateTime = ChartDateTime(QDateTime::fromSecsSinceEpoch(time));
  candle.Min = candle.Open = min;
  candle.Max = candle.Close = max;
  candle.Volume = 1;
  return candle;
}

std::vector<std::string> Texts(const TMeasures& labels) {
  std::vector<std::string> texts;
  for (const TMeasure& label : labels) texts.push_back(label.Text);
  return texts;
}

// The top label is the multiple of the step at or below the maximum, plus one step: for 100 .. 105
// with step 1.5 that is 105 + 1.5 = 106.5. The bottom one is the first multiple below the minimum,
// 99 here and -3 for a minimum of 0 with step 3. Equal prices give step 0 and no labels.
TEST(CandlesTransform, PriceLabelsRunFromAStepAboveToAStepBelow) {
  const struct {
    long double Min, Max, Step;
    std::vector<std::string> Labels;
  } cases[] = {
      {100, 105, 1.5L, {"106.5", "105.0", "103.5", "102.0", "100.5", "99.0"}},
      {0, 10, 3, {"12.0", "9.0", "6.0", "3.0", "0.0", "-3.0"}},
      {0, 11, 5, {"15", "10", "5", "0", "-5"}},
      {42, 42, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.Max));
    EXPECT_EQ(NiceStep(c.Max - c.Min).Step, c.Step);
    TCandlesTransform transform = At(UtcMoment(2024, 1, 10, 12));
    transform.InitStartInterval(TCandlesTransform::kMinute);
    transform.AddDataCandle(1, {Data(transform.FirstTime + 600, c.Min, c.Max)});
    EXPECT_EQ(Texts(transform.GetValueMeasure()), c.Labels);
  }
  // A range too narrow for its prices' precision still ends.
  TCandlesTransform transform = At(UtcMoment(2024, 1, 10, 12));
  transform.InitStartInterval(TCandlesTransform::kMinute);
  // The ends differ by at most about 1e12 on a price of 1e30, where a small step can be lost to
  // rounding.
  transform.AddDataCandle(1, {Data(transform.FirstTime + 600, 1e30L, 1e30L * (1 + 1e-18L))});
  EXPECT_LE(transform.GetValueMeasure().size(), 1000u);
}

TEST(CandlesTransform, WeeksStartOnMondayAndTheWindowCoversItsSpan) {
  TCandlesTransform transform = At(UtcMoment(2024, 1, 10, 12));
  transform.InitStartInterval(TCandlesTransform::kWeek);
  // These times pin where the week changes: Monday and Wednesday midnight still belong to the week
  // from 25 December, Thursday noon already to the one from 1 January.
  const struct {
    int64_t Time, Start;
  } weeks[] = {{UnixOf(2024, 1, 4, 12), UnixOf(2024, 1, 1)},
               {UnixOf(2024, 1, 1), UnixOf(2023, 12, 25)},
               {UnixOf(2024, 1, 3), UnixOf(2023, 12, 25)}};
  for (const auto& w : weeks) EXPECT_EQ(transform.CandleStartTime(w.Time), w.Start) << w.Time;
  // "week" asks from 280 days back.
  EXPECT_EQ(ChartQDateTime(transform.GetStartDateTime()),
            UtcMoment(2024, 1, 10, 12).toLocalTime().addDays(-280));
  // One minute: before any candle the end is sixty candles after the start.
  transform.InitStartInterval(TCandlesTransform::kMinute);
  EXPECT_EQ(transform.GetTime(), 60000);
  const TElapses ticks = transform.GetElapsesMeasure();
  ASSERT_FALSE(ticks.empty());
  EXPECT_LE(ticks.front().Time, 0);
  EXPECT_GT(ticks.back().Time, 60000);
  EXPECT_LE(ticks[ticks.size() - 2].Time, 60000) << "the list ends with the first tick past the end";
}

TEST(CandlesTransform, FiveMinuteCandlesArePlacedByTheirStart) {
  TCandlesTransform transform = At(UtcMoment(2024, 3, 5, 9, 2));
  transform.InitStartInterval(2);
  // The candle starts 1920 s after the first time; 1920 / 300 drops to 6 whole candles, so its
  // position is 6000 and the last time 7000.
  const int64_t end = transform.FirstTime + 7 * 300 + 120;
  const TCandles candles = transform.AddDataCandle(2, {Data(end, 1, 2)});
  ASSERT_EQ(candles.size(), 1u);
  EXPECT_EQ(candles[0].Time, (end - 300 - transform.FirstTime) / 300 * 1000);
  EXPECT_EQ(candles[0].Duration, 1000);
  EXPECT_EQ(candles[0].Title,
            QDateTime::fromSecsSinceEpoch(end - 300).toString("dd.MM.yyyy hh:mm").toStdString());
  EXPECT_EQ(transform.GetLastTime(), candles[0].Time + 1000);
}

TEST(CandlesTransform, MonthCandlesHaveAPositionEachAndTicksEverySixMonths) {
  TCandlesTransform transform = At(UtcMoment(2024, 7, 15, 12));
  transform.InitStartInterval(TCandlesTransform::kMonth);
  ASSERT_EQ(transform.FirstTime, UnixOf(2021, 1, 1)) << "a window start in March 2021 gives its year";
  TDataCandles data;
  for (int month = 0; month < 24; ++month) {
    // A candle's time is its end: the start of the next month.
    const QDate next = QDate(2021, 1, 1).addMonths(month + 1);
    data.push_back(Data(UnixOf(next.year(), next.month(), 1), 1, 2));
  }
  const TCandles candles = transform.AddDataCandle(12, data);
  ASSERT_EQ(candles.size(), 24u);
  for (int month = 0; month < 24; ++month) {
    SCOPED_TRACE(month);
    // Months differ in length, yet each takes 1000 positions, so position 5000 must lead back to 1
    // June 2021.
    EXPECT_EQ(candles[month].Time, month * 1000);
    const QDate start = QDate(2021, 1, 1).addMonths(month);
    EXPECT_EQ(transform.PositionToDateTime(candles[month].Time),
              ChartDateTime(QDateTime(start, QTime(0, 0), Qt::UTC)));
  }
  const TElapses ticks = transform.GetElapsesMeasure();
  ASSERT_GE(ticks.size(), 5u);
  for (size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i].Time, static_cast<int64_t>(i) * 6000);
}

TEST(CandlesTransform, CodesOutsideOneToTwelveAreRefusedWithTheStateUnchanged) {
  TCandlesTransform blank = At(UtcMoment(2024, 1, 10));
  // Without InitStartInterval the code is still 0, which the message names.
  try {
    blank.AddDataCandle(1, {Data(UnixOf(2024, 1, 10), 1, 2)});
    ADD_FAILURE() << "candles taken without an interval";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "candles transform: invalid interval code: 0");
  }
  TCandlesTransform transform = At(UtcMoment(2024, 1, 10));
  transform.InitStartInterval(5);
  transform.AddDataCandle(5, {Data(transform.FirstTime + 7200, 1, 2)});
  // The nearest codes on either side of 1 .. 12. The state is noted before each try, so a half
  // done change would show.
  for (int32_t code : {0, 13}) {
    const int64_t first = transform.FirstTime, last = transform.LastTime;
    const TDateTime start = transform.StartDateTime;
    try {
      transform.InitStartInterval(code);
      ADD_FAILURE() << code;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), "candles transform: invalid interval code: " + std::to_string(code));
    }
    EXPECT_EQ(transform.IntervalCode, 5);
    EXPECT_EQ(transform.FirstTime, first);
    EXPECT_EQ(transform.LastTime, last);
    EXPECT_EQ(transform.StartDateTime, start);
  }
  // A candle from beyond the years the dates handle is dropped.
  EXPECT_TRUE(transform.AddDataCandle(5, {Data(INT64_MAX, 1, 2)}).empty());
}

}  // namespace
