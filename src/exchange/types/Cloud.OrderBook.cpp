/*
 * Turns a flat list of offers into the two sides of an order book, best price first and one row
 * per price; offers of any other direction are left out.
 */
#include "Cloud.OrderBook.h"

#include <algorithm>

TCloudGlass BuildCloudGlass(const TOffers& offers) {
  TCloudGlass glass;
  for (const TOffer& offer : offers) {
    if (offer.Direction == 1) glass.Buys.push_back(offer);
    if (offer.Direction == 2) glass.Sells.push_back(offer);
  }
  // Stable, so that equal prices keep the order they came in.
  std::stable_sort(glass.Buys.begin(), glass.Buys.end(),
                   [](const TOffer& a, const TOffer& b) { return a.Ratio > b.Ratio; });
  std::stable_sort(glass.Sells.begin(), glass.Sells.end(),
                   [](const TOffer& a, const TOffer& b) { return a.Ratio < b.Ratio; });
  auto group = [](TOffers& rows) {
    TOffers grouped;
    for (const TOffer& row : rows) {
      // Sorting made equal ratios neighbours, so comparing with the last row is enough. Ratios 5,
      // 5, 4 with amounts 1, 2, 3 become 5 with 3 and 4 with 3; the other fields stay the first
      // offer's.
      if (!grouped.empty() && grouped.back().Ratio == row.Ratio) {
        grouped.back().StrtAmount += row.StrtAmount;
        grouped.back().CrrntAmount += row.CrrntAmount;
      } else {
        grouped.push_back(row);
      }
    }
    rows = std::move(grouped);
  };
  group(glass.Buys);
  group(glass.Sells);
  glass.BidPrice = glass.Buys.empty() ? 0 : glass.Buys.front().Ratio;
  glass.AskPrice = glass.Sells.empty() ? 0 : glass.Sells.front().Ratio;
  return glass;
}
