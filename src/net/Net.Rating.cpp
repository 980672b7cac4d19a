/*
 * Turns the transfer counts since a stored index into ratings and then advances that index.
 */
#include "Net.Rating.h"

#include "Lib.Config.h"
#include "Queries.Core.h"

namespace {

constexpr char kStartIndexKey[] = "NetRating.TransactionsStartIndex";
// Transfers that make a rating of 1.
constexpr long double kTransfersPerPoint = 34.0L;

}  // namespace

TNetRatings TNetRating::GetNetRatings() {
  const int64_t start = ValuesStorage.GetInt64(kStartIndexKey);
  int64_t end = start;
  TNetRatings ratings;
  for (const auto& account : QueriesCore.Transactions().GetTransactionsCount(start, end))
    ratings.push_back({account.AccountID, account.Count / kTransfersPerPoint});
  // Saved only once the ratings are built, so an exception while counting leaves the old start in
  // place.
  ValuesStorage.SaveInt64(kStartIndexKey, end);
  return ratings;
}
