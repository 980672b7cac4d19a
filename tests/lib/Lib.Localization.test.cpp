/*
 * Checks the texts shown to the user in English and Russian: language detection, durations, dates,
 * file sizes and plural forms. Two process-wide settings drive the results, the locale variables
 * and the UI language, so the fixture resets both after each test. Most table tests go through
 * ExpectInBothLanguages, which switches the language and formats the same value again.
 */
#include <gtest/gtest.h>

#include <locale.h>
#include <algorithm>
#include <chrono>

#include "Lib.Format.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "LocaleEnvironment.h"

namespace {

// Runs each test in English and restores the locale variables it changes.
class Localization : public testing::Test {
 protected:
  // The language outlives the test, and several tests end in Russian; without this the next one
  // would start in it.
  void TearDown() override { SetUILanguage(kUILanguageEnglish); }
  static void SetLocale(const char* lcAll, const char* lang) {
    TLocaleEnvironment::Set(lcAll, nullptr, nullptr, lang);
  }

  // Built before the test body and destroyed after it, which is what puts the variables back.
  TLocaleEnvironment FEnvironment;
};

TDateTime TimeOfDay(int days, int hours, int minutes, int seconds) {
  // A TDateTime counts days, with the time as a fraction: 2 h 15 min is 8100 / 86400.0 = 0.09375.
  // The divisor must be floating-point, or the integer division would drop the time.
  return days + (hours * 3600 + minutes * 60 + seconds) / 86400.0;
}

TDateTime DateTime(std::chrono::year_month_day date, int hours, int minutes) {
  // sys_days counts from 1970-01-01, and 25569 moves the start back to 1899-12-30. 5 March 2024 is
  // day 19787, so it becomes 45356.
  return std::chrono::sys_days(date).time_since_epoch().count() + 25569 + TimeOfDay(0, hours, minutes, 0);
}

// Checks what `format` gives in English and then in Russian.
template <typename F>
void ExpectInBothLanguages(F format, const std::string& english, const std::string& russian,
                           const std::string& what) {
  // `format` is called again after each switch, so it must build its text inside the call. Russian
  // stays set on return.
  SetUILanguage(kUILanguageEnglish);
  EXPECT_EQ(format(), english) << what;
  SetUILanguage(kUILanguageRussian);
  EXPECT_EQ(format(), russian) << what;
}

}  // namespace

TEST_F(Localization, DetectLanguageFromTheLocale) {
  struct TCase {
    const char* lcAll;
    const char* lang;
    const char* code;
    int32_t language;
  };
  // The code is the part before "_" with its case kept, so "RU" stays "RU" and still means
  // Russian. A language other than these two, such as "uk", keeps its code but gets English texts.
  // "C" in LC_ALL hides a Russian LANG.
  const TCase cases[] = {
      {"ru_RU.UTF-8", nullptr, "ru", kUILanguageRussian}, {nullptr, "RU", "RU", kUILanguageRussian},
      {"ru", "en_US.UTF-8", "ru", kUILanguageRussian},    {nullptr, "en_GB.UTF-8", "en", kUILanguageEnglish},
      {nullptr, "uk_UA.UTF-8", "uk", kUILanguageEnglish}, {"C", "ru_RU.UTF-8", "en", kUILanguageEnglish},
      {nullptr, nullptr, "en", kUILanguageEnglish},
  };
  for (const auto& c : cases) {
    SetLocale(c.lcAll, c.lang);
    EXPECT_EQ(GetPlatformLanguage(), c.code) << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
    EXPECT_EQ(DetectLanguage(), c.language) << c.code;
  }
}

