#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include "Lib.UIText.h"
#include "UI.DEXText.h"
#include "UI.DateTimeText.h"
#include "UI.Helpers.h"
#include "UI.KitDate.h"

namespace {

// The screens speak Russian on a system whose own locale is not Russian (the
// suite runs with LC_ALL=C.UTF-8), where a date that followed the system
// would show month first or English month names.
class RussianDates : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(QLocale::system().language(), QLocale::Russian) << "run with a locale other than Russian";
    SetUILanguage(kUILanguageRussian);
  }
  void TearDown() override { SetUILanguage(kUILanguageEnglish); }
};

// 45000.5 days after 30 December 1899 is 15 March 2023, noon.
TEST_F(RussianDates, DatesAreWrittenDayFirstWithRussianMonthNamesWhateverTheEnvironmentSays) {
  struct TCase {
    const char* What;
    std::string Shown;
    std::string Expected;
  };
  const TCase cases[] = {
      {"a list row's date and time", DateTimeToStr(45000.5), "15.03.2023 12:00:00"},
      {"the exchange's short date", DEXShortDate(45000.5), "15.03.2023"},
      {"an order's time", DEXFormatLocaleDateTime(45000.5, QStringLiteral("dd/MM/yyyy hh:mm")),
       "15.03.2023 12:00"},
      {"a month named", UILocale().toString(QDate(2026, 12, 19), QStringLiteral("d MMMM yyyy")).toStdString(),
       "19 декабря 2026"},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Shown, c.Expected) << c.What;
}

// English dates read day first too, as the date picker writes them, and
// follow neither the system's locale (the suite runs under C.UTF-8) nor the
// program's default one: no month first, no 12-hour clock.
TEST(EnglishDates, DatesAreWrittenDayFirstWithEnglishMonthNamesWhateverTheEnvironmentSays) {
  ASSERT_EQ(GetUILanguage(), kUILanguageEnglish);
  const QLocale before;
  for (const QLocale& standing : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()}) {
    SCOPED_TRACE(standing.name().toStdString());
    QLocale::setDefault(standing);
    EXPECT_EQ(DEXShortDate(45000.5), "15/03/2023");
    EXPECT_EQ(DateTimeToStr(45000.5), "15/03/2023 12:00:00");
    EXPECT_EQ(DEXFormatLocaleDateTime(45000.5, QStringLiteral("dd/MM/yyyy hh:mm")), "15/03/2023 12:00");
    EXPECT_EQ(UILocale().toString(QTime(15, 30), QLocale::ShortFormat).toStdString(), "15:30");
    EXPECT_EQ(UILocale().toString(QDate(2026, 12, 19), QStringLiteral("d MMMM yyyy")).toStdString(),
              "19 December 2026");
    EXPECT_EQ(KitDateText(QDate(2023, 3, 15)), QString::fromStdString(DEXShortDate(45000.5)));
  }
  QLocale::setDefault(before);
  SetUILanguage(kUILanguageRussian);
  EXPECT_EQ(KitDateText(QDate(2023, 3, 15)), QString::fromStdString(DEXShortDate(45000.5)));
  SetUILanguage(kUILanguageEnglish);
}

}  // namespace
