/*
 * Drives the staking list screen and its statistics drawer through the UI core and checks what
 * their labels, rows and buttons then show. Apart from the royalty day count, a plain function,
 * the tests open the screen with ShowStakingList, feed it balances or stakes (DoUpdateStakings)
 * and read the widgets back. Taps go through the window; an unstaking lands in `Tokens`, whose
 * Calls note the request and whose OpenReports hold the answer until a test runs it. Checks of
 * geometry and isVisible need the form shown and its events handled first, while isVisibleTo does
 * not.
 */
#include "Form.StakingList.h"

#include "Lib.UIText.h"
#include "ScrollFoldTestSupport.h"
#include "TokenScreensTestSupport.h"
#include "UI.DEXText.h"
#include "UI.StakingScreens.h"

namespace {

// Date and term are fixed, and APY, Profit and Profits stay as TStaking sets them, so a test about
// earnings fills those in itself.
TStaking MakeStake(int64_t id, int32_t num, long double amount, bool unstaked = false) {
  TStaking stake;
  stake.ID = id;
  stake.Num = num;
  stake.Amount = amount;
  stake.Symbol = "QVX";
  stake.StakeDate = 46000;
  stake.StakeDays = 30;
  stake.Unstaked = unstaked;
  return stake;
}

using StakingListTest = TokenScreensTest;

// The count runs to the 15th until that day and then to the first of the next month. The 15th
// itself gives 0, while the first already looks on to the 15th and gives 14. Past the 15th the
// month's length matters: 16 June is 15 days from 1 July, but 16 February 2027 is 13 days from 1
// March.
TEST(StakingDates, RoyaltiesComeOnTheFifteenthAndOnTheFirst) {
  const struct {
    QDate Today;
    int32_t Days;
  } cases[] = {
      {QDate(2027, 6, 15), 0}, {QDate(2027, 6, 16), 15}, {QDate(2027, 6, 1), 14},
      {QDate(2027, 1, 31), 1}, {QDate(2028, 2, 29), 1},  {QDate(2027, 2, 16), 13},
  };
  for (const auto& c : cases) EXPECT_EQ(RoyaltyDaysLeft(c.Today), c.Days) << c.Today.toString().toStdString();
}

// The share is the stake over the wallet balance, which already contains the stake: 5 against 25
// is 20.00%, and 10 against 10 is 100.00%. With both at zero the form must show 0.00% rather than
// divide by zero.
TEST_F(StakingListTest, TheStatisticsShowTheStakedShareAndTheNextRoyalty) {
  TStakingListForm* form = ShowStakingList();
  ASSERT_NE(form, nullptr);
  const struct {
    long double Wallet, Staked;
    QDate Today;
    const char *Percent, *Left;
    int Filled;  // per cent of the track
  } cases[] = {
      {0, 0, QDate(2027, 6, 15), "0.00%", "0", 0},
      {25, 5, QDate(2027, 6, 16), "20.00%", "15", 20},
      {10, 10, QDate(2027, 6, 1), "100.00%", "14", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Percent);
    // The day is replaced before the balances are set, because the balances are what makes the
    // form write its labels. The callback refers to the case in the array, which outlives the
    // loop, so the update after the loop can still call it.
    form->Today = [&c] { return c.Today; };
    UI->SetStakingBalance("QVX", c.Staked);
    UI->SetWalletBalance("QVX", "address", "", c.Wallet);
    // A balance in another token must leave the QVX figures alone; 999 would upset the share if it
    // were counted in.
    UI->SetWalletBalance("NUBX", "address", "", 999);
    EXPECT_EQ(form->ProgressPercentLabel->text().toStdString(), c.Percent);
    // rfind from position 0 can match at the start only, so this asks whether the label begins
    // with the number of days, whatever words follow it.
    EXPECT_EQ(form->LeftForRoyaltyLabel->text().toStdString().rfind(c.Left, 0), 0u)
        << form->LeftForRoyaltyLabel->text().toStdString();
    // The integer division rounds down to whole pixels, so the form's own width has to be rounded
    // the same way.
    EXPECT_EQ(form->ProgerssRectangle->width(), form->ProgerssBarRectangle->width() * c.Filled / 100);
    // The royalty date is the case's day plus its days left: 16 June and 15 days make 1 July.
    EXPECT_EQ(form->RoyaltyDateLabel->text().toStdString(),
              DEXShortDate(DEXQtToDateTime(QDateTime(c.Today.addDays(std::stoi(c.Left)), QTime(12, 0)))));
  }
  EXPECT_EQ(form->USDLabel->text().toStdString(), GetUIText(TUIText::NoRate));
  Tokens->Rates[{"QVX", "USD"}] = 2;
  // The rate above is written straight into the map, and the balance set here makes the form count
  // again: 10 QVX at 2 is $ 20.00. The 10 still staked from the last case is not added on top.
  UI->SetWalletBalance("QVX", "address", "", 10);
  EXPECT_EQ(form->USDLabel->text().toStdString(), "$ 20.00");
}

// The screen stays over the session's end: neither the balance nor the stake
// of the account before is shown against the next one.
TEST_F(StakingListTest, TheStatisticsShowNoFigureOfTheSessionBefore) {
  TStakingListForm* form = ShowStakingList();
  ASSERT_NE(form, nullptr);
  UI->SetAccount("alice");
  UI->SetStakingBalance("QVX", 5);
  UI->SetWalletBalance("QVX", "address", "", 25);
  ASSERT_EQ(form->ProgressAmountLabel->text().toStdString(), "5 / 25 QVX");
  // Bob gets the same wallet balance and no staking balance. Alice's 5, if it were kept, would
  // show as "5 / 25 QVX" and 20.00%.
  UI->SetAccount("bob");
  UI->SetWalletBalance("QVX", "address", "", 25);
  EXPECT_EQ(form->ProgressAmountLabel->text().toStdString(), "0 / 25 QVX");
  EXPECT_EQ(form->ProgressPercentLabel->text().toStdString(), "0.00%");
}

TEST_F(StakingListTest, RowsListTheCurrentStakesWithTheirCorners) {
  TStakingListForm* form = ShowStakingList();
  // Corners are bit flags. The first row rounds its top and the last its bottom, those between
  // have 0, and a lone row has all four, so the rows together look like one card.
  const uint8_t top = kCornerTopLeft | kCornerTopRight;
  const uint8_t bottom = kCornerBottomLeft | kCornerBottomRight;
  // The stakes come numbered from the oldest; the rows number them from the
  // newest, the returned ones counted.
  const struct {
    TStakings Stakes;
    std::vector<uint8_t> Corners;
    // The expected number is the count of all stakes plus one, less the stake's Num: of four,
    // stakes 1, 3 and 4 get 4, 2 and 1. The returned stake 2 has no row but keeps its 3, hence the
    // gap.
    std::vector<std::string> Numbers;
  } cases[] = {
      {{}, {}, {}},
      {{MakeStake(1, 1, 10)}, {kAllCorners}, {"1"}},
      {{MakeStake(1, 1, 10), MakeStake(2, 2, 20)}, {top, bottom}, {"2", "1"}},
      {{MakeStake(1, 1, 10), MakeStake(2, 2, 20, true), MakeStake(3, 3, 30), MakeStake(4, 4, 40)},
       {top, 0, bottom},
       {"4", "2", "1"}},
  };
  // The cases share one form, so each update must also replace the rows of the case before instead
  // of adding to them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stakes.size());
    UI->DoUpdateStakings(c.Stakes);
    std::vector<uint8_t> corners;
    std::vector<std::string> numbers;
    for (const TStakingItemFrame* row : form->Rows()) {
      corners.push_back(row->Corners());
      numbers.push_back(row->PositionNumberFrameLabel->text().toStdString());
      EXPECT_EQ(row->objectName().toStdString(), "StakingFrame" + std::to_string(row->StakeID));
    }
    EXPECT_EQ(corners, c.Corners);
    EXPECT_EQ(numbers, c.Numbers);
    // The label counts the rows listed, so a returned stake is left out here although it uses up a
    // number.
    EXPECT_EQ(form->StakingCountLabel->text().toInt(), static_cast<int>(c.Corners.size()));
    EXPECT_EQ(form->MyStakesPanel->isVisibleTo(form), !c.Corners.empty());
  }
}

