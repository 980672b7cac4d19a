/*
 * Turns a flat list of offers into a two-sided book: offers are split by direction, each side is
 * sorted best price first, equal prices are merged, and the best prices are read off the front
 * rows. The caller's list stays untouched, since the sides hold copies.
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
  // Has to follow the sorts, because GroupByRatio compares an offer only with the last row: ratios
  // 5, 3, 5 would stay three rows.
  glass.Buys = TOffersHelper::GroupByRatio(glass.Buys);
  glass.Sells = TOffersHelper::GroupByRatio(glass.Sells);
  glass.BidPrice = glass.Buys.empty() ? 0 : glass.Buys.front().Ratio;
  glass.AskPrice = glass.Sells.empty() ? 0 : glass.Sells.front().Ratio;
  return glass;
}

namespace TOffersHelper {

TOffers GroupByRatio(const TOffers& offers) {
  TOffers grouped;
  for (const TOffer& offer : offers) {
    if (!grouped.empty() && grouped.back().Ratio == offer.Ratio) {
      grouped.back().StrtAmount += offer.StrtAmount;
      grouped.back().CrrntAmount += offer.CrrntAmount;
    } else {
      grouped.push_back(offer);
    }
  }
  return grouped;
}

}  // namespace TOffersHelper
