#pragma once
// The amounts a new stake may take, and the slider's rule over them: the range
// runs from 0 to what the balance holds beyond the amount already staked; a
// point inside it is a whole number of coins, its ends are exact.

#include <algorithm>
#include <cmath>

struct TStakeRange {
  long double Start = 0;
  long double End = 0;
};

// The range of `balance` with `staked` of it staked already. End falls below
// Start when more is staked than the balance shows; it is kept as it is.
inline TStakeRange StakeRange(long double balance, long double staked) { return {0, balance - staked}; }

// The stake at `fraction` of the range from its start: Start at 0 or below,
// End at 1 or above, cut to whole coins strictly between them.
inline long double StakeAtFraction(const TStakeRange& range, long double fraction) {
  if (fraction >= 1) return range.End;
  if (fraction <= 0) return range.Start;
  const long double value = range.Start + fraction * (range.End - range.Start);
  return value > range.Start && value < range.End ? std::trunc(value) : value;
}

// The part of the range that `value` fills, from 0 to 1: 0 for a value at or
// below Start and for a range without room, 1 at End or above.
inline long double StakeFillFraction(const TStakeRange& range, long double value) {
  const long double v = std::clamp(value, range.Start, std::max(range.Start, range.End));
  if (v > range.Start && range.End > range.Start) return (v - range.Start) / (range.End - range.Start);
  return 0;
}
