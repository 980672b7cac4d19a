/*
 * Turns the cloud client's wire records into the exchange's own offers, pairs, candles and trades,
 * sorts them and writes them as text lines. Conversion replaces numeric symbol IDs with tickers,
 * and a list goes through ConvertAll, which applies the single-record function to each item in
 * order. The sort functions return a new list and share three-way comparisons, with dates compared
 * in whole milliseconds. The text lines are built from padded columns, with numbers and dates in
 * the user's locale.
 */
#include "Exchange.Records.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Exchange.CloudUtils.h"
#include "Lib.Format.h"
#include "Lib.Text.h"

namespace {

constexpr int32_t kBuy = 1;
constexpr int32_t kSell = 2;

// Milliseconds of a date-time, the resolution at which dates compare.
long double Millis(TDateTime value) { return std::round(static_cast<long double>(value) * 86400000.0L); }

// -1, 0 or 1 as a is below, equal to or above b.
template <typename T>
int Compare(const T& a, const T& b) {
  // Only `<` is used, and a nonzero result lets a sort key decide at once while 0 passes on to the
  // next key.
  return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareDates(TDateTime a, TDateTime b) { return Compare(Millis(a), Millis(b)); }

int CompareTextAscii(const std::string& a, const std::string& b) {
  return Compare(UpperAscii(a), UpperAscii(b));
}

template <typename T, typename Less>
std::vector<T> Sorted(const std::vector<T>& items, Less less) {
  // Sorting a copy leaves the caller's list as it was, and the stable sort keeps items with equal
  // keys in their incoming order. `less` must be a strict ordering, so it has to return false for
  // equal items.
  std::vector<T> copy = items;
  std::stable_sort(copy.begin(), copy.end(), less);
  return copy;
}

// A ratio of 0 ranks before every other ratio, whatever the order asked.
int CompareRatios(long double a, long double b, bool ascending) {
  const bool zeroA = a == 0, zeroB = b == 0;
  // The flags are negated because false sorts before true. Ratios 5, 0, 2 thus become 0, 5, 2
  // descending and 0, 2, 5 ascending; two zeros compare equal.
  if (zeroA || zeroB) return Compare(!zeroA, !zeroB);
  return ascending ? Compare(a, b) : Compare(b, a);
}

std::string Pad(std::string text, size_t width) {
  // A text as long as the column or longer is kept whole and gets no blank after it, so nothing is
  // cut but the next column may touch it.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Two to eight decimals.
std::string Number(long double value) { return FormatFixed(value, 2, 8, LocaleDecimalSeparator()); }

// "+0.0#%;-0.0#%": the sign always, one or two decimals.
std::string PercentText(long double value) {
  // The sign is written separately, so the number is formatted without its own; zero gets "+".
  return (value < 0 ? "-" : "+") + FormatFixed(std::fabs(value), 1, 2, LocaleDecimalSeparator()) + "%";
}

std::string DirectionText(int32_t direction) {
  if (direction == kBuy) return "buy";
  if (direction == kSell) return "sell";
  // An unknown direction shows as its number, so the line still tells what was received.
  return std::to_string(direction);
}

template <typename To, typename From>
std::vector<To> ConvertAll(const std::vector<From>& items, To (*convert)(const From&)) {
  std::vector<To> result;
  result.reserve(items.size());
  for (const From& item : items) result.push_back(convert(item));
  return result;
}

}  // namespace

namespace TOffersHelper {

TOffers Copy(const TOffers& offers) { return offers; }

// Groups offers by pair and lays each group out like an order book: sells above buys, higher
// ratios first. Sells at 10 and 9 are followed by buys at 8 and 7, so the best prices of both
// sides meet in the middle.
TOffers Sort(const TOffers& offers) {
  return Sorted(offers, [](const TOffer& a, const TOffer& b) {
    if (const int c = Compare(a.Symbol1, b.Symbol1)) return c < 0;
    if (const int c = CompareTextAscii(a.Symbol2, b.Symbol2)) return c < 0;
    // kSell is 2 and kBuy is 1, so the descending order puts sells first.
    if (a.Direction != b.Direction) return a.Direction > b.Direction;
    if (a.Ratio != b.Ratio) return a.Ratio > b.Ratio;
    const int c = CompareDates(a.StartDate, b.StartDate);
    // Both directions are equal here, so testing `a` alone is enough. At one ratio the newest sell
    // comes first and the oldest buy comes first, which places the oldest offer of either side
    // nearest the middle.
    return a.Direction == kSell ? c > 0 : c < 0;
  });
}

TOffers SortByStartDate(const TOffers& offers, bool ascending) {
  return Sorted(offers, [ascending](const TOffer& a, const TOffer& b) {
    const int c = CompareDates(a.StartDate, b.StartDate);
    return ascending ? c < 0 : c > 0;
  });
}

TOffers SortByLastDate(const TOffers& offers, bool ascending) {
  return Sorted(offers, [ascending](const TOffer& a, const TOffer& b) {
    const int c = CompareDates(a.LastDate, b.LastDate);
    return ascending ? c < 0 : c > 0;
  });
}

TOffers SortByRatio(const TOffers& offers, bool ascending) {
  return Sorted(offers, [ascending](const TOffer& a, const TOffer& b) {
    if (const int c = CompareRatios(a.Ratio, b.Ratio, ascending)) return c < 0;
    // Offers of equal ratio go oldest first, whichever way the ratios are sorted.
    return CompareDates(a.StartDate, b.StartDate) < 0;
  });
}

}  // namespace TOffersHelper

namespace TDataTradesHelper {

TDataTrades Copy(const TDataTrades& trades) { return trades; }

TDataTrades SortByDate(const TDataTrades& trades, bool ascending) {
  return Sorted(trades, [ascending](const TDataTrade& a, const TDataTrade& b) {
    const int c = CompareDates(a.Date, b.Date);
    return ascending ? c < 0 : c > 0;
  });
}

}  // namespace TDataTradesHelper

bool IsPair(const TPair& pair, const std::string& symbol1, const std::string& symbol2) {
  // The order and the case of the symbols matter: BTC/LTC does not match LTC/BTC.
  return pair.Symbol1 == symbol1 && pair.Symbol2 == symbol2;
}

// Equality means the same two symbols only; pairs with different ratios, volumes or dates still
// compare equal, so a search by `==` finds a pair whatever its figures are.
bool operator==(const TPair& a, const TPair& b) { return IsPair(a, b.Symbol1, b.Symbol2); }

std::string ToString(const TOffer& offer) {
  return Pad(std::to_string(offer.ID), 6) + Pad(std::to_string(offer.Status), 4) +
         Pad(std::to_string(offer.AccountID), 6) + Pad(DirectionText(offer.Direction), 6) +
         Pad(offer.Symbol1 + "/" + offer.Symbol2, 10) + Pad(Number(offer.CrrntAmount), 10) +
         Pad(Number(offer.Ratio), 10) + CloudDateTimeToStr(offer.StartDate);
}

std::string ToString(const TPair& pair) {
  return Pad(pair.Symbol1 + "/" + pair.Symbol2, 10) + Pad(Number(pair.Volume), 10) +
         Pad(Number(pair.Ratio), 10) + Pad(PercentText(pair.Percent), 9) + CloudDateTimeToStr(pair.LastDate);
}

std::string ToString(const TDataCandle& candle) {
  return Pad(CloudDateTimeToStr(candle.DateTime), 22) + Pad(Number(candle.Open), 12) +
         Pad(Number(candle.Close), 12) + Pad(Number(candle.Min), 12) + Pad(Number(candle.Max), 12) +
         Pad(Number(candle.Volume), 12);
}

std::string ToString(const TDataTrade& trade) {
  // Unlike in an offer's line, the direction stays a bare number here.
  return Pad(std::to_string(trade.Direction), 5) + Pad(Number(trade.Volume), 10) +
         Pad(Number(trade.Ratio), 14) + CloudDateTimeToStr(trade.Date);
}

TOffer CloudOfferToOffer(const TCloudOffer& o) {
  TOffer r;
  r.Status = o.Status;
  r.ID = o.ID;
  r.AccountID = o.AccountID;
  r.Direction = o.Direction;
  // IDs outside 1 to 5, such as the 0 of an all-zero offer, give an empty ticker; the offer itself
  // is kept.
  r.Symbol1 = CloudTicker(o.SymbolID1);
  r.Symbol2 = CloudTicker(o.SymbolID2);
  r.Ratio = o.Ratio;
  r.StrtAmount = o.StrtAmount;
  r.CrrntAmount = o.CrrntAmount;
  r.StartDate = o.StartDate;
  r.LastDate = o.LastDate;
  r.EndDate = o.EndDate;
  return r;
}

TOffers CloudOffersToOffers(const TCloudOffers& offers) { return ConvertAll(offers, &CloudOfferToOffer); }

TPair CloudPairToPair(const TCloudPair& p) {
  TPair r;
  r.Symbol1 = CloudTicker(p.SymbolID1);
  r.Symbol2 = CloudTicker(p.SymbolID2);
  r.Ratio = p.Ratio;
  r.Volume = p.Volume;
  r.LastDate = p.LastDate;
  r.Ratio24hAgo = p.Ratio24hAgo;
  // The change over 24 hours in percent: a ratio of 105 against 100 gives (1.05 - 1) * 100 = 5.
  // Without a positive earlier ratio the result is 0, which also avoids dividing by zero.
  r.Percent = p.Ratio24hAgo > 0 ? (p.Ratio / p.Ratio24hAgo - 1) * 100 : 0;
  r.Low = p.Low;
  r.High = p.High;
  return r;
}

TPairs CloudPairsToPairs(const TCloudPairs& pairs) { return ConvertAll(pairs, &CloudPairToPair); }

TDataCandle CloudCandleToCandle(const TCloudCandle& c) {
  TDataCandle r;
  r.DateTime = c.DateTime;
  r.Time = c.UnixTime;
  r.Open = c.Open;
  r.Close = c.Close;
  r.Min = c.Min;
  r.Max = c.Max;
  r.Volume = c.Volume;
  return r;
}

TDataCandles CloudCandlesToCandles(const TCloudCandles& candles) {
  return ConvertAll(candles, &CloudCandleToCandle);
}

// The braces fill TDataTrade by position, and the order differs from TCloudTrade's: ratio, volume,
// date, direction. Swapping ratio and volume here would still compile, so the order must follow
// TDataTrade's declaration.
TDataTrade CloudTradeToTrade(const TCloudTrade& t) { return {t.Ratio, t.Volume, t.Date, t.Direction}; }

TDataTrades CloudTradesToTrades(const TCloudTrades& trades) { return ConvertAll(trades, &CloudTradeToTrade); }