// A first tap shows the remove button, a second brings the menu back; the
// remove button unstakes the stake by its whole ID and fades the row out.
TEST_F(StakingListTest, ARowTogglesItsRemoveButtonAndRemovesByTheWholeID) {
  TStakingListForm* form = ShowStakingList();
  // This is 2147483649, one more than 32 bits unsigned-by-sign can split evenly: cut to a signed
  // 32-bit value it would turn negative, and the request below would name another stake.
  const int64_t id = (int64_t{1} << 31) + 1;
  UI->DoUpdateStakings({MakeStake(id, 1, 10), MakeStake(5, 2, 20)});
  form->resize(346, 614);
  form->show();
  QCoreApplication::processEvents();
  TStakingItemFrame* row = form->Rows()[0];
  // Advance lets the row's change run to its end before the width is read: 0 with the remove
  // button out, kMenuWidth again after the second tap.
  for (int tap = 1; tap <= 2; ++tap) {
    ClickThroughWindow(row->FrameRectangle, QPoint(60, 40));
    Advance(1);
    EXPECT_EQ(row->FrameCloseButtonLayout->isVisibleTo(row), tap == 1) << tap;
    EXPECT_EQ(row->MenuWidth(), tap == 1 ? 0 : TStakingItemFrame::kMenuWidth) << tap;
  }
  EXPECT_TRUE(Tokens->Calls.empty());
  // The two taps left the row closed, so a third opens it again; the remove button can be clicked
  // only while it shows.
  ClickThroughWindow(row->FrameRectangle, QPoint(60, 40));
  Advance(1);
  UI->Calls.clear();
  ClickThroughWindow(row->FrameCloseButtonLayout);
  EXPECT_EQ(Tokens->Calls, std::vector<std::string>{"UnstakeToken " + std::to_string(id)});
  // The row goes at once: toasts say the unstaking went and when it is done.
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"ShowToastMessage " + GetUIText(TUIText::RequestSending)});
  ASSERT_EQ(Tokens->OpenReports.size(), 1u);
  // Running the held report answers the unstaking, and only then does the second toast come.
  Tokens->OpenReports.back()("");
  EXPECT_EQ(UI->Calls.back(), "ShowToastMessage " + GetUIText(TUIText::RequestDone));
  EXPECT_TRUE(row->Disposing());
  EXPECT_EQ(form->StakingCountLabel->text(), "2") << "counted until freed";
  // The fading row still counts until the clock has moved on and events are handled. It is freed
  // by then, so `row` must not be used below. The stake left over was the bottom row and now takes
  // all four corners.
  Advance(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(form->Rows().size(), 1u);
  EXPECT_EQ(form->Rows()[0]->Corners(), kAllCorners);
  EXPECT_EQ(form->StakingCountLabel->text(), "1");
}

