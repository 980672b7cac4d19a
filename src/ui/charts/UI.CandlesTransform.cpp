/*
 * Converts exchange candles with Unix times into chart candles placed 1000 units apart, and
 * derives the price labels and time ticks that go with them. InitStartInterval comes first, as it
 * sets the interval and the window start on which the position arithmetic rests. AddDataCandle
 * then converts batches and carries forward the last position and the price range, from which
 * GetValueMeasure and GetElapsesMeasure build the axes. Intervals of fixed length are reckoned by
 * dividing seconds, months by the calendar.
 */
#include "UI.CandlesTransform.h"

#include <QLocale>
#include <array>
#include <cmath>

#include "Lib.Exceptions.h"
#include "Lib.Format.h"
#include "UI.Chart.Math.h"
#include "UI.Chart.Time.h"
#include "UI.Helpers.h"

namespace {

// One interval: its length in seconds (0 for the calendar month), the tick
// step in positions and the period the first tick is aligned to.
struct TInterval {
  int64_t Seconds;
  int64_t TickStep;
  int64_t TickPeriod;
};
// Rows stand in the order of the codes 1 to 12. In those with a fixed length, TickPeriod is
// Seconds * TickStep / 1000, as in 300 * 6 = 1800, and a changed row must keep this or its ticks
// leave the period's boundaries. The zeros of the month row are never divisors, because each
// method handles months before using them.
constexpr std::array<TInterval, 12> kIntervals = {{
    {60, 5000, 300},
    {300, 6000, 1800},
    {900, 4000, 3600},
    {1800, 6000, 10800},
    {3600, 6000, 21600},
    {7200, 6000, 43200},
    {14400, 6000, 86400},
    {21600, 8000, 172800},
    {43200, 6000, 259200},
    {86400, 5000, 432000},
    {604800, 6000, 3628800},
    {0, 6000, 0},
}};
constexpr int64_t kWeekSeconds = 604800;
// Whole weeks count from a Thursday (the Unix epoch); weeks start on Monday.
constexpr int64_t kThursdayToMonday = 259200;
// The years 1 to 9999 in Unix seconds: the dates the conversions handle, so
// that no position arithmetic overflows.
constexpr int64_t kFirstUnixTime = -62135596800;
constexpr int64_t kLastUnixTime = 253402300799;
// A candle's start lies up to a month before its time.
constexpr int64_t kFirstCandleTime = kFirstUnixTime + 31 * 86400;
// Bounds of the step search: far beyond the range of prices.
constexpr int kMaxStepSearch = 10000;
constexpr int kMaxLabels = 1000;

// The code is not checked here; callers run CheckCode first.
const TInterval& Interval(int32_t code) { return kIntervals[static_cast<size_t>(code - 1)]; }

QDateTime Utc(int64_t unixTime) { return QDateTime::fromSecsSinceEpoch(unixTime, Qt::UTC); }

// Numbers months without a break across years: December 2023 is 24287 and January 2024 is 24288.
int64_t MonthIndex(const QDate& date) { return int64_t{date.year()} * 12 + date.month() - 1; }

std::string MonthYear(TDateTime dateTime, QLocale::FormatType format) {
  const QDate date = ChartQDateTime(dateTime).date();
  // Some languages use another form of the month's name when no day stands beside it, hence the
  // standalone one.
  return (UILocale().standaloneMonthName(date.month(), format) + " " + QString::number(date.year()))
      .toStdString();
}

std::string Pattern(TDateTime dateTime, const char* pattern) {
  return ChartQDateTime(dateTime).toString(QString::fromLatin1(pattern)).toStdString();
}

}  // namespace

TNiceStep NiceStep(long double range, int32_t count) {
  // Written as a negation so that NaN is refused too.
  if (!(range > 0) || !std::isfinite(range) || count <= 0) return {};
  long double b = 1;
  int32_t decimals = 1;
  // The two loops find the power of ten b for which range / b lies between 1 and 10, moving the
  // decimals along with it. A range of 70 gives b = 10 and 0 decimals; 0.5 gives b = 0.1 and 2.
  for (int i = 0; range / b < 1 && i < kMaxStepSearch; ++i) {
    b /= 10;
    ++decimals;
  }
  for (int i = 0; range / b > 10 && i < kMaxStepSearch; ++i) {
    b *= 10;
    --decimals;
  }
  if (!(b > 0) || !std::isfinite(b)) return {};
  // The step is a multiple of half of b: 70 / 3 = 23.3 comes down to 20.
  long double step = FloorToMultiple(range / count, b / 2);
  // Rounding down can leave nothing: for a range of 1, a third falls below 0.5 and becomes 0, so
  // the step is set to 0.5.
  if (range / 10 > step) step = b / 2;
  return {step, decimals};
}

