/*
 * Exercises the DEX order history: its opened and closed tabs, the rows made from answers,
 * cancelling, and the filter drawer. Tests feed answers straight into SetDEXActiveOrders or
 * SetDEXTradingHistory and read the result from Rows, while requests that leave the form are
 * collected by TakeDexCalls, which also empties the record. The form takes an answer only while it
 * is active and shows the matching tab, so the fixture activates it first. Filter tests open the
 * drawer through HistoryFilterButton and work on its HistoryFilterDialog, whose choices are sent
 * on Confirm.
 */
#include "Form.DEX.History.h"

#include <QScrollBar>

#include "DEXTestSupport.h"
#include "KitFieldClicks.h"
#include "Lib.UIText.h"
#include "UI.DEXText.h"
#include "UI.Helpers.h"

namespace {

class DEXHistory : public DEXFormsTest {
 protected:
  void SetUp() override {
    DEXFormsTest::SetUp();
    // The DEX UI core took over from the shell's, which started the forms over.
    Application().CreateStartForms();
    Application().CreateForm(Form);
    Form->SetPair({"ABC", "NUBX"});
    ShowActive(Form);
    // Drops the calls that showing the form made, so that each test compares only its own.
    TakeDexCalls();
  }
  // Ids count from 1 in the order of the pairs, including pairs the form later rejects. In
  // Orders({"ABC/NUBX", "QVX/NUBX"}) the second order has id 2, which is why the cancel test finds
  // order 2 in row 1.
  static TDexInfoOrders Orders(std::initializer_list<const char*> pairs) {
    TDexInfoOrders orders;
    int32_t id = 1;
    for (const char* pair : pairs) {
      orders.push_back(DexInfoOrder(id++, "b", 1, 2, 1, 3));
      orders.back().Pair = pair;
    }
    return orders;
  }
  // Made through the application in SetUp and not deleted by the fixture.
  TDEXHistoryForm* Form = nullptr;
};

TEST_F(DEXHistory, TakesAnAnswerOnlyForTheTabShownWhileActive) {
  // Two rows appear only where ClosedTab equals HistoryAnswer and the form is active. The last
  // case has a matching tab but an inactive form, and the answer is dropped.
  const struct {
    bool ClosedTab, HistoryAnswer, Active;
    size_t Rows;
  } cases[] = {{false, false, true, 2},
               {false, true, true, 0},
               {true, true, true, 2},
               {true, false, true, 0},
               {false, false, false, 0}};
  // Takes the fixture's own form off the screen, leaving the stage to the forms made per case.
  Form->hide();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ClosedTab << c.HistoryAnswer << c.Active);
    TDEXHistoryForm* form = nullptr;
    // A new form for each case, since the chosen tab and the rows would otherwise carry over.
    Application().CreateForm(form);
    form->SetPair({"ABC", "NUBX"});
    if (c.ClosedTab) form->ClosedLayoutClick();
    if (c.Active) ShowActive(form);
    const TDexInfoOrders orders = Orders({"ABC/NUBX", "QVX/NUBX"});
    if (c.HistoryAnswer) {
      form->SetDEXTradingHistory("", orders);
    } else {
      form->SetDEXActiveOrders("", orders);
    }
    EXPECT_EQ(form->Rows().size(), c.Rows);
    form->hide();
  }
}

TEST_F(DEXHistory, RowsAreMadeOnlyOfPairsThatSplitInTwo) {
  // With an empty answer pair each order's own pair counts: "ABC" has no counter, "/NUBX" no base
  // and "A/B/C" three parts, so two of the five remain. A pair given with the answer stands for
  // all its orders, so QVX/USDT makes five rows, and QVX, which does not split, makes none.
  const struct {
    const char* AnswerPair;
    size_t Rows;
    const char* FirstBase;
  } cases[] = {{"", 2, "ABC"}, {"QVX/USDT", 5, "QVX"}, {"QVX", 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.AnswerPair);
    Form->SetDEXActiveOrders(c.AnswerPair, Orders({"ABC/NUBX", "ABC", "/NUBX", "A/B/C", "QVX/NUBX"}));
    const std::vector<TDEXOrdersItem*> rows = Form->Rows();
    ASSERT_EQ(rows.size(), c.Rows);
    EXPECT_EQ(Form->NoOrdersLayout->isVisibleTo(Form), c.Rows == 0);
    // The list is exactly as high as its rows: two take 266, five take 665, and none leaves it at
    // 0.
    EXPECT_EQ(Form->ItemsLayout->height(), static_cast<int>(c.Rows) * 133);
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->Line->isVisibleTo(rows[i]), i + 1 < rows.size());
      EXPECT_EQ(rows[i]->parentWidget()->height(), 133);
    }
    // The rejected pair leaves no first row to read.
    if (!rows.empty()) {
      EXPECT_EQ(rows[0]->BaseSymbolLabel->text().toStdString(), c.FirstBase);
    }
  }
}