// The rect of `widget` in `form`'s coordinates.
QRect RectIn(QWidget* widget, QWidget* form) {
  // QWidget::mapTo needs `form` to be an ancestor of `widget`.
  return QRect(widget->mapTo(form, QPoint(0, 0)), widget->size());
}

TEST_F(StakingListTest, TheStakesAreInViewAsTheScreenOpensAndNoneIsSaidSo) {
  TStakingListForm* form = ShowStakingList();
  ASSERT_NE(form, nullptr);
  form->resize(346, 614);
  // isVisible is true only while the form itself is on screen, so it is shown before any of the
  // checks below.
  form->show();
  QCoreApplication::processEvents();
  // Until the stakes are known the list says it is asking for them.
  EXPECT_TRUE(form->StakesLoading->isVisible());
  EXPECT_FALSE(form->NoStakesFrame->isVisible());

  UI->DoUpdateStakings({});
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->StakesLoading->isVisible());
  EXPECT_TRUE(form->NoStakesFrame->isVisible()) << "an empty list says there is no stake";
  EXPECT_TRUE(form->MyStakesLabel->isVisible());
  // Without a stake no royalty is coming: no date and no days left.
  for (QLabel* label : {form->RoyaltyDateLabel, form->LeftForRoyaltyLabel, form->RoyaltyDateTextLabel})
    EXPECT_FALSE(label->isVisible()) << label->text().toStdString();
  EXPECT_EQ(form->StakingCountLabel->text(), "0");

  // Stakes coming after an empty answer must undo it: the "no stake" frame goes and the royalty
  // date returns.
  UI->DoUpdateStakings({MakeStake(1, 1, 10), MakeStake(2, 2, 20), MakeStake(3, 3, 30)});
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->NoStakesFrame->isVisible());
  EXPECT_TRUE(form->RoyaltyDateLabel->isVisible());
  // The first stake is whole inside the page's view, above "Add new stake",
  // which stays pinned above the tab bar.
  QWidget* viewport = form->VertScrollBox->viewport();
  const QRect view = RectIn(viewport, form);
  const QRect first = RectIn(form->Rows()[0], form);
  EXPECT_TRUE(view.contains(first)) << first.y() << "+" << first.height() << " in " << view.y() << "+"
                                    << view.height();
  const QRect add = RectIn(form->AddNewRectangle, form);
  // Overlap counts only if the button lies inside the scrolled view; as a widget outside it, its
  // place is checked against the tab bar.
  EXPECT_FALSE(view.intersects(add) && viewport->isAncestorOf(form->AddNewRectangle));
  // QRect::bottom() is the last pixel row, so a button ending right at the tab bar gives one less
  // than the bar's top.
  EXPECT_LE(add.bottom(), RectIn(form->NavigationFrame, form).top());
}