TEST_F(Localization, FormatDuration) {
  struct TCase {
    TDateTime value;
    const char* english;
    const char* russian;
  };
  // Short values are cut down to steps of 5 seconds, so 59 gives 55, and a part that becomes zero
  // is left out: 2 min 4 sec gives "2 min.". Longer ones drop the smaller unit and round it, with
  // exactly half going down: 5:30 gives 5 min. but 5:31 gives 6. Whole days are ignored. The last
  // case lies 0.4 ms below an hour and must not fall to the minutes.
  const TCase cases[] = {
      {TimeOfDay(0, 0, 0, 7), "7 sec.", "7 сек."},
      {TimeOfDay(0, 0, 0, 10), "10 sec.", "10 сек."},
      {TimeOfDay(0, 0, 0, 13), "10 sec.", "10 сек."},
      {TimeOfDay(0, 0, 0, 59), "55 sec.", "55 сек."},
      {TimeOfDay(0, 0, 2, 9), "2 min. 5 sec.", "2 мин. 5 сек."},
      {TimeOfDay(0, 0, 2, 4), "2 min.", "2 мин."},
      {TimeOfDay(0, 0, 5, 30), "5 min.", "5 мин."},
      {TimeOfDay(0, 0, 5, 31), "6 min.", "6 мин."},
      {TimeOfDay(0, 2, 0, 0), "2 h.", "2 ч."},
      {TimeOfDay(0, 2, 15, 0), "2 h. 15 min.", "2 ч. 15 мин."},
      {TimeOfDay(0, 3, 30, 0), "3 h.", "3 ч."},
      {TimeOfDay(0, 3, 31, 0), "4 h.", "4 ч."},
      {TimeOfDay(1, 3, 0, 0), "3 h.", "3 ч."},
      {TimeOfDay(0, 1, 0, 0) - 0.4 / 86'400'000, "1 h.", "1 ч."},
  };
  for (const auto& c : cases)
    ExpectInBothLanguages([&] { return FormatDuration(c.value); }, c.english, c.russian, c.english);
}

