#include "Staking.Range.h"

#include <gtest/gtest.h>

namespace {

TEST(StakingRange, RunsFromZeroToWhatIsNotStakedYet) {
  struct TCase {
    long double Balance, Staked, End;
  };
  const TCase cases[] = {
      {100, 0, 100},
      {100, 40, 60},
      {100, 100, 0},
      {0, 0, 0},
      // More staked than the balance shows: the range is kept, empty.
      {10, 25, -15},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Balance << " with " << c.Staked << " staked");
    const TStakeRange range = StakeRange(c.Balance, c.Staked);
    EXPECT_EQ(range.Start, 0);
    EXPECT_EQ(range.End, c.End);
  }
}

TEST(StakingRange, APointInsideIsWholeCoinsTheEndsExact) {
  struct TCase {
    TStakeRange Range;
    long double Fraction, Stake;
  };
  const TCase cases[] = {
      {{0, 10.5L}, 0, 0},
      {{0, 10.5L}, -0.5L, 0},
      // 5.25 and 10.395 cut to whole coins, not rounded up to the end.
      {{0, 10.5L}, 0.5L, 5},
      {{0, 10.5L}, 0.99L, 10},
      // The end exactly, with its fraction.
      {{0, 10.5L}, 1, 10.5L},
      {{0, 10.5L}, 1.5L, 10.5L},
      // Less than a coin inside: none.
      {{0, 0.75L}, 0.5L, 0},
      {{2.5L, 12.5L}, 0.5L, 7},
      {{0, 0}, 0.5L, 0},
      // An empty range is not cut.
      {{0, -15}, 0.5L, -7.5L},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Range.Start << ".." << c.Range.End << " at " << c.Fraction);
    EXPECT_EQ(StakeAtFraction(c.Range, c.Fraction), c.Stake);
  }
}

TEST(StakingRange, TheSliderFillsThePartOfTheRangeTheStakeTakes) {
  struct TCase {
    TStakeRange Range;
    long double Stake, Fill;
  };
  const TCase cases[] = {
      {{0, 10}, 0, 0},
      {{0, 10}, 2.5L, 0.25L},
      {{0, 10}, 10, 1},
      // Below the start: empty; above the end: full.
      {{0, 10}, -3, 0},
      {{0, 10}, 30, 1},
      // No room: empty.
      {{0, 0}, 5, 0},
      {{0, -15}, 5, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Range.Start << ".." << c.Range.End << " holding " << c.Stake);
    EXPECT_EQ(StakeFillFraction(c.Range, c.Stake), c.Fill);
  }
}

}  // namespace
