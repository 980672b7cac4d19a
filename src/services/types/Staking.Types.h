#pragma once
// One stake of the logged-in account as the staking screens show it.

#include <cstdint>
#include <string>
#include <vector>

#include "Lib.Types.h"

struct TStaking {
  int64_t ID = 0;
  int32_t Num = 0;  // display number, from 1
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