TEST_F(DEXHistory, AnEmptyAnswerNamesItsTab) {
  Form->SetDEXActiveOrders("", {});
  EXPECT_EQ(Form->NoOrdersLabel->text(), UIText(TUIText::NoOpenedOrders));
  // An empty answer is final: the form does not ask again by itself.
  EXPECT_EQ(TakeDexCalls(), std::vector<std::string>{});
  ClickThroughWindow(Form->ClosedLayout);
  // Changing the tab sends one request for that tab's orders, and the answer below then brings the
  // closed tab's own text.
  EXPECT_EQ(TakeDexCalls(), std::vector<std::string>{"DEXRequestHistoryOrders {...}"});
  Form->SetDEXTradingHistory("", {});
  EXPECT_EQ(Form->NoOrdersLabel->text(), UIText(TUIText::NoOrders));
  EXPECT_TRUE(Form->NoOrdersLayout->isVisibleTo(Form));
}

TEST_F(DEXHistory, ACancelMarksTheRowClosingAndSendsOnlyOnTheOpenedTab) {
  Form->SetDEXActiveOrders("", Orders({"ABC/NUBX", "QVX/NUBX"}));
  ClickThroughWindow(Form->Rows()[1]->ButtonRectangle);
  // The click only reports the order's id to the UI. The row turns to Closing when CancelOrder
  // comes back with that id.
  EXPECT_EQ(TakeDexCalls(), std::vector<std::string>{"UI.SetDexCanceledOrder 2"});
  Form->CancelOrder(2);
  // No row has this id, so the call must pass without touching the others.
  Form->CancelOrder(99);
  EXPECT_EQ(Form->Rows()[1]->ButtonLabel->text(), UIText(TUIText::Closing));
  EXPECT_EQ(Form->Rows()[0]->ButtonLabel->text(), UIText(TUIText::ButtonCancel));
  Form->ClosedLayoutClick();
  TakeDexCalls();
  // Sent while the closed tab is shown. Any request it made would stand in the list compared
  // below, since the record was emptied just before.
  Form->CancelOrder(1);
  Dex->Ready = false;
  Form->OpenedLayoutClick();
  Form->SetDEXActiveOrders("", Orders({"ABC/NUBX"}));
  // With the DEX not ready the click does not even reach the UI, so the only call left is the
  // request made by reopening the tab.
  ClickThroughWindow(Form->Rows()[0]->ButtonRectangle);
  EXPECT_EQ(TakeDexCalls(), (std::vector<std::string>{"DEXRequestActiveOrders {...}"}));
  EXPECT_EQ(Dex->CallCount("DEXCancelOrder 2") + Dex->CallCount("DEXCancelOrder 99"), 0u);
}

