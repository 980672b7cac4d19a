#pragma once
// The two layers of the candle chart: the candles with their wicks and
// bodies, and the volume bars under them. Each holds the same candles in
// ascending Time, one per Time, and draws those that overlap its span.

#include <QPainter>
#include <QRectF>
#include <cstdint>

#include "UI.Chart.Math.h"
#include "UI.Chart.Types.h"

// Adds `candle` to `data`, kept in ascending Time: a held candle of the same
// Time is replaced, else it goes in after the last one before it.
void AddCandleInOrder(TCandles& data, const TCandle& candle);
// An empty `data` takes `candles` as they are (unsorted, unmerged); else
// each goes through AddCandleInOrder.
void SetCandlesInOrder(TCandles& data, const TCandles& candles);

// A candle as the layer last drew it (pixels).
struct TDrawnCandle {
  int Index = 0;
  QRectF Body;
  QRectF Full;
  uint32_t Color = 0;  // of the body
};

class TCandlesIndicator {
 public:
  TCandles Data;
  // TimeFrom..TimeTo: the scrollable time range; ValueMin..ValueMax: the
  // shown price range.
  TRectA Area;
  int32_t SelectedIndex = -1;
  uint32_t BullColor = 0;
  uint32_t BearColor = 0;
  uint32_t SelectedColor = 0;

  void Clear() { Data.clear(); }
  void AddCandle(const TCandle& candle) { AddCandleInOrder(Data, candle); }
  void SetData(const TCandles& candles) { SetCandlesInOrder(Data, candles); }
  // The price range of the candles with a margin; nothing without candles.
  void CalcRanges();
  // The first candle whose high..low rectangle holds `p`, or -1.
  int32_t Get(const TPointA& p) const;
  TRectA GetCandleSourceRect(const TCandle& candle, bool body) const;
  // In the pixel `area` for the shown span, normalised, with a 1.5 px gap on
  // the right of a candle wider than 2 px.
  QRectF GetCandleRect(const TCandle& candle, const QRectF& area, bool body) const;
  void DrawTo(QPainter& painter, const QRectF& area);

  int64_t Elapsed() const { return FElapsed; }
  int64_t Duration() const { return FDuration; }
  // Clamped to [TimeFrom, TimeTo - Duration].
  void SetElapsed(int64_t value);
  // Clamped to [the first candle's width (1000 without candles), TimeTo -
  // TimeFrom]; Elapsed is not clamped again.
  void SetDuration(int64_t value);

  // What the last DrawTo drew.
  std::vector<TDrawnCandle> Drawn;

 private:
  int64_t FElapsed = 0;
  int64_t FDuration = 0;
};

class TVolumesIndicator {
 public:
  // The time span drawn and the volumes 0..largest.
  TRectA Area;
  TCandles Data;
  uint32_t BullColor = 0;
  uint32_t BearColor = 0;

  void Clear() { Data.clear(); }
  void AddCandle(const TCandle& candle) { AddCandleInOrder(Data, candle); }
  void SetData(const TCandles& candles) { SetCandlesInOrder(Data, candles); }
  void SetRange(int64_t elapsed, int64_t duration);
  void CalcRanges();
  int32_t Get(const TPointA& p) const;
  TRectA GetVolumeSourceRect(const TCandle& candle) const;
  QRectF GetVolumeRect(const TCandle& candle, const QRectF& area) const;
  void DrawTo(QPainter& painter, const QRectF& area);
};
