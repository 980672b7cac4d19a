/*
 * Copies trading records between the server-side types and the application's own, choosing the
 * DexConvert overload by argument type. Order, trade and candle times go from UTC to local on the
 * way in, and the day limits of a filter go from local to UTC on the way out. Both directions rest
 * on the helpers below, which look up the zone's offset for the very moment being converted, so
 * summer and winter dates each get their own. No state is kept between calls; besides the
 * arguments, results depend only on the process's time zone.
 */
#include "DEX.Client.Records.h"

#include <cmath>
#include <ctime>

namespace {

constexpr double kSecondsPerDay = 86400;
// 1970-01-01 as a date-time serial.
constexpr double kUnixEpochDays = 25569;
// Beyond these the serial names no moment time_t and the zone tables know.
constexpr double kMinSerial = -657434;  // 0100-01-01
constexpr double kMaxSerial = 2958465;  // 9999-12-31

// The zone's offset in seconds at the UTC instant `seconds`.
long OffsetAtUtc(std::time_t seconds) {
  std::tm local{};
  // A failed lookup gives offset 0, which leaves the time as UTC.
  return ::localtime_r(&seconds, &local) ? local.tm_gmtoff : 0;
}

// The zone's offset in seconds in force at the local wall time `seconds`
// (counted as if it were UTC).
long OffsetAtLocal(std::time_t seconds) {
  std::tm fields{};
  if (!::gmtime_r(&seconds, &fields)) return 0;
  // Lets mktime decide whether summer time applies; the 0 left by gmtime_r would claim standard
  // time.
  fields.tm_isdst = -1;
  const std::time_t utc = std::mktime(&fields);
  // In UTC+2, wall time 12:00 on the first epoch day is 43200 and mktime gives 36000, so the
  // offset is 7200.
  return utc == std::time_t(-1) ? 0 : long(seconds - utc);
}

// Both limits are excluded. NaN fails the comparisons too, so it never reaches the cast to time_t.
bool InRange(TDateTime serial) { return serial > kMinSerial && serial < kMaxSerial; }

std::time_t SerialSeconds(TDateTime serial) {
  // Rounds down, not towards zero, so moments before 1970 fall in the right second: 25568.5 gives
  // -43200.
  return std::time_t(std::floor((serial - kUnixEpochDays) * kSecondsPerDay));
}

}  // namespace

TDateTime DexUtcToLocal(TDateTime utc) {
  if (!InRange(utc)) return utc;
  // The offset is added to the original serial, so the fraction of a second dropped for the lookup
  // survives in the result.
  return utc + OffsetAtUtc(SerialSeconds(utc)) / kSecondsPerDay;
}

TDateTime DexLocalToUtc(TDateTime local) {
  if (!InRange(local)) return local;
  return local - OffsetAtLocal(SerialSeconds(local)) / kSecondsPerDay;
}

void DexConvert(const TDexServerPairs& from, TDexPairs& pairs, TDexConfig& config, TDexCounters& counters) {
  // The three outputs are replaced, not added to, so entries from an earlier answer don't linger.
  pairs.clear();
  for (const auto& p : from.Pairs)
    pairs.push_back({p.SymbolBase, p.SymbolCounter, p.Volume, p.Percent, p.Min, p.Max, p.Ratio});
  config = {from.Config.Version, from.Config.MaxOrders, from.Config.ListingPrice,
            from.Config.ListingCurrency};
  counters.clear();
  for (const auto& c : from.Counters) counters.push_back({c.Symbol, c.Status});
}

TDexInfoOrders DexConvert(const TDexServerInfoOrders& from) {
  // When the filter names a pair, the orders come out with a blank Pair; only an answer for all
  // pairs carries it in each order.
  const bool ownPair = from.DexServerFilterOrder.Pair.empty();
  TDexInfoOrders out;
  out.reserve(from.InfoOrders.size());
  for (const auto& o : from.InfoOrders)
    out.push_back({o.ID, o.Side, ownPair ? o.Pair : std::string(), o.Amount, o.Balance, o.Price, o.PriceAvg,
                   o.Status, DexUtcToLocal(o.dtCreate), DexUtcToLocal(o.dtClose), o.Fee});
  return out;
}

TDexTrades DexConvert(const std::vector<TDexServerTrade>& from) {
  TDexTrades out;
  out.reserve(from.size());
  for (const auto& t : from)
    out.push_back({t.ID, t.OrderID, t.Side, t.Amount, t.Price, DexUtcToLocal(t.dtCreate)});
  return out;
}

TDexCandles DexConvert(const std::vector<TDexServerCandle>& from) {
  TDexCandles out;
  out.reserve(from.size());
  // Only DateTime is shifted to local; Time is passed on as received.
  for (const auto& c : from)
    out.push_back({DexUtcToLocal(c.DateTime), c.Min, c.Max, c.Open, c.Close, c.Volume, c.Time});
  return out;
}

