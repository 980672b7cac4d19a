// Under the Russian language the token and staking screens show the Russian
// entries of their texts, the periods in the plural form of their numbers.
#include "TokenScreensTestSupport.h"

namespace {

class TokenScreensRussian : public TokenScreensTest {
 protected:
  // The screens are opened inside the test, but the base set-up registers them and builds the UI,
  // so the language is in force before either.
  void SetUp() override {
    SetUILanguage(kUILanguageRussian);
    TokenScreensTest::SetUp();
  }
  // The reverse order of SetUp: screens go first, then the language returns to English.
  void TearDown() override {
    TokenScreensTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
};

// The four screens stay open together and are compared in one table. The last row reads the chosen
// period without any click, so it also fixes one month as the starting choice.
TEST_F(TokenScreensRussian, EveryTableTextShowsItsRussianEntry) {
  TZTokensTokenCreateForm* create = ShowCreate();
  TZTokensListForm* list = ShowList();
  TStakingListForm* stakes = ShowStakingList();
  TStakingCreateForm* stake = ShowStakingCreate();
  // The forms are used without further checks below, so a single missing one must stop the test
  // here.
  ASSERT_TRUE(create && list && stakes && stake);
  TStakingTimeFrame* periods = stake->StakingTimeFrame;
  const auto ru = [](int number) { return GetUIText(number, kUILanguageRussian); };
  // The period rows cover the three Russian plural forms: 1 takes the first (258, 261), 3 and 4
  // the second (259, 262), 5 and 6 the third (260, 263). 12 takes the third form too, although it
  // ends in 2.
  const struct {
    const char* Where;
    QString Shown;
    std::string Expected;
  } cases[] = {
      {"creation: name", create->CryptoNameLabel->text(), ru(1069)},
      {"creation: price", create->TokenPriceLabel->text(), ru(1074)},
      {"creation: save", create->SaveLabel->text(), ru(1076)},
      {"list: title", list->TitleLabel->text(), ru(640)},
      {"list: create", list->CreateLabel->text(), ru(1023)},
      {"list: list token", list->ListTokenLabel->text(), ru(1022)},
      {"stakes: add", stakes->AddNewLabel->text(), ru(931)},
      {"stakes: mine", stakes->MyStakesLabel->text(), ru(905)},
      {"stake: period", stake->StakingTimePeriodTextLabel->text(), ru(935)},
      {"1 month", periods->OneMonthRectangle->findChild<QLabel*>()->text(), "1 " + ru(258)},
      {"3 months", periods->ThreeMonthsRectangle->findChild<QLabel*>()->text(), "3 " + ru(259)},
      {"6 months", periods->SixMonthsRectangle->findChild<QLabel*>()->text(), "6 " + ru(260)},
      {"12 months", periods->TwelveMonthsRectangle->findChild<QLabel*>()->text(), "12 " + ru(260)},
      {"1 day", periods->OneDayRectangle->findChild<QLabel*>()->text(), "1 " + ru(261)},
      {"4 days", periods->FourDaysRectangle->findChild<QLabel*>()->text(), "4 " + ru(262)},
      {"5 days", periods->FiveDaysRectangle->findChild<QLabel*>()->text(), "5 " + ru(263)},
      {"chosen period", stake->StakingTimeLabel->text(), "1 " + ru(258)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Shown.toStdString(), c.Expected) << c.Where;
  // The plural forms differ where Russian has them.
  EXPECT_NE(ru(259), ru(260));
  // If two of these entries were equal, the rows above could not tell a wrongly chosen plural form
  // from the right one.
  EXPECT_NE(ru(262), ru(263));
}

}  // namespace
