/*
 * Turns durations, dates, sizes and counts into short texts in the interface language. The words
 * come from GetUIText and FormatUIText by their TUIText key, so a formatter here mainly picks the
 * key and works out the numbers. Functions given a TDateTime split it with Decode into a date and
 * a time of day; counts go through FormatCount, which picks the word by GetPluralForm.
 * DetectLanguage reads the environment and returns a language, while GetPluralForm follows
 * GetUILanguage.
 */
#include "Lib.Localization.h"

#include <locale.h>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "Lib.Format.h"
#include "Lib.FormatString.h"
#include "Lib.UIText.h"

namespace {

// The month names after a day number ("5 January"), January first.
constexpr TUIText kFullMonthTexts[12] = {
    TUIText::MonthJanuaryOfDate, TUIText::MonthFebruaryOfDate, TUIText::MonthMarchOfDate,
    TUIText::MonthAprilOfDate,   TUIText::MonthMayOfDate,      TUIText::MonthJuneOfDate,
    TUIText::MonthJulyOfDate,    TUIText::MonthAugustOfDate,   TUIText::MonthSeptemberOfDate,
    TUIText::MonthOctoberOfDate, TUIText::MonthNovemberOfDate, TUIText::MonthDecemberOfDate};
// The months' short names, Jan first.
constexpr TUIText kShortMonthTexts[12] = {TUIText::MonthJan, TUIText::MonthFeb, TUIText::MonthMar,
                                          TUIText::MonthApr, TUIText::MonthMay, TUIText::MonthJun,
                                          TUIText::MonthJul, TUIText::MonthAug, TUIText::MonthSep,
                                          TUIText::MonthOct, TUIText::MonthNov, TUIText::MonthDec};

// The texts of the three plural forms of a count's unit.
struct TPluralTexts {
  TUIText Forms[3];
};
constexpr TPluralTexts kHoursTexts{{TUIText::CountHour, TUIText::CountHoursFew, TUIText::CountHoursMany}};
constexpr TPluralTexts kDaysTexts{{TUIText::CountDay, TUIText::CountDaysFew, TUIText::CountDaysMany}};
constexpr TPluralTexts kWeeksTexts{{TUIText::CountWeek, TUIText::CountWeeksFew, TUIText::CountWeeksMany}};
constexpr TPluralTexts kMonthsTexts{{TUIText::CountMonth, TUIText::CountMonthsFew, TUIText::CountMonthsMany}};
constexpr TPluralTexts kYearsTexts{{TUIText::CountYear, TUIText::CountYearsFew, TUIText::CountYearsMany}};

struct TLanguageCode {
  std::string_view Code;
  int32_t Language;
};
// Platform languages with a table of their own; every other one gets English.
constexpr TLanguageCode kLanguageCodes[] = {{"ru", kUILanguageRussian}};

constexpr int64_t kMsPerDay = 86'400'000;
constexpr int32_t kDayOf1970 = 25569;  // 1970-01-01 as a TDateTime

struct TDecodedDateTime {
  std::chrono::year_month_day Date;
  int32_t Hour, Minute, Second;
};

TDecodedDateTime Decode(TDateTime value) {
  // Rounding to whole milliseconds first keeps 10:59:59.9999999 from reading as 10:59:59.
  const int64_t ms = std::llround(value * double(kMsPerDay));
  int64_t days = ms / kMsPerDay, msOfDay = ms % kMsPerDay;
  // Division truncates toward zero, so a negative value is moved to the day before: -0.25 gives
  // day -1 and 18:00, which keeps the time of day from turning negative.
  if (msOfDay < 0) --days, msOfDay += kMsPerDay;
  const std::chrono::sys_days date{std::chrono::days(days - kDayOf1970)};
  return {std::chrono::year_month_day(date), int32_t(msOfDay / 3'600'000), int32_t(msOfDay / 60'000 % 60),
          int32_t(msOfDay / 1000 % 60)};
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string NumberAndUnit(uint16_t number, TUIText unitText) {
  return std::to_string(number) + " " + GetUIText(unitText);
}

std::string FormatCount(const TPluralTexts& texts, int32_t count) {
  return FormatUIText(texts.Forms[GetPluralForm(count) - 1], {std::to_string(count)});
}

// A decimal 32-bit integer with an optional sign, nothing before or after it.
bool TryParseInt(std::string_view text, int32_t& value) {
  // from_chars reads a minus sign but no plus sign, so the plus is removed by hand.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text[0] == '+') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number beyond 32 bits sets the error, and leftover characters leave `end` short, so both
  // fail.
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string GetPlatformLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset and the next is tried.
    if (value == nullptr || *value == '\0') continue;
    // "ru_RU.UTF-8", "ru.UTF-8" and "ru@latin" all name the language "ru".
    const std::string_view locale(value);
    const std::string code(locale.substr(0, locale.find_first_of("_.@-")));
    // C or POSIX ends the search, so LC_ALL=C gives "en" even when LANG names Russian; C.UTF-8 is
    // cut to C and does the same.
    if (code.empty() || code == "C" || code == "POSIX") break;
    return code;
  }
  return "en";
}

int32_t DetectLanguage() {
  const std::string code = GetPlatformLanguage();
  for (const auto& entry : kLanguageCodes)
    if (EqualsIgnoringAsciiCase(code, entry.Code)) return entry.Language;
  return kUILanguageEnglish;
}

std::string FormatHours(uint16_t hours) { return NumberAndUnit(hours, TUIText::UnitHoursAbbreviated); }

std::string FormatMinutes(uint16_t minutes) {
  return NumberAndUnit(minutes, TUIText::UnitMinutesAbbreviated);
}

std::string FormatSeconds(uint16_t seconds) {
  return NumberAndUnit(seconds, TUIText::UnitSecondsAbbreviated);
}

std::string FormatDuration(TDateTime value) {
  const TDecodedDateTime t = Decode(value);
  // Rounding half to even: 30 of 60 rounds down, 31 up.
  const auto roundSixtieths = [](int32_t n) { return int32_t(std::lrint(n / 60.0)); };
  // 3:30 gives 3 hours and 3:31 gives 4; 23:31 gives 24, with no carry into days.
  if (t.Hour > 2) return FormatHours(uint16_t(t.Hour + roundSixtieths(t.Minute)));
  if (t.Hour > 0)
    return FormatHours(uint16_t(t.Hour)) + (t.Minute != 0 ? " " + FormatMinutes(uint16_t(t.Minute)) : "");
  // Rounding may give 60: 59 minutes 45 seconds is shown as 60 minutes, not as an hour.
  if (t.Minute > 2) return FormatMinutes(uint16_t(t.Minute + roundSixtieths(t.Second)));
  if (t.Minute > 0)
    return FormatMinutes(uint16_t(t.Minute)) +
           (t.Second >= 5 ? " " + FormatSeconds(uint16_t(t.Second - t.Second % 5)) : "");
  // Up to 10 seconds are shown exactly, more in steps of 5 rounded down: 14 gives 10.
  return FormatSeconds(uint16_t(t.Second > 10 ? t.Second - t.Second % 5 : t.Second));
}

std::string GetMonthShortName(TDateTime date) {
  return GetUIText(kShortMonthTexts[unsigned(Decode(date).Date.month()) - 1]);
}

std::string FormatDayMonthTime(TDateTime dateTime) {
  const TDecodedDateTime t = Decode(dateTime);
  return FormatString(
      "%d %s %.2d:%.2d",
      {unsigned(t.Date.day()), GetUIText(kFullMonthTexts[unsigned(t.Date.month()) - 1]), t.Hour, t.Minute});
}

// A second is 10,000,000 ticks. 75,070,000,000 ticks are 125 whole minutes and 7 seconds: 0d 2h 5m
// 7s. Days are not capped, and a part of a second is dropped.
std::string FormatTimeSpan(int64_t ticks) {
  return std::to_string(ticks / 864'000'000'000) + GetUIText(TUIText::UnitDaysLetter) + " " +
         std::to_string(ticks / 36'000'000'000 % 24) + GetUIText(TUIText::UnitHoursLetter) + " " +
         std::to_string(ticks / 600'000'000 % 60) + GetUIText(TUIText::UnitMinutesLetter) + " " +
         std::to_string(ticks / 10'000'000 % 60) + GetUIText(TUIText::UnitSecondsLetter);
}

// The unit is chosen from the unrounded size: 1024 is the first shown in Mb and 1,048,576 the
// first in GB, so 1536 becomes 1.5 Mb.
std::string FormatFileSize(int64_t sizeKb) {
  double size = double(sizeKb);
  TUIText unit = TUIText::UnitMb;
  if (sizeKb >= 1'048'576)
    size = size / 1024 / 1024, unit = TUIText::UnitGB;
  else if (sizeKb < 1024)
    unit = TUIText::UnitKb;
  else
    size /= 1024;
  return FormatFixed(size, 0, 1, LocaleDecimalSeparator()) + " " + GetUIText(unit);
}

int32_t GetPluralForm(int32_t count) {
  if (GetUILanguage() != kUILanguageRussian) return count == 1 ? 1 : 2;
  // Widened first, because the absolute value of the least int32_t does not fit in 32 bits.
  const int64_t n = std::llabs(int64_t(count));
  // The teens come first: 11 and 112 would otherwise match by their last digit. After that 21
  // gives 1, 22 gives 2 and 25 gives 3.
  if (n % 100 >= 11 && n % 100 <= 14) return 3;
  if (n % 10 == 1) return 1;
  if (n % 10 >= 2 && n % 10 <= 4) return 2;
  return 3;
}

std::string FormatHoursCount(int32_t count) { return FormatCount(kHoursTexts, count); }

std::string FormatDaysCount(int32_t count) { return FormatCount(kDaysTexts, count); }

std::string FormatWeeksCount(int32_t count) { return FormatCount(kWeeksTexts, count); }

std::string FormatMonthsCount(int32_t count) { return FormatCount(kMonthsTexts, count); }

std::string FormatYearsCount(int32_t count) { return FormatCount(kYearsTexts, count); }

std::string FormatIsoDuration(std::string_view text) {
  int32_t count;
  // The length test keeps the count given to substr from wrapping below zero. "PT5H" and "P1Y2M"
  // come back unchanged because "T5" and "1Y2" are not numbers, so M can only mean months.
  if (text.size() < 2 || text.front() != 'P' || !TryParseInt(text.substr(1, text.size() - 2), count))
    return std::string(text);
  switch (text.back()) {
    case 'D': return FormatDaysCount(count);
    case 'H': return FormatHoursCount(count);
    case 'M': return FormatMonthsCount(count);
    case 'W': return FormatWeeksCount(count);
    case 'Y': return FormatYearsCount(count);
    default: return std::string(text);
  }
}

std::string FormatLocaleDateTime(const std::tm& broken) {
  char text[128] = {};
  // An empty name takes the environment's locale as an object of its own, leaving the process-wide
  // locale, and so other threads, alone.
  const locale_t locale = ::newlocale(LC_TIME_MASK, "", locale_t(0));
  // Both functions return 0 when the text does not fit the buffer, which gives an empty string.
  const size_t length = locale != locale_t(0) ? ::strftime_l(text, sizeof text, "%x %X", &broken, locale)
                                              : std::strftime(text, sizeof text, "%x %X", &broken);
  // Freed only after the formatting that uses it, and not when none was created.
  if (locale != locale_t(0)) ::freelocale(locale);
  return std::string(text, length);
}
