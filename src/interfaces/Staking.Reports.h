#pragma once
// What the staking service reports to the screens.

#include <functional>
#include <string>

#include "Staking.Types.h"

// Where the stakes and the staked balance go; each is called on the main
// thread and may be empty.
struct TStakingReports {
  std::function<void(const std::string& symbol, long double amount)> SetStakingBalance;
  std::function<void(const TStakings& stakings)> DoUpdateStakings;
};