// An answer of 5,000 orders makes rows only in and near the view; the page
// scrolled to its end shows the last, and back at its top the first, still
// "Closing" once a cancel marked it.
TEST_F(DEXHistory, ALongAnswerMakesRowsOnlyNearTheViewAndScrollingShowsTheRest) {
  constexpr int32_t kOrders = 5000;
  TDexInfoOrders orders;
  for (int32_t id = 1; id <= kOrders; ++id) {
    orders.push_back(DexInfoOrder(id, id % 2 == 0 ? "b" : "s", 1, 2, 1, 3));
    orders.back().Pair = "ABC/NUBX";
  }
  Form->SetDEXActiveOrders("", orders);
  QCoreApplication::processEvents();
  // The height counts all orders although few have rows, so the scroll bar spans the whole list
  // from the start.
  EXPECT_EQ(Form->ItemsLayout->height(), kOrders * TDEXHistoryForm::kRowHeight);
  // A screen's height of rows above and below the view at the most.
  const size_t nearView = 3 * Form->height() / TDEXHistoryForm::kRowHeight + 2;
  EXPECT_LE(Form->Rows().size(), nearView);
  ASSERT_FALSE(Form->Rows().empty());
  // Row 0 is order 1 here. Marking it before scrolling away shows that the mark outlives the row's
  // time out of view.
  ClickThroughWindow(Form->Rows()[0]->ButtonRectangle);
  Form->CancelOrder(1);
  QScrollBar* bar = Form->VertScrollBox->verticalScrollBar();
  // The end comes first so that order 1 is far out of view before the list returns to it. Order
  // 5000 has no line because nothing stands below it.
  const struct {
    int Scroll;
    int32_t Shown;
    bool Line;
    TUIText State;
  } cases[] = {{bar->maximum(), kOrders, false, TUIText::ButtonCancel}, {0, 1, true, TUIText::Closing}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Shown);
    ScrollBoxScrollTo(Form->VertScrollBox, 0, c.Scroll, false);
    // Gives the form a turn of the loop to make the rows for the new position.
    QCoreApplication::processEvents();
    const std::vector<TDEXOrdersItem*> rows = Form->Rows();
    EXPECT_LE(rows.size(), nearView);
    ASSERT_FALSE(rows.empty());
    TDEXOrdersItem* row = c.Shown == 1 ? rows.front() : rows.back();
    EXPECT_EQ(row->Tag, c.Shown);
    EXPECT_EQ(row->Line->isVisibleTo(row), c.Line);
    EXPECT_EQ(row->ButtonLabel->text(), UIText(c.State));
  }
}

// Tab from the filter button reaches every order's Cancel in the order of
// the list, those below the view too, which the list makes as it scrolls.
TEST_F(DEXHistory, TabReachesEveryOrderInReadingOrder) {
  constexpr int32_t kOrders = 30;
  TDexInfoOrders orders;
  std::vector<int32_t> listed;
  for (int32_t id = 1; id <= kOrders; ++id) {
    orders.push_back(DexInfoOrder(id, "b", 1, 2, 1, 3));
    orders.back().Pair = "ABC/NUBX";
    listed.push_back(id);
  }
  Form->SetDEXActiveOrders("", orders);
  QCoreApplication::processEvents();
  Form->HistoryFilterButton->setFocus(Qt::TabFocusReason);
  std::vector<int32_t> reached;
  // Each row is two stops, the row itself (its detail) and its Cancel.
  for (int i = 0; i < 3 * kOrders && reached.size() < listed.size(); ++i) {
    // A fatal failure inside a helper leaves only the helper, so the macro is needed to stop the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(Form, Qt::Key_Tab));
    // The rows are fetched again after every key, because moving the focus may scroll the list and
    // change which rows exist.
    for (TDEXOrdersItem* row : Form->Rows())
      if (Form->focusWidget() == row->ButtonRectangle) reached.push_back(row->Tag);
  }
  EXPECT_EQ(reached, listed);
}

TEST_F(DEXHistory, AShowAsksForThePairsOnlyWhileTheDEXIsReady) {
  Form->FormShow();
  EXPECT_EQ(TakeDexCalls(), (std::vector<std::string>{"DEXConnect", "DEXRequestPairs"}));
  Dex->Ready = false;
  Form->FormShow();
  // Without a ready DEX the show asks for no pairs and reports the error state instead.
  EXPECT_EQ(TakeDexCalls(), (std::vector<std::string>{"SetDEXReady Error"}));
  EXPECT_FALSE(Form->DEXConnectionStatusFrame->Online());
}

