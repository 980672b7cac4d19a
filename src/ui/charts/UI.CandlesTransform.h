#pragma once
// Turns the cloud exchange's candles into the chart's for one of twelve
// intervals, and owns the chart's time window: where the requested window
// starts, where each candle sits on the time axis (position 0 is the window
// start aligned down to a candle boundary, one candle is 1000 wide), and
// which price labels and time ticks the axes show. It keeps the running
// state of one chart (the last candle, the price range so far) so that later
// answers extend it. Local times follow the system time zone.
//
// Every operation that depends on the interval raises Exception "candles
// transform: invalid interval code: <code>" while the code is not 1 to 12;
// a transform never initialised so refuses candles with the code 0.

#include <QDateTime>
#include <cstdint>
#include <functional>

#include "DEX.Types.h"
#include "UI.Chart.Types.h"

// The price step of labels over a range: 0 for an empty range.
struct TNiceStep {
  long double Step = 0;
  int32_t Decimals = 0;
};
TNiceStep NiceStep(long double range, int32_t count = 3);

class TCandlesTransform {
 public:
  // The local wall clock; tests give their own.
  using TClock = std::function<QDateTime()>;
  static constexpr int32_t kMinute = 1, kWeek = 11, kMonth = 12;
  static constexpr int64_t kCandleWidth = 1000;
  // At most this many time ticks, however far the candles reach.
  static constexpr size_t kMaxElapses = 10000;

  explicit TCandlesTransform(TClock clock = {});

  // Forgets the candles and the price range; keeps the interval and window.
  void Clear();
  // Opens a new window for `code` ending now; nothing changes when the code
  // is refused.
  void InitStartInterval(int32_t code);
  // The candles of `data` in the transform's own interval (`code` is not
  // used), in the order given; each extends the price range. A candle whose
  // time lies outside the years 1 to 9999 is dropped.
  TCandles AddDataCandle(int32_t code, const TDataCandles& data);
  // Labels from one step above the highest price to one below the lowest.
  TMeasures GetValueMeasure() const;
  // Ticks from the window start to the first one past the current end.
  TElapses GetElapsesMeasure() const;

  int64_t GetLastTime() const { return LastTime; }
  TDateTime GetLastDateTime() const { return LastDateTime; }
  int32_t GetIntervalCode() const { return IntervalCode; }
  TDateTime GetStartDateTime() const { return StartDateTime; }
  // The current end: after the last candle, else the position of now when
  // the interval was set.
  int64_t GetTime() const { return LastTime != 0 ? LastTime : EndIntervalTime; }

  // The steps of the window, for a known interval (they raise otherwise).
  int64_t CandleStartTime(int64_t unixTime) const;
  int64_t TimeToPosition(int64_t unixTime) const;
  TDateTime PositionToDateTime(int64_t position) const;
  int64_t PreviousIntervalTime(int64_t unixTime) const;
  int64_t FirstElapseOffset() const;
  int64_t ElapseStep() const;
  std::string FormatElapse(TDateTime dateTime) const;
  std::string FormatCandleTitle(TDateTime dateTime) const;

  int32_t IntervalCode = 0;
  TDateTime StartDateTime = 0;
  int64_t FirstTime = 0;  // Unix seconds of position 0
  TDateTime LastDateTime = 0;
  int64_t LastTime = 0;
  int64_t EndIntervalTime = 0;
  long double MinValue = 0;
  long double MaxValue = 0;

 private:
  void CheckCode() const;
  TClock FClock;
};
