#pragma once
// Detection of the user-interface language from the platform, and the small
// formatters that turn durations, dates, sizes and counts into user-facing text
// in the current language (Russian with its three plural forms).
// Every operation may be called from any thread.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "Lib.Types.h"

// The language code of the user's locale (LC_ALL, LC_MESSAGES or LANG, first
// set one), such as "ru" for "ru_RU.UTF-8"; "en" when none names a language.
std::string GetPlatformLanguage();
// kUILanguageRussian when the platform language is "ru" in any letter case,
// otherwise kUILanguageEnglish.
int32_t DetectLanguage();

// The number, a blank and the unit: "5 h.", "12 min.", "30 sec.".
std::string FormatHours(uint16_t hours);
std::string FormatMinutes(uint16_t minutes);
std::string FormatSeconds(uint16_t seconds);

// A rough duration from the time-of-day part of `value` (whole days are
// dropped): whole hours above 2 hours, hours and minutes up to 3 hours, minutes
// (with seconds in steps of 5 below 3 minutes), or seconds.
std::string FormatDuration(TDateTime value);

// The short month name of `date` ("Mar").
std::string GetMonthShortName(TDateTime date);
// The day, full month name, hour and minute: "5 March 09:07".
std::string FormatDayMonthTime(TDateTime dateTime);

// The date and the time of `broken` as the user's locale writes them (its
// "%x %X": the locale the environment names for times, read at each call; the
// C locale's forms when that one is not installed).
std::string FormatLocaleDateTime(const std::tm& broken);

// Days, hours, minutes and seconds of a span of 100-nanosecond ticks: "0d 2h 5m 7s".
std::string FormatTimeSpan(int64_t ticks);

// A size given in KiB in Kb, Mb or GB, with at most one decimal: "1.5 Mb".
std::string FormatFileSize(int64_t sizeKb);

// The plural form (1, 2 or 3) of `count` in the current language: in Russian
// the forms after 1, after 2 to 4 and after 5 to 20; in English 1 for one and 2
// otherwise.
int32_t GetPluralForm(int32_t count);

// The count and the unit in the plural form of the count: "21 day", "3 hours".
std::string FormatHoursCount(int32_t count);
std::string FormatDaysCount(int32_t count);
std::string FormatWeeksCount(int32_t count);
std::string FormatMonthsCount(int32_t count);
std::string FormatYearsCount(int32_t count);

// "P<n>D", "P<n>H", "P<n>W", "P<n>M" and "P<n>Y" as a count of days, hours,
// weeks, months or years ("P7D": "7 days"); any other text is returned unchanged.
std::string FormatIsoDuration(std::string_view text);
