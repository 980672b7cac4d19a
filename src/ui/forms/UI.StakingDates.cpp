#include "UI.StakingDates.h"

namespace {

constexpr int kRoyaltyDay = 15;

}  // namespace

int32_t RoyaltyDaysLeft(QDate today) {
  const int day = today.day();
  if (day <= kRoyaltyDay) return kRoyaltyDay - day;
  return today.daysInMonth() - day + 1;
}

int32_t StakeDaysForMonths(const QDateTime& from, int months) {
  return static_cast<int32_t>(from.date().daysTo(from.date().addMonths(months)));
}
