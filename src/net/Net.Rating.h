#pragma once
// Ratings of accounts by the transfers they sent since the previous rating: the
// start of the next count is kept in the value store, so it survives restarts.

#include <cstdint>
#include <vector>

class TQueriesCore;
class TValuesStorage;

struct TRating {
  int64_t AccountID = 0;
  long double Value = 0;
};
using TNetRatings = std::vector<TRating>;

class TNetRating {
 public:
  // Both are borrowed and must outlive the object.
  TNetRating(TQueriesCore& queriesCore, TValuesStorage& valuesStorage)
      : QueriesCore(queriesCore), ValuesStorage(valuesStorage) {}

  // One rating per account that sent transfers since the stored start (count / 34),
  // ascending by account; the start moves to the end of the transfer chain.
  TNetRatings GetNetRatings();

 private:
  TQueriesCore& QueriesCore;
  TValuesStorage& ValuesStorage;
};