TEST_F(DEXHistory, TheFilterIsSentOnlyOnConfirm) {
  Form->SetPairs({{"ABC", "NUBX"}, {"QVX", "NUBX"}});
  TDexFilterOrder filter;
  filter.Pair = "QVX/NUBX";
  filter.FromDate = 45000;
  filter.ToDate = 45010;
  filter.CheckBuy = true;
  Form->SetHistoryFilter(filter);
  // Whatever setting the pairs and the filter sent is discarded, so the list compared later starts
  // with the clicks in the drawer.
  TakeDexCalls();
  ClickThroughWindow(Form->HistoryFilterButton);
  THistoryFilterFrame* dialog = Form->FHistoryFilterBaseFrame->HistoryFilterDialog;
  EXPECT_EQ(dialog->PairsComboBox->currentText().toStdString(), "QVX/NUBX");
  EXPECT_FALSE(dialog->CheckSell());
  // Adds selling to the buying that came with the filter, a change Reset then has to settle.
  ClickThroughWindow(dialog->SellLayout);
  // All pairs, chosen through the window, then Reset puts the pair back.
  ClickThroughWindow(dialog->PairsComboBox);
  // The two pairs plus the entry for all pairs at index 0, whose Pair() is empty.
  ASSERT_EQ(dialog->PairsComboBox->count(), 3);
  ClickOption(dialog->PairsComboBox, 0);
  EXPECT_EQ(dialog->Pair(), "");
  ClickThroughWindow(dialog->PairsComboBox);
  ClickOption(dialog->PairsComboBox, 1);
  EXPECT_EQ(dialog->Pair(), "ABC/NUBX");
  ClickThroughWindow(dialog->ResetRectangle);
  EXPECT_EQ(TakeDexCalls(), std::vector<std::string>{});
  EXPECT_EQ(dialog->PairsComboBox->currentText().toStdString(), "QVX/NUBX");
  // Reset returns to the pair of the filter but ticks both directions, though the filter itself
  // had only buying, and sets the first date to today.
  EXPECT_TRUE(dialog->CheckBuy() && dialog->CheckSell());
  EXPECT_EQ(dialog->FromDateEdit->Date(), QDate::currentDate());
  // Unticks buying, so that only "sell" remains in what Confirm sends.
  ClickThroughWindow(dialog->BuyLayout);
  ClickThroughWindow(dialog->ConfirmRectangle);
  EXPECT_EQ(TakeDexCalls(), std::vector<std::string>{"UI.SetDEXHistoryFilter \"QVX/NUBX\" sell"});
  EXPECT_FALSE(Form->FHistoryFilterBaseFrame->Shown());
}

TEST_F(DEXHistory, APeriodSetsTheDatesUntilOneIsEditedByHand) {
  ClickThroughWindow(Form->HistoryFilterButton);
  THistoryFilterFrame* dialog = Form->FHistoryFilterBaseFrame->HistoryFilterDialog;
  const QDate today = QDate::currentDate();
  // Months are calendar months, not thirty days. Where the target month is shorter, addMonths
  // takes its last day: three months before 31 May is the end of February.
  const struct {
    THistoryFilterFrame::TPeriod Period;
    QDate From;
  } cases[] = {{THistoryFilterFrame::kOneDay, today.addDays(-1)},
               {THistoryFilterFrame::kOneWeek, today.addDays(-7)},
               {THistoryFilterFrame::kOneMonth, today.addMonths(-1)},
               {THistoryFilterFrame::kThreeMonths, today.addMonths(-3)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Period);
    ClickThroughWindow(dialog->PeriodRectangles[c.Period]);
    EXPECT_EQ(dialog->FromDateEdit->Date(), c.From);
    EXPECT_EQ(dialog->ToDateEdit->Date(), today);
    // Exactly one label carries the headline colour, so choosing a period must also clear the one
    // chosen before.
    for (size_t p = 0; p < THistoryFilterFrame::kPeriodCount; ++p)
      EXPECT_EQ(dialog->PeriodLabels[p]->palette().color(QPalette::WindowText) == ArgbColor(kDexHeadline),
                p == static_cast<size_t>(c.Period));
  }
  // A day later than the period's first, picked in the calendar as a user
  // does: a tap on the date, a key to the next day, Enter.
  ClickThroughWindow(dialog->FromDateEdit);
  ASSERT_TRUE(CalendarShown(dialog->FromDateEdit));
  // Keys sent to the window go to whatever holds the focus, so this works only if the open
  // calendar has taken it.
  QTest::keyClick(dialog->window()->windowHandle(), Qt::Key_Right);
  QTest::keyClick(dialog->window()->windowHandle(), Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_FALSE(CalendarShown(dialog->FromDateEdit));
  // Counts from the three-month period, the last one chosen in the loop above.
  EXPECT_EQ(dialog->FromDateEdit->Date(), today.addMonths(-3).addDays(1));
  // After an edit by hand no period fits the dates any more, so all the labels fall back to the
  // plain colour that the Reset label has.
  for (QLabel* label : dialog->PeriodLabels)
    EXPECT_EQ(label->palette().color(QPalette::WindowText),
              dialog->ResetLabel->palette().color(QPalette::WindowText));
  // The day a tap chooses is the one sent with Confirm.
  ClickThroughWindow(dialog->ToDateEdit);
  ClickDay(dialog->ToDateEdit, 1);
  // The last date was still today, so day 1 is the first of the current month.
  const QDate first(today.year(), today.month(), 1);
  EXPECT_EQ(dialog->ToDateEdit->Date(), first);
  // ToDate() gives the date in the DEX's own form, and converting it back shows that the day
  // survives.
  EXPECT_EQ(DEXDateTimeToQt(dialog->ToDate()).date(), first);
}

// Each caption of the filter opens its own section: it stands as far below
// the controls of the section above it as the others do.
TEST_F(DEXHistory, TheFilterCaptionsStandClearOfTheControlsAbove) {
  ClickThroughWindow(Form->HistoryFilterButton);
  const THistoryFilterFrame* dialog = Form->FHistoryFilterBaseFrame->HistoryFilterDialog;
  // Finds the lowest edge among the widgets, measured in the dialog's coordinates because they may
  // have different parents.
  const auto bottom = [dialog](const std::vector<const QWidget*>& row) {
    int y = 0;
    for (const QWidget* widget : row) y = std::max(y, widget->mapTo(dialog, QPoint(0, widget->height())).y());
    return y;
  };
  const struct {
    const char* Caption;
    const QWidget* Label;
    std::vector<const QWidget*> Above;
  } cases[] = {
      {"direction", dialog->DirectionLabel, {dialog->PairsComboBox}},
      {"dates", dialog->DatesLabel, {dialog->BuyCheckBox, dialog->BuyLayout, dialog->SellLayout}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Caption);
    EXPECT_GE(c.Label->mapTo(dialog, QPoint(0, 0)).y() - bottom(c.Above), kSpaceLarge);
  }
}

TEST_F(DEXHistory, AnUnknownFilterPairKeepsAllPairs) {
  Form->SetPairs({{"ABC", "NUBX"}});
  TDexFilterOrder filter;
  filter.Pair = "XYZ/NUBX";
  // The wanted pair is not among the known ones, so the drawer falls back to index 0, the entry
  // for all pairs.
  Form->SetHistoryFilter(filter);
  ClickThroughWindow(Form->HistoryFilterButton);
  THistoryFilterFrame* dialog = Form->FHistoryFilterBaseFrame->HistoryFilterDialog;
  EXPECT_EQ(dialog->PairsComboBox->currentIndex(), 0);
  EXPECT_EQ(dialog->PairsComboBox->currentText(), UIText(TUIText::AllPairs));
  EXPECT_EQ(dialog->Pair(), "");
  // The Back key closes the drawer and goes no further.
  uint16_t key = kHardwareBackKey;
  // The key is passed by reference and set to 0 once handled, which tells the caller that nothing
  // is left to act on.
  Form->OnKeyUp(key);
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(Form->FHistoryFilterBaseFrame->Shown());
}

}  // namespace