TEST_F(StakingListTest, TheStatisticsDrawerWaitsForItsStakeAndSaysWhenItEarnedNothing) {
  TStakingListForm* form = ShowStakingList();
  form->show();
  // Naming TUICore in the call runs that class's own ShowStakingStatistic even if the object
  // overrides it, so a real drawer is opened.
  UI->TUICore::ShowStakingStatistic(5);
  TStatisticFrame* drawer = nullptr;
  for (QObject* child : form->children())
    if (auto* frame = dynamic_cast<TStatisticFrame*>(child)) drawer = frame;
  ASSERT_NE(drawer, nullptr);
  TStakingStatisticFrame* content = drawer->StakingStatistic;
  QCoreApplication::processEvents();
  // Asked, not answered: no profit caption without its figure, no empty chart.
  EXPECT_TRUE(content->Loading->isVisible());
  EXPECT_FALSE(content->TotalProfitTextLabel->isVisible());
  EXPECT_FALSE(content->DaysLayout->isVisible());
  EXPECT_FALSE(content->CancelStakingRectangle->isEnabled()) << "no cancel before the stake is known";

  // The day is set before the stakes arrive, since the dates under the chart are worked out from
  // it.
  content->Today = [] { return QDate(2027, 6, 16); };
  UI->DoUpdateStakings({MakeStake(5, 1, 20)});
  QCoreApplication::processEvents();
  EXPECT_FALSE(content->Loading->isVisible());
  EXPECT_TRUE(content->TotalProfitTextLabel->isVisible());
  EXPECT_EQ(content->QVXProfitLabel->text().toStdString(), "+ 0 QVX");
  EXPECT_TRUE(content->CancelStakingRectangle->isEnabled());
  EXPECT_TRUE(content->NoProfitFrame->isVisible()) << "nothing earned: a line, not a baseline";
  EXPECT_FALSE(content->DaysLayout->isVisible());

  TStaking earning = MakeStake(5, 1, 20);
  earning.Profits = {1, 2};
  UI->DoUpdateStakings({earning});
  EXPECT_FALSE(content->NoProfitFrame->isVisibleTo(content));
  EXPECT_TRUE(content->DaysLayout->isVisibleTo(content));
  // The dates under the bars are the bars' own days, today's at the right.
  EXPECT_EQ(content->TodayLabel->text().toStdString(),
            DEXShortDate(DEXQtToDateTime(QDateTime(QDate(2027, 6, 16), QTime(12, 0)))));
  // The chart has twelve bars, indexes 0 to 11, so the leftmost day is eleven days before today:
  // 16 June less 11 is 5 June.
  EXPECT_EQ(content->TwoWeeksAgoLabel->text().toStdString(),
            DEXShortDate(DEXQtToDateTime(QDateTime(QDate(2027, 6, 5), QTime(12, 0)))));

  // The drawer opened again for another stake waits for that one's figures.
  drawer->Close();
  // The drawer and its content are reused, and stake 9 is not among the stakes known, so nothing
  // of stake 5 may stay on show.
  UI->TUICore::ShowStakingStatistic(9);
  EXPECT_TRUE(content->Loading->isVisibleTo(content));
  EXPECT_FALSE(content->CancelStakingRectangle->isEnabled());
}

