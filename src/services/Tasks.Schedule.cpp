/*
 * Parses a schedule into month days, an hour and a minute, and finds the next moment it names.
 * Create splits the text and checks its parts; GetNextTime turns the date-time into whole seconds,
 * does the calendar work with std::chrono and turns the result back. Days keep the written order
 * and the first one that fits wins, so from 10 March "20,15" gives 20 March.
 */
#include "Tasks.Schedule.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Lib.Exceptions.h"

namespace {

using namespace std::chrono;

constexpr int kMaxDay = 31;
constexpr int kMaxHour = 23;
constexpr int kMaxMinute = 59;
constexpr double kUnixEpoch = 25569;  // 1970-01-01 as a date-time

[[noreturn]] void Invalid() { throw EConvertError("invalid value \"tasks.royalty.schedule\""); }

std::vector<std::string> Split(const std::string& text, const std::string& separators) {
  // There is at least one part, and two separators in a row make an empty one, so an extra blank
  // between fields shifts those after it.
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (separators.find(c) != std::string::npos) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// A decimal integer with an optional sign, or false.
bool ToInteger(const std::string& text, int& value) {
  size_t at = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  if (at == text.size() || text.size() > 10) return false;
  long long result = 0;
  for (size_t i = at; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    result = result * 10 + (text[i] - '0');
  }
  value = static_cast<int>(text[0] == '-' ? -result : result);
  return true;
}

uint8_t Day(int value) { return static_cast<uint8_t>(std::clamp(value, 1, kMaxDay)); }

uint8_t TimeField(const std::string& text, int limit) {
  int value = 0;
  if (!ToInteger(text, value) || value < 0 || value > limit) Invalid();
  return static_cast<uint8_t>(value);
}

sys_seconds ToSeconds(TDateTime time) {
  return sys_seconds(seconds(std::llround((time - kUnixEpoch) * 86400)));
}

TDateTime ToDateTime(sys_seconds time) {
  return kUnixEpoch + static_cast<double>(time.time_since_epoch().count()) / 86400;
}

}  // namespace

TSchedule TSchedule::Create(const std::string& text) {
  TSchedule schedule;
  const std::vector<std::string> fields = Split(text, " \t\b");
  if (fields.size() >= 3) {
    for (const std::string& element : Split(fields[2], ",")) {
      const std::vector<std::string> parts = Split(element, "-");
      int first = 1;
      int last = 1;
      if (parts.size() == 1) {
        if (ToInteger(parts[0], first))
          schedule.Days.push_back(Day(first));
        else
          schedule.Days.push_back(1);
      } else if (parts.size() == 2) {
        // A leading minus also lands here: "-5" splits into an empty part and "5", and the empty
        // part raises.
        if (!ToInteger(parts[0], first) || !ToInteger(parts[1], last)) Invalid();
        for (int day = Day(first); day <= Day(last); ++day)
          schedule.Days.push_back(static_cast<uint8_t>(day));
      }
    }
  }
  if (fields.size() >= 2) schedule.Hours = TimeField(fields[1], kMaxHour);
  // Empty text still splits into one empty field, which counts as a missing minute.
  if (!fields.empty() && !(fields.size() == 1 && fields[0].empty()))
    schedule.Minutes = TimeField(fields[0], kMaxMinute);
  return schedule;
}

TDateTime TSchedule::GetNextTime(TDateTime from) const {
  if (Days.empty()) return 0;
  const sys_seconds fromTime = ToSeconds(from);
  const year_month_day fromDay{floor<days>(fromTime)};
  const auto at = [&](year_month month, uint8_t day) {
    // Day 31 of April is no date; it compares above 30 April, so the smaller one is taken.
    const year_month_day date = std::min(month / std::chrono::day(day), year_month_day(month / last));
    return sys_days(date) + hours(Hours) + minutes(Minutes);
  };
  const year_month month = fromDay.year() / fromDay.month();
  for (const uint8_t day : Days) {
    const sys_seconds time = at(month, day);
    // Strictly later, so a payment stamped exactly at a run does not bring that run back.
    if (time > fromTime) return ToDateTime(time);
  }
  // Adding a month to December goes on to January of the next year.
  return ToDateTime(at(month + months(1), Days.front()));
}
