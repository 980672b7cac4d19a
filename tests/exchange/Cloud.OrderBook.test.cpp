/*
 * Feeds BuildCloudGlass flat lists of offers and compares the two book sides and the two best
 * prices it returns. Offers expands short rows into full offers, the builder sorts and merges
 * them, and Rows shrinks the result back to rows that compare directly. The table covers sorting,
 * merging, foreign directions and empty sides.
 */
#include "Cloud.OrderBook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An offer written as direction, price, amount and ID.
struct TOfferRow {
  int32_t Direction;
  long double Ratio;
  long double Amount;
  int32_t ID;
};

// A book row as price, start amount, current amount and the ID it keeps.
struct TBookRow {
  long double Ratio;
  long double Amount;
  int32_t ID;
  // Compares the long doubles exactly. That works because the amounts in the table, such as 2.5
  // and 0.25, and their sums have exact binary forms.
  bool operator==(const TBookRow&) const = default;
};

TOffers Offers(const std::vector<TOfferRow>& rows) {
  TOffers offers;
  for (const TOfferRow& row : rows) {
    TOffer offer;
    offer.Direction = row.Direction;
    offer.Ratio = row.Ratio;
    // Start is set to twice current so that Rows can tell whether merging summed both fields: 1
    // and 2.5 must give 3.5 current and 7 start.
    offer.StrtAmount = 2 * row.Amount;
    offer.CrrntAmount = row.Amount;
    offer.ID = row.ID;
    offers.push_back(offer);
  }
  return offers;
}

std::vector<TBookRow> Rows(const TOffers& offers) {
  std::vector<TBookRow> rows;
  for (const TOffer& offer : offers) {
    EXPECT_EQ(offer.StrtAmount, 2 * offer.CrrntAmount) << "both amounts are added";
    rows.push_back({offer.Ratio, offer.CrrntAmount, offer.ID});
  }
  return rows;
}

TEST(CloudOrderBook, SortsMergesAndPricesBothSides) {
  struct TCase {
    const char* Name;
    std::vector<TOfferRow> Offers;
    std::vector<TBookRow> Buys, Sells;
    // A side without rows has the price 0.
    long double Bid, Ask;
  };
  const TCase cases[] = {
      {"no offers: no rows, no prices", {}, {}, {}, 0, 0},
      {"buys best first, sells cheapest first",
       {{1, 5, 1, 1}, {2, 9, 1, 2}, {1, 7, 1, 3}, {2, 8, 1, 4}},
       {{7, 1, 3}, {5, 1, 1}},
       {{8, 1, 4}, {9, 1, 2}},
       7,
       8},
      {"equal prices merge into the first offer's row",
       {{1, 7, 1, 1}, {1, 7, 2.5L, 2}, {2, 3, 1, 3}, {2, 3, 4, 4}, {2, 3, 1, 5}},
       {{7, 3.5L, 1}},
       {{3, 6, 3}},
       7,
       3},
      {"directions other than buy and sell are left out",
       {{0, 4, 1, 1}, {3, 1, 1, 2}, {-1, 2, 1, 3}, {1, 6, 1, 4}},
       {{6, 1, 4}},
       {},
       6,
       0},
      {"one side alone prices that side only", {{2, 0.25L, 1, 1}}, {}, {{0.25L, 1, 1}}, 0, 0.25L},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TCloudGlass glass = BuildCloudGlass(Offers(c.Offers));
    EXPECT_EQ(Rows(glass.Buys), c.Buys);
    EXPECT_EQ(Rows(glass.Sells), c.Sells);
    EXPECT_EQ(glass.BidPrice, c.Bid);
    EXPECT_EQ(glass.AskPrice, c.Ask);
  }
}

}  // namespace