TCandlesTransform::TCandlesTransform(TClock clock)
    : FClock(clock ? std::move(clock) : TClock([] { return QDateTime::currentDateTime(); })) {
  Clear();
}

void TCandlesTransform::Clear() {
  FirstTime = 0;
  // Zero also marks that there are no candles yet: GetTime then answers with EndIntervalTime, and
  // AddDataCandle starts a new price range.
  LastTime = 0;
  LastDateTime = 0;
  MinValue = 0;
  MaxValue = 0;
}

void TCandlesTransform::CheckCode() const {
  if (IntervalCode < 1 || IntervalCode > 12)
    throw Exception("candles transform: invalid interval code: " + std::to_string(IntervalCode));
}

void TCandlesTransform::InitStartInterval(int32_t code) {
  if (code < 1 || code > 12)
    throw Exception("candles transform: invalid interval code: " + std::to_string(code));
  const QDateTime now = FClock().toLocalTime();
  // The window spans of the intervals: 60 candles and more back from now.
  static constexpr std::array<int64_t, 10> kSpanSeconds = {
      3600, 24000, 54000, 72000, 2400 * 60, 4800 * 60, 9600 * 60, 14400 * 60, 28800 * 60, 960 * 3600};
  QDateTime start;
  if (code <= 10)
    start = now.addSecs(-kSpanSeconds[static_cast<size_t>(code - 1)]);
  else if (code == kWeek)
    start = now.addDays(-280);
  else
    start = now.addMonths(-40);
  // This keeps the start as requested, while FirstTime below is aligned down to a boundary.
  StartDateTime = ChartDateTime(start);
  Clear();
  // The order matters: Clear resets FirstTime, CandleStartTime needs the new code, and
  // TimeToPosition needs both the code and FirstTime.
  IntervalCode = code;
  FirstTime = CandleStartTime(start.toSecsSinceEpoch());
  EndIntervalTime = TimeToPosition(now.toSecsSinceEpoch());
}

