#pragma once
// The DEX's records as the core, the rate table and the screens see them.
// Dates are date-times in local time unless a field says otherwise.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Lib.Types.h"

// What the DEX client reports on a network whose DEX has no host: the screens
// say it is not configured rather than wait for a connection.
inline constexpr char kDexNotConfigured[] = "the DEX service is not configured for this network";

// One market.
struct TDexPair {
  std::string SymbolBase;
  std::string SymbolCounter;
  long double Volume = 0;
  long double Percent = 0;
  long double Min = 0;
  long double Max = 0;
  long double Ratio = 0;
};

struct TDexCounter {
  std::string Symbol;
  int32_t Status = 0;
};

struct TDexConfig {
  int32_t Version = 0;
  int32_t MaxOrders = 0;
  long double ListingPrice = 0;  // the listing fee
  std::string ListingCurrency;   // the token the fee is paid in
};

struct TDexPairConfig {
  std::string Pair;
  long double Emission = 0;
  long double Volume = 0;
  int32_t Rate = 0;
  long double MinBase = 0;
  long double MinCounter = 0;
  long double MinOrder = 0;
  long double StepBase = 0;
  long double StepCounter = 0;
  long double FeeBuy = 0;
  long double FeeSell = 0;
  TDateTime DateCreate = 0;  // as the server sends it
};

// An order the user places.
struct TDexOrder {
  bool Side = false;  // true buy, false sell
  std::string Pair;
  long double Amount = 0;  // of the base token
  long double Price = 0;   // in the counter token
  TDateTime dtCreate = 0;  // kept by the screens, not sent
};

struct TDexLineBook {
  long double Amount = 0;
  long double Price = 0;
};

struct TDexOrderBook {
  std::vector<TDexLineBook> Sell;
  std::vector<TDexLineBook> Buy;
};

// An order of the user as the server reports it.
struct TDexInfoOrder {
  int32_t ID = 0;
  std::string Side;
  std::string Pair;  // empty when the answered filter named a pair
  long double Amount = 0;
  long double Balance = 0;
  long double Price = 0;
  long double PriceAvg = 0;
  int32_t Status = 0;
  TDateTime dtCreate = 0;
  TDateTime dtClose = 0;
  long double Fee = 0;
};

struct TDexTrade {
  int32_t ID = 0;
  int32_t OrderID = 0;
  std::string Side;
  long double Amount = 0;
  long double Price = 0;
  TDateTime dtCreate = 0;
};

struct TDexCandle {
  TDateTime DateTime = 0;
  long double Min = 0;
  long double Max = 0;
  long double Open = 0;
  long double Close = 0;
  long double Volume = 0;
  int64_t Time = 0;  // as the server sends it
};

struct TDexCandleUpdate {
  std::string Pair;
  int32_t Period = 0;
  long double Min = 0;
  long double Max = 0;
  long double Ratio = 0;
  long double Volume = 0;
  long double Open = 0;
};

// A listing.
struct TDexToken {
  std::string Token;
  std::string Counter;
  int32_t Status = 0;
  TDateTime dtCreate = 0;  // as the server sends it
};

// The listing form.
struct TDexTokenInfo {
  double KYO = 0;
  double ROI = 0;
  double CirculationSupply = 0;
  double TotalSupply = 0;
  double MaxSupply = 0;
  std::string Email;
  std::string Subject;
  std::string Relationship;
  TDateTime ProjectLaunchDate = 0;
  std::string CryptoassetTags;
  std::string OneLinerDescription;
  std::string DetailedProjectDescription;
  std::string ChainFork;
  std::string TeamBackersInvestors;
  std::string MediaCoverage;
  std::string CountryOfOrigin;
  std::string Website1;
  std::string Website2;
  std::string SourceCode;
  std::string Whitepaper;
  std::string Announcement;
  std::string Twitter;
  std::string Reddit;
  std::string Facebook;
  std::string Youtube;
  std::string Chat1;
  std::string Chat2;
  std::string Linkedin;
  TDateTime ICOIEOStartDate = 0;
  TDateTime ICOIEOEndDate = 0;
  double ICOIEOLaunchPrice = 0;
  std::string PublicVerificationPost;
  std::string ProofDocuments;
};

// The order-list filter of the screens; only the date parts of the dates count.
struct TDexFilterOrder {
  std::string Pair;
  TDateTime FromDate = 0;
  TDateTime ToDate = 0;
  bool CheckBuy = false;
  bool CheckSell = false;
};

using TDexPairs = std::vector<TDexPair>;
using TDexCounters = std::vector<TDexCounter>;
using TDexInfoOrders = std::vector<TDexInfoOrder>;
using TDexTrades = std::vector<TDexTrade>;
using TDexCandles = std::vector<TDexCandle>;
using TDexTokens = std::vector<TDexToken>;

// Sorted copies of a pair list for the market screens; the source is left
// unchanged. Values compare exactly and texts by their bytes (UTF-8, so in code
// point order), case-sensitive. A descending sort reverses the whole
// comparison, tie-break included. Elements that compare equal have no defined order.
struct TDexPairsHelper {
  static TDexPairs Copy(const TDexPairs& pairs) { return pairs; }
  // By Volume, then SymbolBase.
  static TDexPairs SortByAmount(const TDexPairs& pairs, bool ascending) {
    return Sorted(pairs, ascending, [](const TDexPair& a, const TDexPair& b) {
      if (a.Volume != b.Volume) return a.Volume < b.Volume;
      return a.SymbolBase < b.SymbolBase;
    });
  }
  static TDexPairs SortByPair(const TDexPairs& pairs, bool ascending) {
    return Sorted(pairs, ascending,
                  [](const TDexPair& a, const TDexPair& b) { return a.SymbolBase < b.SymbolBase; });
  }
  static TDexPairs SortByPercent(const TDexPairs& pairs, bool ascending) {
    return Sorted(pairs, ascending,
                  [](const TDexPair& a, const TDexPair& b) { return a.Percent < b.Percent; });
  }

 private:
  // `less` must be a strict weak order, which exact comparison is (a tolerance is not transitive).
  template <class L>
  static TDexPairs Sorted(const TDexPairs& pairs, bool ascending, L less) {
    TDexPairs out = pairs;
    if (ascending)
      std::sort(out.begin(), out.end(), less);
    else
      std::sort(out.begin(), out.end(), [&](const TDexPair& a, const TDexPair& b) { return less(b, a); });
    return out;
  }
};
