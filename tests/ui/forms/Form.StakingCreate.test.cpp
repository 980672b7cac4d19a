#include "Form.StakingCreate.h"

#include "FramesRecordingUI.h"
#include "Lib.UIText.h"
#include "TokenScreensTestSupport.h"
#include "UI.StakingScreens.h"

namespace {

class StakingCreateTest : public TokenScreensTest {
 protected:
  TStakingCreateForm* ShowWith(long double wallet, long double staked) {
    TStakingCreateForm* form = ShowStakingCreate();
    UI->SetWalletBalance("QVX", "address", "", wallet);
    UI->SetStakingBalance("QVX", staked);
    form->resize(346, 614);
    form->show();
    QCoreApplication::processEvents();
    return form;
  }
  static int Track(const TStakingCreateForm* form) { return form->ProgressLayout->width() - 15; }
};

TEST(StakingDates, APeriodOfMonthsIsTheCalendarsWholeDays) {
  const struct {
    QDate From;
    int Months;
    int32_t Days;
  } cases[] = {
      {QDate(2027, 1, 31), 3, 89},  // to 30 April
      {QDate(2028, 1, 31), 1, 29},  // to 29 February
      {QDate(2027, 1, 31), 1, 28}, {QDate(2027, 3, 15), 12, 366}, {QDate(2027, 12, 1), 1, 31},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StakeDaysForMonths(QDateTime(c.From, QTime(10, 30)), c.Months), c.Days)
        << c.From.toString().toStdString() << " +" << c.Months;
}

TEST_F(StakingCreateTest, MaxTakesTheBalanceNotYetStaked) {
  TStakingCreateForm* form = ShowWith(25.5L, 5);
  ClickThroughWindow(form->AmountEditButtonRectangle);
  EXPECT_EQ(form->AmountEdit->text(), "20.5");
  EXPECT_EQ(form->ProgressRectangle->width(), 5 + Track(form));
  EXPECT_EQ(form->EndQVXLabel->text(), "20.5 QVX");
}

// The screen stays over the session's end: MAX offers the next account its
// own balance, never less the stake of the account before.
TEST_F(StakingCreateTest, MaxTakesNothingStakedByTheAccountBefore) {
  UI->SetAccount("alice");
  TStakingCreateForm* form = ShowWith(25.5L, 5);
  UI->SetAccount("bob");
  UI->SetWalletBalance("QVX", "address", "", 25.5L);
  ClickThroughWindow(form->AmountEditButtonRectangle);
  EXPECT_EQ(form->AmountEdit->text(), "25.5");
  EXPECT_EQ(form->EndQVXLabel->text(), "25.5 QVX");
}

// The track runs from x = 5 to W - 10: its ends give the exact ends of the
// range, anything between whole coins.
TEST_F(StakingCreateTest, TheSliderGivesWholeCoinsInsideAndTheExactEnds) {
  TStakingCreateForm* form = ShowWith(25.5L, 5);
  const int w = form->ProgressLayout->width();
  const struct {
    int X;
    long double Value;
    const char* Edit;
  } cases[] = {
      {0, 0, ""},
      {5, 0, ""},
      {w - 10, 20.5L, "20.5"},
      {w + 40, 20.5L, "20.5"},
      {w / 2, std::trunc(static_cast<long double>(w / 2 - 5) / (w - 15) * 20.5L), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.X);
    ClickThroughWindow(form->ProgressLayout, QPoint(std::clamp(c.X, 0, w - 1), 15));
    if (c.X > w - 1) form->SlideTo(c.X);
    EXPECT_EQ(form->FValue, c.Value);
    if (c.Edit != nullptr) {
      EXPECT_EQ(form->AmountEdit->text().toStdString(), c.Edit);
    }
  }
}

TEST_F(StakingCreateTest, ATypedAmountAboveTheEndFillsTheBarAndShowsItself) {
  TStakingCreateForm* form = ShowWith(25.5L, 5);
  form->AmountEdit->setText("30");
  EXPECT_EQ(form->ProgressRectangle->width(), 5 + Track(form));
  EXPECT_EQ(form->StakingAmountLabel->text(), "30 QVX");
  EXPECT_EQ(form->AmountEdit->text(), "30") << "left as typed";
  form->AmountEdit->setText("abc");
  EXPECT_EQ(form->FValue, 0);
  EXPECT_EQ(form->ProgressRectangle->width(), 5);
}

TEST_F(StakingCreateTest, AddStakesForThePeriodsDaysAndGoesBack) {
  TStakingCreateForm* form = ShowWith(100, 0);
  form->Now = [] { return QDateTime(QDate(2027, 1, 31), QTime(9, 0)); };
  ClickThroughWindow(form->StakingTimeRectangle);
  ASSERT_TRUE(form->PeriodMultiView->Shown());
  EXPECT_EQ(form->PeriodMultiView->MultiView1->height(), TStakingCreateForm::kPeriodDrawerHeight);
  for (TClickRectangle* option : form->StakingTimeFrame->DayOptions())
    EXPECT_FALSE(option->isVisibleTo(form));
  ClickThroughWindow(form->StakingTimeFrame->ThreeMonthsRectangle);
  EXPECT_FALSE(form->PeriodMultiView->Shown());
  EXPECT_EQ(form->StakingTimeLabel->text().toStdString(), "3 " + GetUIText(TUIText::UnitMonthsFew));
  form->AmountEdit->setText("12,5");
  ClickThroughWindow(form->AddButtonRectangle);
  EXPECT_EQ(Tokens->Calls, std::vector<std::string>{"StakeToken QVX 12.5 0 89"});
  EXPECT_EQ(UI->Calls.back(), "Backward");
}

// The periods lie on a sheet of their own: between two options shows the
// sheet, never the dimmed form under the drawer.
TEST_F(StakingCreateTest, ThePeriodsLieOnASheetOfTheirOwn) {
  TStakingCreateForm* form = ShowWith(100, 0);
  ClickThroughWindow(form->StakingTimeRectangle);
  ASSERT_TRUE(form->PeriodMultiView->Shown());
  const QImage picture = form->grab().toImage();
  const TClickRectangle* first = form->StakingTimeFrame->OneMonthRectangle;
  const QPoint gap = first->mapTo(form, QPoint(first->width() / 2, first->height() + 2));
  EXPECT_EQ(QColor(picture.pixel(gap)).name().toStdString(),
            QColor::fromRgba(kBackground).name().toStdString());
}

// The screen goes back as the stake goes: a toast says it is being sent,
// another when it is done; a refusal is the core's to show.
TEST_F(StakingCreateTest, AStakeSaysItWentAndWhenItIsDone) {
  const std::string sending = "ShowToastMessage " + GetUIText(TUIText::RequestSending);
  const std::string done = "ShowToastMessage " + GetUIText(TUIText::RequestDone);
  for (const std::string refusal : {"", "Insufficient funds"}) {
    SCOPED_TRACE(refusal);
    TStakingCreateForm* form = ShowWith(100, 0);
    form->AmountEdit->setText("20");
    Tokens->Calls.clear();
    UI->Calls.clear();
    ClickThroughWindow(form->AddButtonRectangle);
    EXPECT_EQ(Tokens->Calls.size(), 1u);
    EXPECT_EQ(UI->Calls, (std::vector<std::string>{sending, "Backward"}));
    ASSERT_EQ(Tokens->OpenReports.size(), 1u);
    auto ended = std::move(Tokens->OpenReports.back());
    Tokens->OpenReports.clear();
    ended(refusal);
    EXPECT_EQ(UI->Calls.back(), refusal.empty() ? done : "Backward");
  }
}

TEST_F(StakingCreateTest, ATextThatIsNoNumberIsRefusedAndTheScreenStays) {
  TStakingCreateForm* form = ShowWith(100, 0);
  form->AmountEdit->setText("abc");
  const size_t calls = UI->Calls.size();
  TCaughtExceptions caught;
  ClickThroughWindow(form->AddButtonRectangle);
  ASSERT_EQ(caught.Caught.size(), 1u);
  EXPECT_THROW(std::rethrow_exception(caught.Caught[0]), EConvertError);
  EXPECT_TRUE(Tokens->Calls.empty());
  EXPECT_EQ(CallsFrom(calls), std::vector<std::string>{});
}

}  // namespace
