#pragma once
// The length of a staking period in days, counted on the calendar of the
// node's time zone (the chain's times stay UTC).

#include <chrono>
#include <cstdint>

// The whole days from `today` to the same day `months` calendar months later
// (the last day of the month where that month is shorter).
int32_t StakingDays(std::chrono::year_month_day today, int32_t months);

// The date of `moment` in the node's time zone.
std::chrono::year_month_day LocalDate(std::chrono::system_clock::time_point moment);
// Today's date in the node's time zone.
std::chrono::year_month_day LocalToday();
