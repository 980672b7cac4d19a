#include <gtest/gtest.h>

#include <QDate>

#include "Lib.UIText.h"
#include "UI.DEXText.h"
#include "UI.DateTimeText.h"
#include "UI.Helpers.h"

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
      {"an order's time", DEXFormatLocaleDateTime(45000.5, QStringLiteral("dd/MM/yyyy hh:mm")), "15.03.2023 12:00"},
      {"a month named", UILocale().toString(QDate(2026, 12, 19), QStringLiteral("d MMMM yyyy")).toStdString(),
       "19 декабря 2026"},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Shown, c.Expected) << c.What;
}

}  // namespace
