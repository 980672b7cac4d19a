/*
 * Converts a stake's length in calendar months to days and finds the local date.
 */
#include "WebApi.StakeDays.h"

#include <ctime>

int32_t StakingDays(std::chrono::year_month_day today, int32_t months) {
  using namespace std::chrono;
  year_month_day later = today + std::chrono::months(months);
  // 31 January plus one month names 31 February, which is not ok(); in 2023 it becomes 28
  // February, 28 days on.
  if (!later.ok()) later = year_month_day_last(later.year(), month_day_last(later.month()));
  return int32_t((sys_days(later) - sys_days(today)).count());
}

std::chrono::year_month_day LocalDate(std::chrono::system_clock::time_point moment) {
  const std::time_t time = std::chrono::system_clock::to_time_t(moment);
  std::tm local{};
  // If local time cannot be worked out, the UTC date stands in.
  if (::localtime_r(&time, &local) == nullptr) return std::chrono::floor<std::chrono::days>(moment);
  return std::chrono::year_month_day(std::chrono::year(local.tm_year + 1900),
                                     std::chrono::month(unsigned(local.tm_mon + 1)),
                                     std::chrono::day(unsigned(local.tm_mday)));
}

std::chrono::year_month_day LocalToday() { return LocalDate(std::chrono::system_clock::now()); }
