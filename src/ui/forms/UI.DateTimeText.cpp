#include "UI.DateTimeText.h"

#include <cmath>

#include <QDate>
#include <QTime>

#include "UI.Helpers.h"
#include "UI.KitDate.h"

namespace {

constexpr double kMsPerDay = 86400000.0;
// The years a row writes as dates.
constexpr double kMinDays = -657434;  // 1 January 100
constexpr double kMaxDays = 2958465;  // 31 December 9999

}  // namespace

std::string DateTimeToStr(TDateTime value) {
  // Day zero is the value of a date never given.
  if (value == 0) return kNoValue.toStdString();
  if (!std::isfinite(value) || value < kMinDays || value >= kMaxDays + 1) return std::to_string(value);
  // The whole days count from the epoch; the fraction's size is the time of
  // day, also for negative values (-1.25 is 29 December 1899, 06:00).
  double days = std::trunc(value);
  const auto ms = static_cast<int64_t>(std::llround(std::fabs(value - days) * kMsPerDay));
  const int64_t msPerDay = static_cast<int64_t>(kMsPerDay);
  // A time that rounds up to midnight is the next day away from the epoch.
  if (ms >= msPerDay) days += value < 0 ? -1 : 1;
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
  const QTime time = QTime(0, 0).addMSecs(static_cast<int>(ms % msPerDay));
  // The date as every screen writes it, whatever the environment's locale.
  return (KitDateText(date) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"))).toStdString();
}
