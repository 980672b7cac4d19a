#pragma once
// The chart's data: candles, the price labels and the time ticks. Plain
// values; the candle transform makes them and the chart control draws them.

#include <QRectF>
#include <cstdint>
#include <string>
#include <vector>

#include "Lib.Types.h"

struct TCandle {
  std::string Title;       // the candle's start as the transform writes it
  TDateTime DateTime = 0;  // local start of the candle
  long double Min = 0;
  long double Max = 0;
  long double Open = 0;
  long double Close = 0;
  long double Volume = 0;
  int64_t Time = 0;      // position of the left edge on the time axis
  int64_t Duration = 0;  // width in positions
};

struct TMeasure {
  // For the last-price marker only: the pixel body of the last candle.
  QRectF CandleRect;
  long double Value = 0;
  std::string Text;
};

struct TElapse {
  int64_t Time = 0;
  TDateTime DateTime = 0;
  std::string Text;
};

using TCandles = std::vector<TCandle>;
using TMeasures = std::vector<TMeasure>;
using TElapses = std::vector<TElapse>;

// A text as an axis last drew it: where, and how opaque (0 to 1).
struct TDrawnText {
  std::string Text;
  QRectF Rect;
  qreal Opacity = 1;
};