// Escape in a list or a calendar the filter's fields dropped down closes it
// alone: the filter stays, the focus is back on the field, and Tab still
// goes round the filter's own controls.
TEST_F(DEXHistory, EscapeInADroppedDownFieldClosesItAloneAndTabStaysInTheFilter) {
  Form->SetPairs({{"ABC", "NUBX"}});
  ClickThroughWindow(Form->HistoryFilterButton);
  THistoryFilterFrame* dialog = Form->FHistoryFilterBaseFrame->HistoryFilterDialog;
  // Dropped is a function and not a value because it is asked twice, before Escape and after it.
  const struct {
    const char* Field;
    QWidget* Control;
    std::function<bool()> Dropped;
  } cases[] = {
      {"pairs", dialog->PairsComboBox, [dialog] { return ListShown(dialog->PairsComboBox); }},
      {"from", dialog->FromDateEdit, [dialog] { return CalendarShown(dialog->FromDateEdit); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Field);
    ClickThroughWindow(c.Control);
    ASSERT_TRUE(c.Dropped());
    // Goes to the window that has the focus at that moment, which may be the dropped down list and
    // not the form's own.
    QTest::keyClick(QApplication::focusWindow(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.Dropped());
    EXPECT_TRUE(Form->FHistoryFilterBaseFrame->Shown());
    EXPECT_TRUE(c.Control->hasFocus());
    for (int i = 0; i < 12; ++i) {
      KeyThroughWindow(Form, Qt::Key_Tab);
      // Stops at the first Tab that leaves the filter and names the class of the widget it landed
      // on.
      ASSERT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()))
          << QApplication::focusWidget()->metaObject()->className();
    }
  }
}
