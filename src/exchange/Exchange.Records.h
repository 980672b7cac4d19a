#pragma once
// What the cloud exchange's market records can do besides holding values: the
// copies and sorts the order book and the exchange screens ask for, pair
// equality, their one-line texts, and their making from the service's records
// (symbol IDs become tickers, empty for an unknown ID).
//
// Every sort and group returns a new array and leaves the given one unchanged.
// Sorts compare values exactly (dates at millisecond resolution), so that their
// order is a strict weak one and the standard sort is well defined.

#include <string>

#include "Cloud.OrderBook.h"
#include "DEX.Types.h"
#include "Exchange.CloudTypes.h"

namespace TOffersHelper {
TOffers Copy(const TOffers& offers);
// Symbol1 (ordinal), Symbol2 (ASCII letters in any case), Direction high to low,
// Ratio high to low, then StartDate: earlier first for a buy, later first for a sell.
TOffers Sort(const TOffers& offers);
TOffers SortByStartDate(const TOffers& offers, bool ascending);
TOffers SortByLastDate(const TOffers& offers, bool ascending);
// Offers of ratio 0 come first whatever `ascending` says; the others by Ratio in
// the order asked; equal ratios by StartDate, earlier first.
TOffers SortByRatio(const TOffers& offers, bool ascending);
// GroupByRatio lives with the order book it builds (Cloud.OrderBook.h).
}  // namespace TOffersHelper

namespace TDataTradesHelper {
TDataTrades Copy(const TDataTrades& trades);
TDataTrades SortByDate(const TDataTrades& trades, bool ascending);
}  // namespace TDataTradesHelper

// Both symbols equal, case-sensitively and in this order.
bool IsPair(const TPair& pair, const std::string& symbol1, const std::string& symbol2);
bool operator==(const TPair& a, const TPair& b);
inline bool operator!=(const TPair& a, const TPair& b) { return !(a == b); }

// One line each: numbers with two to eight decimals and the user's separator,
// dates as the user's locale writes them, columns padded with blanks.
std::string ToString(const TOffer& offer);
std::string ToString(const TPair& pair);
std::string ToString(const TDataCandle& candle);
std::string ToString(const TDataTrade& trade);

TOffer CloudOfferToOffer(const TCloudOffer& offer);
TOffers CloudOffersToOffers(const TCloudOffers& offers);
// Percent is the change against Ratio24hAgo, 0 when that is not above 0.
TPair CloudPairToPair(const TCloudPair& pair);
TPairs CloudPairsToPairs(const TCloudPairs& pairs);
TDataCandle CloudCandleToCandle(const TCloudCandle& candle);
TDataCandles CloudCandlesToCandles(const TCloudCandles& candles);
TDataTrade CloudTradeToTrade(const TCloudTrade& trade);
TDataTrades CloudTradesToTrades(const TCloudTrades& trades);
