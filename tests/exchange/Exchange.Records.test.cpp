/*
 * Checks the exchange's record types: conversion of cloud records into the application's own,
 * grouping and sorting of offers and trades, equality of pairs, and the fixed-width text forms.
 * The helpers take a list and return a new one, so the tests build small inputs and compare what
 * comes back. In the sorting tests the ratio often serves as a label that tells which element
 * ended up where.
 */
#include "Exchange.Records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lib.Format.h"
#include "LocalizedText.h"

namespace {

// Start and current amount are set to the same value, so a test that needs them to differ has to
// change one afterwards.
TOffer Offer(long double ratio, long double amount = 1, TDateTime start = 0, int32_t direction = 1,
             std::string symbol1 = "BTC", std::string symbol2 = "QVX") {
  TOffer offer;
  offer.Ratio = ratio;
  offer.StrtAmount = amount;
  offer.CrrntAmount = amount;
  offer.StartDate = start;
  offer.Direction = direction;
  offer.Symbol1 = std::move(symbol1);
  offer.Symbol2 = std::move(symbol2);
  return offer;
}

// Comparing the whole list of ratios checks order and length at once.
std::vector<long double> Ratios(const TOffers& offers) {
  std::vector<long double> ratios;
  for (const TOffer& offer : offers) ratios.push_back(offer.Ratio);
  return ratios;
}

}  // namespace

TEST(ExchangeRecords, PairPercentAgainstTheDayBefore) {
  TCloudPair pair;
  pair.SymbolID1 = 1;
  // No coin has the ID 99; its symbol becomes an empty text and the conversion still succeeds.
  pair.SymbolID2 = 99;
  pair.Ratio = 110;
  pair.Ratio24hAgo = 100;
  const TPair converted = CloudPairToPair(pair);
  // (110 - 100) / 100 is 10 percent; the tolerance allows for rounding in the division.
  EXPECT_NEAR(double(converted.Percent), 10, 1e-12);
  EXPECT_EQ(converted.Symbol1, "BTC");
  EXPECT_EQ(converted.Symbol2, "");
  // With no ratio from the day before there is nothing to divide by, and the percentage is 0.
  pair.Ratio24hAgo = 0;
  EXPECT_EQ(CloudPairToPair(pair).Percent, 0);
}

TEST(ExchangeRecords, GroupByRatioMergesNeighboursOnly) {
  // The two leading offers at 5 merge into 1 + 2 = 3. The last one at 5 stays separate because the
  // 6 stands between them, so a caller who wants one element per ratio has to sort first.
  const TOffers offers = {Offer(5, 1, 1), Offer(5, 2, 2), Offer(6, 3), Offer(5, 4)};
  const TOffers grouped = TOffersHelper::GroupByRatio(offers);
  ASSERT_EQ(grouped.size(), 3u);
  const long double expected[][2] = {{5, 3}, {6, 3}, {5, 4}};
  for (size_t i = 0; i < grouped.size(); ++i) {
    EXPECT_EQ(grouped[i].Ratio, expected[i][0]) << i;
    EXPECT_EQ(grouped[i].StrtAmount, expected[i][1]) << i;
    EXPECT_EQ(grouped[i].CrrntAmount, expected[i][1]) << i;
  }
  // The merged element keeps the first offer's other fields.
  EXPECT_EQ(grouped[0].StartDate, 1);
  EXPECT_EQ(offers.size(), 4u);
  EXPECT_TRUE(TOffersHelper::GroupByRatio({}).empty());
}

