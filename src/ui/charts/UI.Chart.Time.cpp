/*
 * Converts between Qt date-times and the chart's day count, going through local calendar date and
 * time of day separately.
 */
#include "UI.Chart.Time.h"

#include <cmath>

namespace {

constexpr double kMsPerDay = 86400000.0;
const QDate kEpoch(1899, 12, 30);

}  // namespace

TDateTime ChartDateTime(const QDateTime& moment) {
  const QDateTime local = moment.toLocalTime();
  return static_cast<TDateTime>(kEpoch.daysTo(local.date())) +
         local.time().msecsSinceStartOfDay() / kMsPerDay;
}

QDateTime ChartQDateTime(TDateTime value) {
  // Years QDate and the zone database both handle.
  if (!std::isfinite(value) || value < -657434 || value > 2958466) return QDateTime(kEpoch, QTime(0, 0));
  // Floor keeps the time of day positive before the epoch: -0.25 is day -1 at 18:00.
  const double days = std::floor(value);
  auto ms = static_cast<int>(std::llround((value - days) * kMsPerDay));
  QDate date = kEpoch.addDays(static_cast<qint64>(days));
  // Rounding can reach a full day, which QTime cannot hold.
  if (ms >= static_cast<int>(kMsPerDay)) {
    date = date.addDays(1);
    ms = 0;
  }
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms));
}
