#pragma once
// The calendar rules of staking: royalties come on the 15th and on the 1st,
// and a period of months is as many whole days as the calendar gives.

#include <QDate>
#include <QDateTime>
#include <cstdint>

// Days from `today` to the next royalty date: the 15th up to the 15th, else
// the 1st of the next month.
int32_t RoyaltyDaysLeft(QDate today);
// Whole days from `from` to the same moment `months` calendar months later
// (a day past the target month's end is its last day: 31 January + 1 month
// is 28 or 29 February).
int32_t StakeDaysForMonths(const QDateTime& from, int months);
