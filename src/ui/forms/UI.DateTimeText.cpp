#include "UI.DateTimeText.h"

#include <cmath>
#include <ctime>

#include <QDateTime>

#include "Lib.Localization.h"
#include "Lib.UIText.h"

namespace {

constexpr double kMsPerDay = 86400000.0;
// Years strftime and QDate both handle.
constexpr double kMinDays = -657434;  // 1 January 100
constexpr double kMaxDays = 2958465;  // 31 December 9999

}  // namespace

std::string DateTimeToStr(TDateTime value) {
  if (!std::isfinite(value) || value < kMinDays || value >= kMaxDays + 1) return std::to_string(value);
  // The whole days count from the epoch; the fraction's size is the time of
  // day, also for negative values (-1.25 is 29 December 1899, 06:00).
  double days = std::trunc(value);
  const auto ms = static_cast<int64_t>(std::llround(std::fabs(value - days) * kMsPerDay));
  const int64_t msPerDay = static_cast<int64_t>(kMsPerDay);
  // A time that rounds up to midnight is the next day away from the epoch.
  if (ms >= msPerDay) days += value < 0 ? -1 : 1;
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
  const int64_t dayMs = ms % msPerDay;
  std::tm broken{};
  broken.tm_year = date.year() - 1900;
  broken.tm_mon = date.month() - 1;
  broken.tm_mday = date.day();
  broken.tm_wday = date.dayOfWeek() % 7;
  broken.tm_yday = date.dayOfYear() - 1;
  broken.tm_hour = static_cast<int>(dayMs / 3600000);
  broken.tm_min = static_cast<int>(dayMs / 60000 % 60);
  broken.tm_sec = static_cast<int>(dayMs / 1000 % 60);
  broken.tm_isdst = -1;
  // Under Russian the day comes first, whatever the environment's locale.
  if (GetUILanguage() == kUILanguageRussian)
    return QDateTime(date, QTime(broken.tm_hour, broken.tm_min, broken.tm_sec))
        .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
        .toStdString();
  return FormatLocaleDateTime(broken);
}