TDexCandleUpdate DexConvert(const TDexServerCandleUpdate& from) {
  TDexCandleUpdate out;
  out.Pair = from.Pair;
  out.Period = from.Period;
  out.Min = from.Min;
  out.Max = from.Max;
  out.Ratio = from.Ratio;
  out.Volume = from.Volume;
  out.Open = from.Open;
  return out;
}

TDexPairConfig DexConvert(const TDexServerPairConfig& from) {
  // Filled by position, so the order must follow the fields of TDexPairConfig; swapping two of the
  // same type would still compile. DateCreate gets no zone shift.
  return {from.Pair,     from.Emission, from.Volume,      from.Rate,   from.MinBase, from.MinCounter,
          from.MinOrder, from.StepBase, from.StepCounter, from.FeeBuy, from.FeeSell, from.DateCreate};
}

TDexOrderBook DexConvert(const TDexServerOrderBook& from) {
  TDexOrderBook out;
  out.Buy.reserve(from.Buy.size());
  out.Sell.reserve(from.Sell.size());
  for (const auto& l : from.Buy) out.Buy.push_back({l.Amount, l.Price});
  for (const auto& l : from.Sell) out.Sell.push_back({l.Amount, l.Price});
  return out;
}

TDexTokens DexConvert(const TDexServerTokens& from) {
  TDexTokens out;
  for (const auto& t : from.Tokens) out.push_back({t.Token, t.Counter, t.Status, t.dtCreate});
  return out;
}

// The listing fields are the same, name for name and in order.
#define ZT_DEX_LISTING_COPY(to, from)                                                                     \
  to.KYO = from.KYO, to.ROI = from.ROI, to.CirculationSupply = from.CirculationSupply,                    \
  to.TotalSupply = from.TotalSupply, to.MaxSupply = from.MaxSupply, to.Email = from.Email,                \
  to.Subject = from.Subject, to.Relationship = from.Relationship,                                         \
  to.ProjectLaunchDate = from.ProjectLaunchDate, to.CryptoassetTags = from.CryptoassetTags,               \
  to.OneLinerDescription = from.OneLinerDescription,                                                      \
  to.DetailedProjectDescription = from.DetailedProjectDescription, to.ChainFork = from.ChainFork,         \
  to.TeamBackersInvestors = from.TeamBackersInvestors, to.MediaCoverage = from.MediaCoverage,             \
  to.CountryOfOrigin = from.CountryOfOrigin, to.Website1 = from.Website1, to.Website2 = from.Website2,    \
  to.SourceCode = from.SourceCode, to.Whitepaper = from.Whitepaper, to.Announcement = from.Announcement,  \
  to.Twitter = from.Twitter, to.Reddit = from.Reddit, to.Facebook = from.Facebook,                        \
  to.Youtube = from.Youtube, to.Chat1 = from.Chat1, to.Chat2 = from.Chat2, to.Linkedin = from.Linkedin,   \
  to.ICOIEOStartDate = from.ICOIEOStartDate, to.ICOIEOEndDate = from.ICOIEOEndDate,                       \
  to.ICOIEOLaunchPrice = from.ICOIEOLaunchPrice, to.PublicVerificationPost = from.PublicVerificationPost, \
  to.ProofDocuments = from.ProofDocuments

TDexTokenInfo DexConvert(const TDexServerListingInfo& from) {
  TDexTokenInfo out;
  // The same macro serves both directions, so a listing field not named in it keeps its default
  // either way.
  ZT_DEX_LISTING_COPY(out, from);
  return out;
}

TDexServerListingInfo DexConvert(const TDexTokenInfo& from) {
  TDexServerListingInfo out;
  ZT_DEX_LISTING_COPY(out, from);
  return out;
}

TDexServerOrder DexConvert(const TDexOrder& from) {
  // Side true means buy, sent as "b"; false is sent as "s".
  return {from.Side ? "b" : "s", from.Pair, from.Amount, from.Price};
}

TDexServerFilterOrder DexConvert(const TDexFilterOrder& from) {
  constexpr double kLastSecond = 86399.0 / kSecondsPerDay;
  TDexServerFilterOrder out;
  out.Pair = from.Pair;
  out.FromDate = DexLocalToUtc(std::floor(from.FromDate));
  // The last day is included up to 23:59:59. In UTC+2, a filter from 45000.7 to 45000.7 covers
  // local day 45000 and is sent as about 44999.91667 to 45000.91666. Each end gets its own offset,
  // so a range across a clock change still starts and ends on local day limits.
  out.ToDate = DexLocalToUtc(std::floor(from.ToDate) + kLastSecond);
  out.CheckBuy = from.CheckBuy;
  out.CheckSell = from.CheckSell;
  return out;
}
