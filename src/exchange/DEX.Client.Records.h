#pragma once
// The screens' DEX records made from the server's, and the server's made from
// the screens'. Dates of orders, trades and candles travel in UTC and reach the
// screens in local time; the other dates pass unchanged.

#include <string>

#include "DEX.Client.Types.h"
#include "DEX.Server.Types.h"

// A UTC date-time as local time: plus the zone's offset at that instant,
// daylight saving included. And back: minus the offset in force at that local time.
TDateTime DexUtcToLocal(TDateTime utc);
TDateTime DexLocalToUtc(TDateTime local);

// From the server.
void DexConvert(const TDexServerPairs& from, TDexPairs& pairs, TDexConfig& config, TDexCounters& counters);
// The echoed filter's pair; an order keeps its own pair only when that is empty.
TDexInfoOrders DexConvert(const TDexServerInfoOrders& from);
TDexTrades DexConvert(const std::vector<TDexServerTrade>& from);
TDexCandles DexConvert(const std::vector<TDexServerCandle>& from);
TDexCandleUpdate DexConvert(const TDexServerCandleUpdate& from);
TDexPairConfig DexConvert(const TDexServerPairConfig& from);
TDexOrderBook DexConvert(const TDexServerOrderBook& from);
TDexTokens DexConvert(const TDexServerTokens& from);
TDexTokenInfo DexConvert(const TDexServerListingInfo& from);

// To the server.
TDexServerOrder DexConvert(const TDexOrder& from);
// From the start of FromDate's local day to 23:59:59 of ToDate's, both in UTC.
TDexServerFilterOrder DexConvert(const TDexFilterOrder& from);
TDexServerListingInfo DexConvert(const TDexTokenInfo& from);