TEST(ExchangeRecords, SortByRatioPutsZeroFirstAndTiesByStartDate) {
  // Zero leads in both directions: descending gives 0, 3, 2 and not 3, 2, 0.
  EXPECT_EQ(Ratios(TOffersHelper::SortByRatio({Offer(2), Offer(0), Offer(3)}, false)),
            (std::vector<long double>{0, 3, 2}));
  EXPECT_EQ(Ratios(TOffersHelper::SortByRatio({Offer(2), Offer(0), Offer(3)}, true)),
            (std::vector<long double>{0, 2, 3}));
  // The flag turns the order of the ratios only; among equal ratios the earlier start wins either
  // way.
  for (const bool ascending : {true, false}) {
    const TOffers sorted = TOffersHelper::SortByRatio({Offer(1.5L, 1, 20), Offer(1.5L, 1, 10)}, ascending);
    EXPECT_EQ(sorted[0].StartDate, 10) << ascending;
  }
  // Values a tolerance would call equal are ordered exactly.
  EXPECT_EQ(Ratios(TOffersHelper::SortByRatio({Offer(1 + 1e-17L), Offer(1)}, true)),
            (std::vector<long double>{1, 1 + 1e-17L}));
  EXPECT_TRUE(TOffersHelper::SortByRatio({}, true).empty());
}

TEST(ExchangeRecords, SortKeysInOrder) {
  const TDateTime day = 45000;
  // In the first two rows Symbol2 alone would give the opposite order, JXT before QVX, which shows
  // that Symbol1 is compared first. In the third row an ordinal comparison would put QVX before
  // jxt, since capitals sort lower, so Symbol2 has to ignore case.
  const struct {
    TOffer First, Second;  // Sort must give First, then Second
    const char* Key;
  } cases[] = {
      {Offer(1, 1, 0, 1, "BTC", "QVX"), Offer(1, 1, 0, 1, "ETH", "JXT"), "Symbol1 ordinal"},
      {Offer(1, 1, 0, 1, "BTC", "QVX"), Offer(1, 1, 0, 1, "btc", "JXT"), "Symbol1 upper before lower"},
      {Offer(1, 1, 0, 1, "BTC", "jxt"), Offer(1, 1, 0, 1, "BTC", "QVX"), "Symbol2 ignoring case"},
      {Offer(1, 1, 0, 2), Offer(1, 1, 0, 1), "sell before buy"},
      {Offer(3), Offer(2), "ratio high to low"},
      {Offer(1, 1, day), Offer(1, 1, day + 1), "buy: earlier first"},
      {Offer(1, 1, day + 1, 2), Offer(1, 1, day, 2), "sell: later first"},
  };
  for (const auto& c : cases) {
    // Both input orders are tried, because a sort that did nothing would pass with one of them.
    for (const TOffers& input : {TOffers{c.First, c.Second}, TOffers{c.Second, c.First}}) {
      const TOffers sorted = TOffersHelper::Sort(input);
      EXPECT_EQ(sorted[0].Symbol1, c.First.Symbol1) << c.Key;
      EXPECT_EQ(sorted[0].Symbol2, c.First.Symbol2) << c.Key;
      EXPECT_EQ(sorted[0].Direction, c.First.Direction) << c.Key;
      EXPECT_EQ(sorted[0].Ratio, c.First.Ratio) << c.Key;
      EXPECT_EQ(sorted[0].StartDate, c.First.StartDate) << c.Key;
    }
  }
}

TEST(ExchangeRecords, DateSortsBothWays) {
  // The start dates and last dates run in opposite directions, so sorting by the wrong field would
  // reverse the result.
  TOffer a = Offer(1), b = Offer(2);
  a.StartDate = 2;
  a.LastDate = 1;
  b.StartDate = 1;
  b.LastDate = 2;
  EXPECT_EQ(Ratios(TOffersHelper::SortByStartDate({a, b}, true)), (std::vector<long double>{2, 1}));
  EXPECT_EQ(Ratios(TOffersHelper::SortByStartDate({a, b}, false)), (std::vector<long double>{1, 2}));
  EXPECT_EQ(Ratios(TOffersHelper::SortByLastDate({b, a}, true)), (std::vector<long double>{1, 2}));
  // The third value is the date: 3, 1 and 2. Newest first therefore gives the ratios 1, 3, 2.
  const TDataTrades trades = {{1, 1, 3, 1}, {2, 1, 1, 1}, {3, 1, 2, 1}};
  const TDataTrades newest = TDataTradesHelper::SortByDate(trades, false);
  EXPECT_EQ(newest[0].Ratio, 1);
  EXPECT_EQ(newest[2].Ratio, 2);
  EXPECT_EQ(TDataTradesHelper::SortByDate(trades, true)[0].Ratio, 2);
  EXPECT_EQ(TDataTradesHelper::Copy(trades).size(), 3u);
}

