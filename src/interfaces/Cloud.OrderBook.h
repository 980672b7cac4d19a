#pragma once
// The order book of a cloud exchange pair as the markets screens show it,
// built from the offers the exchange lists. A pure function of its argument.

#include "DEX.Types.h"

// Buy rows by price descending, sell rows ascending, equal prices merged (their
// amounts added, the first offer's other fields kept); other directions left
// out. The bid and ask prices are the best rows' prices, 0 without rows.
struct TCloudGlass {
  TOffers Buys;
  TOffers Sells;
  long double BidPrice = 0;
  long double AskPrice = 0;
};
TCloudGlass BuildCloudGlass(const TOffers& offers);

namespace TOffersHelper {
// Neighbours of exactly equal Ratio become one element with the amounts summed and
// the other fields of the first of the run.
TOffers GroupByRatio(const TOffers& offers);
}  // namespace TOffersHelper