TEST_F(StakingListTest, TheStatisticsDrawerShowsTheStakesOwnFigures) {
  TStakingListForm* form = ShowStakingList();
  form->show();
  UI->TUICore::ShowStakingStatistic(5);
  TStaking stake = MakeStake(5, 1, 20);
  stake.APY = 0.125L;
  stake.Profit = 1.5L;
  stake.Profits = {1, 2, 4};
  // The wanted stake comes second, so the drawer has to find it by its ID and not by its place in
  // the list.
  UI->DoUpdateStakings({MakeStake(9, 2, 10), stake});
  TStatisticFrame* drawer = nullptr;
  for (QObject* child : form->children())
    if (auto* frame = dynamic_cast<TStatisticFrame*>(child)) drawer = frame;
  ASSERT_NE(drawer, nullptr);
  TStakingStatisticFrame* content = drawer->StakingStatistic;
  EXPECT_EQ(content->YouTransferLabel->text().toStdString(), "20 QVX");
  EXPECT_EQ(content->WillEarnPercentLabel->text().toStdString(), "+ 12.5% " + GetUIText(TUIText::WillEarn));
  EXPECT_EQ(content->QVXProfitLabel->text().toStdString(), "+ 1.5 QVX");
  // The number in the title is the stake's ID, 5, and not its Num, which is 1.
  EXPECT_EQ(content->ClosedBar->ActionNameLabel->text().toStdString(),
            GetUIText(TUIText::StakingStatistics) + " #5");
  // Profits end with the newest day, so 4 falls on the last bar. Bars are scaled to the largest
  // profit: 4 takes the full height, and 2 on the bar before takes half.
  EXPECT_EQ(content->ProfitChartRectangles[11]->height(), TStakingStatisticFrame::kChartHeight);
  EXPECT_EQ(content->ProfitChartRectangles[10]->height(), TStakingStatisticFrame::kChartHeight / 2);
  UI->Calls.clear();
  ClickThroughWindow(content->CancelStakingRectangle);
  EXPECT_EQ(Tokens->Calls, std::vector<std::string>{"UnstakeToken 5"});
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"ShowToastMessage " + GetUIText(TUIText::RequestSending)});
  ASSERT_EQ(Tokens->OpenReports.size(), 1u);
  // The drawer closes on the request itself; its report is still open at this point.
  EXPECT_FALSE(drawer->Shown());
}