TEST_F(Localization, FormatDatesAndTimeSpans) {
  using namespace std::chrono;
  const TDateTime march5 = DateTime(2024y / March / 5, 9, 7);
  EXPECT_EQ(GetMonthShortName(march5), "Mar");
  EXPECT_EQ(FormatDayMonthTime(march5), "5 March 09:07");
  EXPECT_EQ(FormatDayMonthTime(DateTime(1999y / December / 31, 23, 59)), "31 December 23:59");
  // A span counts units of 100 ns, 10,000,000 to the second; 90,061 seconds are 86,400 + 3,600 +
  // 60 + 1. The LL suffix keeps the product from overflowing int.
  EXPECT_EQ(FormatTimeSpan(90'061LL * 10'000'000), "1d 1h 1m 1s");
  EXPECT_EQ(FormatTimeSpan((2 * 3600 + 5 * 60 + 7) * 10'000'000LL), "0d 2h 5m 7s");
  SetUILanguage(kUILanguageRussian);
  EXPECT_EQ(GetMonthShortName(march5), "Мар");
  // Russian needs the genitive of the month after a day number, so the full name here is not the
  // dictionary form.
  EXPECT_EQ(FormatDayMonthTime(march5), "5 марта 09:07");
  EXPECT_EQ(FormatTimeSpan(90'061LL * 10'000'000), "1д 1ч 1м 1с");
}

TEST_F(Localization, FormatLocaleDateTimeWritesTheDateAndTimeOfTheEnvironmentsLocale) {
  std::tm broken{};
  // tm_year counts from 1900 and tm_mon from 0, so this is 5 March 2024.
  broken.tm_year = 124;
  broken.tm_mon = 2;
  broken.tm_mday = 5;
  broken.tm_hour = 6;
  broken.tm_min = 7;
  broken.tm_sec = 8;
  SetLocale("C", nullptr);
  EXPECT_EQ(FormatLocaleDateTime(broken), "03/05/24 06:07:08");
  // A locale that is not installed gives the C forms.
  SetLocale("xx_XX.UTF-8", nullptr);
  EXPECT_EQ(FormatLocaleDateTime(broken), "03/05/24 06:07:08");
  // The locale is opened only to learn whether the machine has it; without it the Russian check is
  // skipped.
  if (const locale_t russian = ::newlocale(LC_TIME_MASK, "ru_RU.UTF-8", locale_t(0));
      russian != locale_t(0)) {
    ::freelocale(russian);
    SetLocale(nullptr, "ru_RU.UTF-8");
    EXPECT_EQ(FormatLocaleDateTime(broken), "05.03.2024 06:07:08");
  }
}

TEST_F(Localization, FormatFileSize) {
  struct TCase {
    int64_t sizeKb;
    const char* english;
    const char* russian;
  };
  // Units change at 1024. 1280 kB is 1.25 MB and rounds up to 1.3. The unit is chosen before
  // rounding, so 1,048,575 kB, just under 1 GB, shows as "1024 MB".
  const TCase cases[] = {
      {0, "0 kB", "0 КБ"},
      {512, "512 kB", "512 КБ"},
      {1023, "1023 kB", "1023 КБ"},
      {1024, "1 MB", "1 МБ"},
      {1280, "1.3 MB", "1.3 МБ"},
      {1536, "1.5 MB", "1.5 МБ"},
      {1'048'575, "1024 MB", "1024 МБ"},
      {1'048'576, "1 GB", "1 ГБ"},
      {3'145'728, "3 GB", "3 ГБ"},
      {5'767'168, "5.5 GB", "5.5 ГБ"},
  };
  // The expected texts are written with "." and shown with the user's separator.
  const auto localized = [](std::string text) {
    std::replace(text.begin(), text.end(), '.', LocaleDecimalSeparator());
    return text;
  };
  for (const auto& c : cases)
    ExpectInBothLanguages([&] { return FormatFileSize(c.sizeKb); }, localized(c.english),
                          localized(c.russian), c.english);
}

TEST_F(Localization, PluralForms) {
  struct TCase {
    int32_t count;
    int32_t russian;
    int32_t english;
  };
  // Russian goes by the last digit: 1 takes form 1, 2 to 4 take form 2, the rest form 3. Endings
  // 11 to 14 are the exception and take form 3, hence 111 and 112 beside 101 and 22. English has
  // form 1 for 1 alone, so 0 takes form 2.
  const TCase cases[] = {
      {1, 1, 1},   {21, 1, 2}, {101, 1, 2}, {2, 2, 2},    {3, 2, 2},    {4, 2, 2},
      {22, 2, 2},  {0, 3, 2},  {5, 3, 2},   {11, 3, 2},   {12, 3, 2},   {14, 3, 2},
      {111, 3, 2}, {25, 3, 2}, {112, 3, 2}, {1000, 3, 2}, {1001, 1, 2},
  };
  for (const auto& c : cases) {
    SetUILanguage(kUILanguageRussian);
    EXPECT_EQ(GetPluralForm(c.count), c.russian) << c.count;
    SetUILanguage(kUILanguageEnglish);
    EXPECT_EQ(GetPluralForm(c.count), c.english) << c.count;
  }
}

TEST_F(Localization, CountsAndIsoDurations) {
  struct TCase {
    // The four-way choice of unit is a plain function pointer, so one loop serves days to years.
    std::string (*format)(int32_t);
    int32_t count;
    const char* english;
    const char* russian;
  };
  const TCase cases[] = {
      {FormatDaysCount, 21, "21 days", "21 день"},        {FormatDaysCount, 22, "22 days", "22 дня"},
      {FormatDaysCount, 25, "25 days", "25 дней"},        {FormatDaysCount, 1, "1 day", "1 день"},
      {FormatHoursCount, 1, "1 hour", "1 час"},           {FormatHoursCount, 3, "3 hours", "3 часа"},
      {FormatHoursCount, 12, "12 hours", "12 часов"},     {FormatWeeksCount, 1, "1 week", "1 неделя"},
      {FormatWeeksCount, 2, "2 weeks", "2 недели"},       {FormatWeeksCount, 5, "5 weeks", "5 недель"},
      {FormatMonthsCount, 1, "1 month", "1 месяц"},       {FormatMonthsCount, 3, "3 months", "3 месяца"},
      {FormatMonthsCount, 11, "11 months", "11 месяцев"}, {FormatYearsCount, 1, "1 year", "1 год"},
      {FormatYearsCount, 4, "4 years", "4 года"},         {FormatYearsCount, 10, "10 years", "10 лет"},
  };
  for (const auto& c : cases)
    ExpectInBothLanguages([&] { return c.format(c.count); }, c.english, c.russian, c.english);

  struct TIsoCase {
    const char* text;
    const char* english;
    const char* russian;
  };
  // Only "P", one whole number and one capital unit letter are turned into words; other texts come
  // back unchanged, the empty one included. 99999999999 does not fit the int32_t that the count
  // functions take, so it too is returned as it stands.
  const TIsoCase isoCases[] = {
      {"P7D", "7 days", "7 дней"},
      {"P1H", "1 hour", "1 час"},
      {"P3M", "3 months", "3 месяца"},
      {"P2W", "2 weeks", "2 недели"},
      {"P1Y", "1 year", "1 год"},
      {"P+5D", "5 days", "5 дней"},
      {"PT1H", "PT1H", "PT1H"},
      {"P", "P", "P"},
      {"P1", "P1", "P1"},
      {"PXD", "PXD", "PXD"},
      {"P1d", "P1d", "P1d"},
      {"p1D", "p1D", "p1D"},
      {"P1S", "P1S", "P1S"},
      {"P 1D", "P 1D", "P 1D"},
      {"P99999999999D", "P99999999999D", "P99999999999D"},
      {"", "", ""},
  };
  for (const auto& c : isoCases)
    ExpectInBothLanguages([&] { return FormatIsoDuration(c.text); }, c.english, c.russian, c.text);
}
