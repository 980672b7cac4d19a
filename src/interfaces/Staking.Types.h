#pragma once
// One stake of the logged-in account as the staking screens show it.

#include <cstdint>
#include <string>
#include <vector>

#include "Lib.Types.h"

struct TStaking {
  int64_t ID = 0;
  // The place from the oldest stake, from 1: a newer stake takes the next,
  // and the numbers listed stay. The screens show StakingNumberShown.
  int32_t Num = 0;
  int64_t DelegateAccountID = 0;
  long double Amount = 0;
  std::string Symbol;
  TDateTime StakeDate = 0;
  uint32_t StakeDays = 0;
  bool Unstaked = false;
  TDateTime UnstakeDate = 0;
  bool Waiting = false;
  long double Profit = 0;
  long double DailyProfit = 0;
  std::vector<long double> Profits;
  long double APY = 0;
};

using TStakings = std::vector<TStaking>;

// The number a screen shows for `staking` among `count` stakes handed over
// together: the newest is 1.
inline int32_t StakingNumberShown(const TStaking& staking, size_t count) {
  return static_cast<int32_t>(count) + 1 - staking.Num;
}