TEST(ExchangeRecords, PairEqualityIsExactAndOrdered) {
  const TPair pair{"BTC", "ETH"};
  // A ratio given on one side only does not matter; the symbols decide, with their case and their
  // order.
  EXPECT_TRUE(pair == (TPair{"BTC", "ETH", 5}));
  EXPECT_TRUE(pair != (TPair{"btc", "ETH"}));
  EXPECT_TRUE(pair != (TPair{"ETH", "BTC"}));
  EXPECT_TRUE(IsPair(pair, "BTC", "ETH"));
  EXPECT_FALSE(IsPair(pair, "BTC", "eth"));
}

TEST(ExchangeRecords, TextForms) {
  TOffer offer = Offer(0.5L, 10);
  offer.ID = 12;
  offer.Status = 3;
  offer.AccountID = 77;
  offer.Direction = 2;
  // The columns are padded to 6, 4, 6, 6, 10, 10 and 10 characters, which add up to the 52
  // compared here.
  EXPECT_EQ(ToString(offer).substr(0, 52), Localized("12    3   77    sell  BTC/QVX   10.00     0.50      "));
  offer.Direction = 7;
  // The direction starts at 6 + 4 + 6 = 16. A value that is neither buy nor sell is written as its
  // number.
  EXPECT_EQ(ToString(offer).substr(16, 6), "7     ");

  TPair pair{"BTC", "QVX", 1.123456789L, 2};
  pair.Percent = 10;
  // Rounded to eight decimals the ratio fills its ten characters completely, so the percentage
  // follows without a space.
  EXPECT_EQ(ToString(pair).substr(0, 39), Localized("BTC/QVX   2.00      1.12345679+10.0%   "));
  pair.Percent = -0.125L;
  // -0.125 is exactly halfway between two results. It goes away from zero, where rounding to even
  // would give -0.12.
  EXPECT_EQ(ToString(pair).substr(30, 9), Localized("-0.13%   "));

  const TDataTrade trade{1.5L, 2, 0, 1};
  EXPECT_EQ(ToString(trade).substr(0, 29), Localized("1    2.00      1.50          "));
  TDataCandle candle;
  candle.Open = 1;
  EXPECT_EQ(ToString(candle).substr(22, 12), Localized("1.00        "));
}

TEST(ExchangeRecords, ConversionsKeepOrderAndMapSymbols) {
  TCloudOffer offer;
  offer.ID = 4;
  offer.SymbolID1 = 5;
  offer.SymbolID2 = 99;
  offer.Ratio = 2;
  const TOffers offers = CloudOffersToOffers({offer, TCloudOffer{}});
  ASSERT_EQ(offers.size(), 2u);
  EXPECT_EQ(offers[0].ID, 4);
  EXPECT_EQ(offers[0].Symbol1, "QVX");
  EXPECT_EQ(offers[0].Symbol2, "");
  EXPECT_EQ(offers[0].Ratio, 2);

  TCloudCandle candle;
  candle.UnixTime = 100;
  candle.DateTime = 3;
  candle.Max = 9;
  // The two times hold unrelated values, 100 and 3, so the check shows that each is copied and
  // neither is computed from the other.
  const TDataCandle converted = CloudCandlesToCandles({candle})[0];
  EXPECT_EQ(converted.Time, 100);
  EXPECT_EQ(converted.DateTime, 3);
  EXPECT_EQ(converted.Max, 9);

  // Each field gets a different number, so two fields swapped in the conversion would show.
  TCloudTrade trade;
  trade.Direction = 2;
  trade.Volume = 3;
  trade.Ratio = 4;
  trade.Date = 5;
  const TDataTrade t = CloudTradesToTrades({trade})[0];
  EXPECT_EQ(t.Direction, 2);
  EXPECT_EQ(t.Volume, 3);
  EXPECT_EQ(t.Ratio, 4);
  EXPECT_EQ(t.Date, 5);
}