int64_t TCandlesTransform::CandleStartTime(int64_t unixTime) const {
  CheckCode();
  if (IntervalCode == kMonth) {
    const QDate date = Utc(unixTime).date();
    // A month window begins in January, so ticks six months apart fall on January and July, and
    // FirstElapseOffset can be 0.
    return QDateTime(QDate(date.year(), 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
  }
  if (IntervalCode == kWeek) return unixTime / kWeekSeconds * kWeekSeconds - kThursdayToMonday;
  const int64_t seconds = Interval(IntervalCode).Seconds;
  // Integer division drops the remainder: for times from 1970 on, 7230 with hourly candles gives
  // 7200.
  return unixTime / seconds * seconds;
}

int64_t TCandlesTransform::TimeToPosition(int64_t unixTime) const {
  CheckCode();
  // Calendar months, so that every month has a position of its own.
  if (IntervalCode == kMonth)
    return (MonthIndex(Utc(unixTime).date()) - MonthIndex(Utc(FirstTime).date())) * kCandleWidth;
  // Dividing before multiplying keeps positions on whole candles: hourly, 11300 seconds after
  // FirstTime is candle 3, position 3000.
  return (unixTime - FirstTime) / Interval(IntervalCode).Seconds * kCandleWidth;
}

TDateTime TCandlesTransform::PositionToDateTime(int64_t position) const {
  CheckCode();
  // A position inside a candle counts as its start: 2500 belongs to candle 2.
  const int64_t candles = position / kCandleWidth;
  if (IntervalCode == kMonth) return ChartDateTime(Utc(FirstTime).addMonths(static_cast<int>(candles)));
  return ChartDateTime(QDateTime::fromSecsSinceEpoch(candles * Interval(IntervalCode).Seconds + FirstTime));
}

int64_t TCandlesTransform::PreviousIntervalTime(int64_t unixTime) const {
  CheckCode();
  // Qt shortens the day where needed, so 31 March goes to the last day of February and not into
  // another month.
  if (IntervalCode == kMonth) return Utc(unixTime).addMonths(-1).toSecsSinceEpoch();
  return unixTime - Interval(IntervalCode).Seconds;
}

int64_t TCandlesTransform::FirstElapseOffset() const {
  CheckCode();
  if (IntervalCode == kMonth) return 0;
  const TInterval& interval = Interval(IntervalCode);
  // Steps back to the last period boundary at or before the window start. With 300 s candles and a
  // period of 1800, a FirstTime of 7800 is 600 s past the boundary, two candles, so the first tick
  // is at -2000.
  return -((FirstTime % interval.TickPeriod) / interval.Seconds) * kCandleWidth;
}

int64_t TCandlesTransform::ElapseStep() const {
  CheckCode();
  return Interval(IntervalCode).TickStep;
}

std::string TCandlesTransform::FormatElapse(TDateTime dateTime) const {
  CheckCode();
  // Up to 30 minutes the clock time is enough; up to 12 hours the day joins it; days and weeks
  // show the date alone. In these patterns MM is the month and mm the minutes.
  if (IntervalCode <= 4) return Pattern(dateTime, "hh:mm");
  if (IntervalCode <= 9) return Pattern(dateTime, "dd.MM hh:mm");
  if (IntervalCode <= 11) return Pattern(dateTime, "dd.MM.yyyy");
  return MonthYear(dateTime, QLocale::ShortFormat);
}

std::string TCandlesTransform::FormatCandleTitle(TDateTime dateTime) const {
  CheckCode();
  if (IntervalCode <= 9) return Pattern(dateTime, "dd.MM.yyyy hh:mm");
  if (IntervalCode <= 11) return Pattern(dateTime, "dd.MM.yyyy");
  return MonthYear(dateTime, QLocale::LongFormat);
}

TCandles TCandlesTransform::AddDataCandle(int32_t /*code*/, const TDataCandles& data) {
  CheckCode();
  TCandles candles;
  candles.reserve(data.size());
  for (const TDataCandle& d : data) {
    if (d.Time < kFirstCandleTime || d.Time > kLastUnixTime) continue;
    // The incoming time is taken as the candle's end, so its place on the chart is one interval
    // earlier.
    const int64_t start = PreviousIntervalTime(d.Time);
    // The first candle sets the range; starting from the stored zeros would stretch it down to 0.
    if (LastTime == 0) {
      MinValue = d.Min;
      MaxValue = d.Max;
    } else {
      // The range only widens: a later candle for the same time cannot narrow it again before
      // Clear.
      MinValue = std::min(MinValue, d.Min);
      MaxValue = std::max(MaxValue, d.Max);
    }
    const TDateTime dt = ChartDateTime(QDateTime::fromSecsSinceEpoch(start));
    const int64_t position = TimeToPosition(start);
    TCandle candle;
    candle.Title = FormatCandleTitle(dt);
    candle.DateTime = dt;
    candle.Min = d.Min;
    candle.Max = d.Max;
    candle.Open = d.Open;
    candle.Close = d.Close;
    candle.Volume = d.Volume;
    candle.Time = position;
    candle.Duration = kCandleWidth;
    candles.push_back(candle);
    // This follows the order of `data`, not the greatest time, so the newest candle should come
    // last.
    LastTime = position + kCandleWidth;
    LastDateTime = d.DateTime;
  }
  return candles;
}

TMeasures TCandlesTransform::GetValueMeasure() const {
  TMeasures labels;
  const TNiceStep nice = NiceStep(MaxValue - MinValue);
  // No candles, or one single price throughout, gives no labels.
  if (nice.Step <= 0) return labels;
  // Ranges above 100 bring the decimals below zero, which here means whole numbers.
  const int decimals = std::max(nice.Decimals, 0);
  const char separator = LocaleDecimalSeparator();
  // For prices from 100 to 170 the step is 20: the list starts at 160 + 20 = 180 and runs down to
  // 80.
  long double v = FloorToMultiple(MaxValue, nice.Step) + nice.Step;
  // A step too small to change the value ends the list too.
  for (int i = 0; i < kMaxLabels; ++i) {
    TMeasure label;
    label.Value = v;
    label.Text = FormatFixed(v, decimals, decimals, separator);
    labels.push_back(label);
    const long double next = v - nice.Step;
    if (next < MinValue - nice.Step || next == v) break;
    v = next;
  }
  return labels;
}

TElapses TCandlesTransform::GetElapsesMeasure() const {
  const int64_t step = ElapseStep();
  const int64_t end = GetTime();
  TElapses ticks;
  // The first tick can lie before position 0, so that the ticks keep to the period's boundaries.
  for (int64_t position = FirstElapseOffset(); ticks.size() < kMaxElapses; position += step) {
    TElapse tick;
    tick.Time = position;
    tick.DateTime = PositionToDateTime(position);
    tick.Text = FormatElapse(tick.DateTime);
    ticks.push_back(tick);
    // Tested after the tick is added, so one tick lies beyond the end: from -2000 in steps of 6000
    // with the end at 60000, the last is 64000.
    if (position > end) break;
  }
  return ticks;
}