// Before and after the stakes are answered, what stands at the pinned action
// is whole: the scrolled part ends on a whole row, never on half a card.
TEST_F(StakingListTest, TheListEndsOnAWholeRowAboveAddNewStake) {
  TStakingListForm* form = ShowStakingList();
  ASSERT_NE(form, nullptr);
  form->resize(346, 614);
  form->show();
  QCoreApplication::processEvents();
  // The helper's result is compared with an empty list, so a failure prints the rows that were
  // cut.
  EXPECT_EQ(RowsCutAtTheFold(form->VertScrollBox), std::vector<std::string>{}) << "asking";
  UI->DoUpdateStakings({});
  QCoreApplication::processEvents();
  EXPECT_EQ(RowsCutAtTheFold(form->VertScrollBox), std::vector<std::string>{}) << "none";
}

// A long amount and profit keep one line with their unit: they are drawn
// smaller rather than leave "QVX" on a line of its own.
TEST_F(StakingListTest, TheStatisticsFiguresKeepOneLineWithTheirUnit) {
  TStakingListForm* form = ShowStakingList();
  form->resize(346, 614);
  form->show();
  UI->TUICore::ShowStakingStatistic(7);
  TStaking stake = MakeStake(7, 1, 123456789.12345678L);
  stake.Profit = 123456.12345678L;
  UI->DoUpdateStakings({stake});
  TStatisticFrame* drawer = nullptr;
  for (QObject* child : form->children())
    if (auto* frame = dynamic_cast<TStatisticFrame*>(child)) drawer = frame;
  ASSERT_NE(drawer, nullptr);
  QCoreApplication::processEvents();
  for (const QLabel* figure :
       {drawer->StakingStatistic->YouTransferLabel, drawer->StakingStatistic->QVXProfitLabel}) {
    // A label not laid out yet could have no width, and the height measured for it would prove
    // nothing.
    ASSERT_GT(figure->width(), 0);
    // Less than two line heights means the text did not wrap. The label's present font is
    // measured, so a figure drawn smaller is held to its own line height.
    EXPECT_LT(figure->heightForWidth(figure->width()), 2 * QFontMetrics(figure->font()).height())
        << figure->text().toStdString();
  }
}

// The Russian title with its stake's number stays on one line beside the
// cross at the narrowest window, the number whole.
TEST_F(StakingListTest, TheStatisticsTitleKeepsToOneLineInRussian) {
  SetUILanguage(kUILanguageRussian);
  // A failed ASSERT leaves the test at once, so English is restored by a destructor; otherwise the
  // tests that follow would run in Russian.
  struct TEnglishAfter {
    ~TEnglishAfter() { SetUILanguage(kUILanguageEnglish); }
  } english;
  TStakingListForm* form = ShowStakingList();
  form->resize(346, 614);
  form->show();
  UI->TUICore::ShowStakingStatistic(7);
  UI->DoUpdateStakings({MakeStake(7, 1, 20)});
  TStatisticFrame* drawer = nullptr;
  for (QObject* child : form->children())
    if (auto* frame = dynamic_cast<TStatisticFrame*>(child)) drawer = frame;
  ASSERT_NE(drawer, nullptr);
  QCoreApplication::processEvents();
  const QLabel* title = drawer->StakingStatistic->ClosedBar->ActionNameLabel;
  EXPECT_EQ(title->text().toStdString(), GetUIText(TUIText::StakingStatistics, kUILanguageRussian) + " #7");
  ASSERT_GT(title->width(), 0);
  EXPECT_LT(title->heightForWidth(title->width()), 2 * QFontMetrics(title->font()).height());
  EXPECT_LE(title->height(), TClosedBarFrame::kHeight + 1);
}

}  // namespace
