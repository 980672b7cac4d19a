#pragma once
// The cloud exchange's market data as the core and the screens see it: symbols
// by ticker, prices and amounts as extended floats, dates as local date-times.

#include <cstdint>
#include <string>
#include <vector>

#include "Lib.Types.h"

// One offer of the order book.
struct TOffer {
  int32_t Status = 0;
  int32_t ID = 0;
  int64_t AccountID = 0;
  int32_t Direction = 0;  // 1 buy, 2 sell; other values passed through
  std::string Symbol1;    // base
  std::string Symbol2;    // quote
  long double Ratio = 0;  // units of Symbol2 per unit of Symbol1
  long double StrtAmount = 0;
  long double CrrntAmount = 0;
  TDateTime StartDate = 0;
  TDateTime LastDate = 0;
  TDateTime EndDate = 0;
};

// The summary of one pair.
struct TPair {
  std::string Symbol1;
  std::string Symbol2;
  long double Ratio = 0;
  long double Volume = 0;
  TDateTime LastDate = 0;
  long double Ratio24hAgo = 0;
  long double Percent = 0;
  long double Low = 0;
  long double High = 0;
};

// One chart candle.
struct TDataCandle {
  TDateTime DateTime = 0;
  long double Min = 0;
  long double Max = 0;
  long double Open = 0;
  long double Close = 0;
  long double Volume = 0;
  int64_t Time = 0;  // start of the interval, Unix seconds (UTC)
};

// One trade.
struct TDataTrade {
  long double Ratio = 0;
  long double Volume = 0;
  TDateTime Date = 0;
  int32_t Direction = 0;
};

using TOffers = std::vector<TOffer>;
using TPairs = std::vector<TPair>;
using TDataCandles = std::vector<TDataCandle>;
using TDataTrades = std::vector<TDataTrade>;
