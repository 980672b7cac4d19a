/*
 * Checks the orders screen with its open, closed and history lists against a fake exchange that
 * journals each request. ShowOrders opens the screen, which asks for the three lists. The tests
 * then deliver the answers themselves through the SetCloud methods of UI and read the rows back.
 * Cancels are collected in Kills, one entry of ids per request, which shows both the order of the
 * ids and whether a second tap sent anything. Collapsing rows and the popup need time to pass, so
 * Advance has to be called before their result is read.
 */
#include "Form.DEXOrders.h"

#include <QDate>
#include <QTabBar>
#include <sstream>

#include "CloudExchangeTestSupport.h"
#include "KitFieldClicks.h"
#include "Lib.UIText.h"
#include "SendingButtonTestSupport.h"
#include "UI.ChildOfType.h"

namespace {

using TIDs = std::vector<int64_t>;

// Times are day numbers with the hour as a fraction: 10.0 / 24 is ten o'clock. The two later times
// give the sorting something to order.
constexpr TDateTime kDay = 46000;
constexpr TDateTime kTen = kDay + 10.0 / 24, kEleven = kDay + 11.0 / 24;

// Gives the ids in the order of the rows. A row's Tag is an index into the offers, so the list
// passed must be the one the form itself holds, such as OffersActive, and not the one the test
// sent.
TIDs Listed(const TDEXOrdersForm* form, const TScrollBox* list, const TOffers& offers) {
  TIDs ids;
  for (const TDEXOrderItem* row : TDEXOrdersForm::Rows(list))
    ids.push_back(offers[static_cast<size_t>(row->Tag)].ID);
  return ids;
}

TClickRectangle* CancelOf(TDEXOrderItem* row) { return ChildOfType<TClickRectangle>(row, "RightSideLayout"); }

// A period request as the core journals it.
std::string Period(const char* call, TDateTime begin, TDateTime end) {
  // The stream's default of six significant digits prints whole day numbers in full, so the line
  // can match the journal exactly.
  std::ostringstream line;
  line << call << ' ' << begin << ' ' << end;
  return line.str();
}

// Today as a whole day number, counted from the same base date that the requests use.
TDateTime Today() { return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(QDate::currentDate())); }

class OrdersTest : public CloudScreensTest {
 protected:
  // Opens the screen and answers the request for open orders. The closed and history lists stay
  // unanswered until a test fills them.
  TDEXOrdersForm* ShowWith(const TOffers& active) {
    TDEXOrdersForm* form = ShowOrders();
    UI->SetCloudActiveOffers(active);
    // The new rows laid out, as the user sees them.
    QCoreApplication::processEvents();
    return form;
  }
  // The number of times the three lists were asked for.
  size_t Reloads() const { return Cloud->CallCount("CloudRequestActiveOffers"); }
};

TEST_F(OrdersTest, OpenOrdersAreNewestFirstAndCancelAllSendsThemInThatOrderOnce) {
  // The offers are delivered oldest first, so the expected 2, 1 can only come from sorting by
  // time.
  TDEXOrdersForm* form = ShowWith({MakeOffer(1, 1, kTen), MakeOffer(2, 2, kEleven)});
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Reloads(), 1u);
  EXPECT_EQ(Cloud->CallCount("CloudRequestClosedOffers"), 1u);
  EXPECT_EQ(Cloud->CallCount("CloudRequestHistoryOffers"), 1u);
  EXPECT_EQ(Listed(form, form->OpenedOrdersListBox, form->OffersActive), (TIDs{2, 1}));
  // The ids kept for "Cancel all" must match the rows, or the button would cancel something other
  // than what is shown.
  EXPECT_EQ(form->idArray, (TIDs{2, 1}));
  ClickThroughWindow(form->rctnglBackCancel);
  // The first request has not been answered yet, so this tap must not send another.
  ClickThroughWindow(form->rctnglBackCancel);
  EXPECT_EQ(Cloud->Kills, std::vector<TIDs>{(TIDs{2, 1})}) << "two taps, one request";
}

TEST_F(OrdersTest, CancelAllIsNotOfferedWithNothingListed) {
  TDEXOrdersForm* form = ShowWith({});
  // With nothing to cancel there is no "Cancel all" to tap.
  EXPECT_FALSE(form->rctnglBackCancel->isVisible());
  EXPECT_EQ(Cloud->CallCount("CloudKillOffers"), 0u);
}

TEST_F(OrdersTest, TheFilterKeepsTheDirectionItsCaptionNames) {
  const TOffers offers = {MakeOffer(1, 1, kTen), MakeOffer(2, 2, kEleven), MakeOffer(3, 1, kDay)};
  // Tag picks the entry of the popup: 1 keeps the buys, 2 the sales, 0 all. By time the offers run
  // 2, 1, 3, so the buys alone are 1, 3.
  const struct {
    int32_t Tag;
    int Text;
    TIDs IDs;
  } cases[] = {{1, 476, {1, 3}}, {2, 459, {2}}, {0, 338, {2, 1, 3}}};
  TDEXOrdersForm* form = ShowWith(offers);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Tag);
    ClickThroughWindow(form->Line4);
    Advance(1);
    ASSERT_TRUE(form->DEXPopUp->isVisible());
    ClickThroughWindow(form->DEXOrdersType->Rects[static_cast<size_t>(c.Tag)]);
    Advance(1);
    EXPECT_FALSE(form->DEXPopUp->isVisible());
    EXPECT_EQ(form->OrdersTypeText->text().toStdString(), GetUIText(c.Text));
    EXPECT_EQ(Listed(form, form->OpenedOrdersListBox, form->OffersActive), c.IDs);
    EXPECT_EQ(form->idArray, c.IDs);
  }
  // Once more with the buys chosen, now to see that "Cancel all" sends just the filtered ids and
  // leaves order 2 alone.
  ClickThroughWindow(form->Line4);
  Advance(1);
  ClickThroughWindow(form->DEXOrdersType->BuyOrdersRect);
  Advance(1);
  ClickThroughWindow(form->rctnglBackCancel);
  EXPECT_EQ(Cloud->Kills, std::vector<TIDs>{(TIDs{1, 3})});
}

// A new list keeps the direction chosen: "Cancel all" under "Orders to Buy"
// cancels the buys of the list now shown, never a sale.
TEST_F(OrdersTest, AReloadedListKeepsTheChosenDirectionAndCancelAllOnlyItsOrders) {
  // Newest first these are 2, 1, 3, 4, at eleven, ten, one and zero o'clock. The buys are then 1,
  // 3 and the sales 2, 4.
  const TOffers reloaded = {MakeOffer(1, 1, kTen), MakeOffer(2, 2, kEleven), MakeOffer(3, 1, kDay + 1.0 / 24),
                            MakeOffer(4, 2, kDay)};
  const struct {
    // A pointer to member, because the table is written before there is a form. It is applied to
    // the form's popup inside the loop.
    TClickRectangle* TDEXOrdersTypeFrame::*Choice;
    int Text;
    TIDs IDs;
  } cases[] = {{&TDEXOrdersTypeFrame::BuyOrdersRect, 476, {1, 3}},
               {&TDEXOrdersTypeFrame::SellOrdersRect, 459, {2, 4}},
               {&TDEXOrdersTypeFrame::AllOrdersRect, 338, {2, 1, 3, 4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(GetUIText(c.Text));
    // Kills gathers over the whole test, so without this the requests of the cases before would be
    // in the comparison.
    Cloud->Kills.clear();
    TDEXOrdersForm* form = ShowWith({MakeOffer(1, 1, kTen), MakeOffer(2, 2, kEleven)});
    ClickThroughWindow(form->Line4);
    Advance(1);
    ClickThroughWindow(form->DEXOrdersType->*c.Choice);
    Advance(1);
    // The second answer arrives while the direction is already chosen. Nobody touches the filter
    // between this and the checks.
    UI->SetCloudActiveOffers(reloaded);
    EXPECT_EQ(form->OrdersTypeText->text().toStdString(), GetUIText(c.Text));
    EXPECT_EQ(Listed(form, form->OpenedOrdersListBox, form->OffersActive), c.IDs);
    ClickThroughWindow(form->rctnglBackCancel);
    EXPECT_EQ(Cloud->Kills, std::vector<TIDs>{c.IDs});
  }
}

TEST_F(OrdersTest, RowsShowTheFillOfEachOffer) {
  // Current is what is left of Start. With 2.5 left of 10, 7.5 is filled, so 75%. An offer of 0
  // would mean a division by zero and shows 0% instead.
  const struct {
    long double Start, Current;
    const char *Progress, *Open, *Closed;
  } cases[] = {
      {10, 2.5L, "75%", "2.5", "7.5/10"},
      {10, 10, "0%", "10", "0/10"},
      {0, 0, "0%", "0", "0/0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Progress);
    TDEXOrdersForm* form = ShowWith({MakeOffer(7, 1, kTen, c.Start, c.Current)});
    UI->SetCloudClosedOffers({MakeOffer(7, 1, kTen, c.Start, c.Current)});
    UI->SetCloudHistoryOffers({MakeOffer(7, 1, kTen, c.Start, c.Current)});
    TDEXOrderItem* open = TDEXOrdersForm::Rows(form->OpenedOrdersListBox).at(0);
    EXPECT_EQ(open->StyleText("TextProgress"), c.Progress);
    EXPECT_EQ(open->StyleText("TextAmountNumber"), c.Open);
    EXPECT_EQ(open->StyleText("TextProgress100").toStdString(), " " + GetUIText(TUIText::CompletedLower));
    EXPECT_EQ(open->StyleText("TextSecondCrypto"), "/BTC");
    // A closed row shows the filled part and the whole, 7.5/10. The history row below uses the
    // same style name but shows the amount left, 2.5.
    EXPECT_EQ(TDEXOrdersForm::Rows(form->ClosedOrdersListBox).at(0)->StyleText("TextAmountNumberClosed"),
              c.Closed);
    EXPECT_EQ(TDEXOrdersForm::Rows(form->TrHistoryOrdersListBox).at(0)->StyleText("TextAmountNumberClosed"),
              c.Open);
  }
}

// Amounts the exchange may send that lie outside the offer show none or all
// of it filled, never a figure past either end.
TEST_F(OrdersTest, TheFillOfAnOfferStaysBetweenNoneAndAll) {
  // The extreme figures need a long double of at least 80 bits, whose largest value is about
  // 1.19e4932. Dividing 1e4931 by 1e-10 would give 1e4941, which no longer fits, and still the row
  // has to read 0%.
  const struct {
    long double Start, Current;
    const char* Progress;
  } cases[] = {
      {10, 40, "0%"},              // more left than offered
      {10, -20, "100%"},           // less than nothing left
      {1e-10L, 1e4931L, "0%"},     // too large to divide
      {1e-10L, -1e4931L, "100%"},  // too large the other way
      {10, 1e-4940L, "100%"},      // next to nothing left
      {1e4931L, 1e4931L, "0%"},    // a product past the largest figure
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Progress);
    TDEXOrdersForm* form = ShowWith({MakeOffer(7, 1, kTen, c.Start, c.Current)});
    EXPECT_EQ(TDEXOrdersForm::Rows(form->OpenedOrdersListBox).at(0)->StyleText("TextProgress"), c.Progress);
  }
}

TEST_F(OrdersTest, APeriodEndsAtTheEndOfItsLastDay) {
  TDEXOrdersForm* form = ShowWith({});
  // The period's end is tomorrow's day number, that is the midnight after today, so that orders
  // closed today fall inside. The request for closed orders is the last entry but one after
  // opening.
  EXPECT_EQ(Cloud->Journal.end()[-2], Period("CloudRequestClosedOffers", Today(), Today() + 1));
  // The first day picked in the calendar as a user does: a tap on the date,
  // keys back through the days, Enter.
  const auto pick = [&](int tab, TKitDate* date, int daysBack) {
    QTabBar* tabs = form->TabControl->tabBar();
    // The date field sits on the page of its tab, so the tab has to be shown before the field can
    // be clicked.
    ClickThroughWindow(tabs, tabs->tabRect(tab).center());
    ClickThroughWindow(date);
    ASSERT_TRUE(CalendarShown(date));
    // The keys go to the window and not to the calendar widget, so they also show that the
    // calendar really receives the keyboard.
    for (int i = 0; i < daysBack; ++i) QTest::keyClick(form->window()->windowHandle(), Qt::Key_Left);
    QTest::keyClick(form->window()->windowHandle(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(CalendarShown(date));
  };
  pick(1, form->ClosedDateFromEdit, 3);
  // Three days back and up to the end of today makes four days in all.
  EXPECT_EQ(Cloud->Journal.back(), Period("CloudRequestClosedOffers", Today() - 3, Today() + 1));
  pick(2, form->HistoryDateFromEdit, 1);
  EXPECT_EQ(Cloud->Journal.back(), Period("CloudRequestHistoryOffers", Today() - 1, Today() + 1));
}

TEST_F(OrdersTest, ACancelAnswerCollapsesTheRowThenReloadsTheLists) {
  TDEXOrdersForm* form = ShowWith({MakeOffer(1, 1, kTen), MakeOffer(2, 2, kEleven)});
  // The newest order comes first, so row 1 is order 1.
  TDEXOrderItem* row = TDEXOrdersForm::Rows(form->OpenedOrdersListBox).at(1);
  ClickThroughWindow(CancelOf(row));
  ClickThroughWindow(CancelOf(row));
  EXPECT_EQ(Cloud->Kills, std::vector<TIDs>{TIDs{1}}) << "two taps, one request";
  const int height = row->height();
  // No row has the id 99. The answer must pass over it and still collapse the row of order 1.
  UI->SetCloudKillOffers({1, 99});
  // Halfway the row is lower and paler but still there, and the lists have not been asked for
  // again. A reload now would replace the row in the middle of its movement.
  Advance(TDEXOrdersForm::kCollapseDuration / 2);
  EXPECT_LT(row->height(), height);
  EXPECT_LT(row->Opacity(), 1);
  EXPECT_EQ(Reloads(), 1u);
  Advance(TDEXOrdersForm::kCollapseDuration);
  // The test has delivered no new list by now, so the row was taken out by the collapse itself.
  EXPECT_EQ(Listed(form, form->OpenedOrdersListBox, form->OffersActive), TIDs{2});
  EXPECT_EQ(Reloads(), 2u);
  EXPECT_EQ(Cloud->CallCount("CloudRequestClosedOffers"), 2u);
  EXPECT_EQ(Cloud->CallCount("CloudRequestHistoryOffers"), 2u);
}

// A cancel the core refuses leaves nothing marked: the next tap on either
// cancel asks again.
TEST_F(OrdersTest, ARefusedCancelCanBeTappedAgain) {
  const struct {
    const char* Name;
    bool All;
    TIDs IDs;
  } cases[] = {{"row", false, {1}}, {"all", true, {2, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Cloud->Kills.clear();
    TDEXOrdersForm* form = ShowWith({MakeOffer(1, 1, kTen), MakeOffer(2, 2, kEleven)});
    TDEXOrderItem* row = TDEXOrdersForm::Rows(form->OpenedOrdersListBox).at(1);
    const auto tap = [&] { ClickThroughWindow(c.All ? form->rctnglBackCancel : CancelOf(row)); };
    // While this text is set the fake core refuses the request, yet still notes it in Kills.
    Cloud->KillRefusal = "must logged in";
    tap();
    EXPECT_EQ(Cloud->Kills, std::vector<TIDs>{c.IDs});
    Cloud->KillRefusal.clear();
    tap();
    // The tap before was accepted and is still unanswered, so this one must send nothing.
    tap();
    EXPECT_EQ(Cloud->Kills, (std::vector<TIDs>{c.IDs, c.IDs})) << "the refused one, then one request";
    // A refused single cancel leaves "Cancel all" free for every order.
    ClickThroughWindow(form->rctnglBackCancel);
    // For the row the count is the refused request, the accepted one and "Cancel all", 3. For
    // "all" the last tap meets its own request still under way, so it stays at 2.
    EXPECT_EQ(Cloud->Kills.size(), c.All ? 2u : 3u);
  }
}

// A cancel says that it went and how it ended; one the exchange refused may
// be asked again.
TEST_F(OrdersTest, ACancelSaysItWentAndOneTheExchangeRefusedCanBeAskedAgain) {
  // Each pass shows the orders anew, so the second does not depend on how the first cancel ended.
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "all" : "row");
    TDEXOrdersForm* form = ShowWith({MakeOffer(1, 1, kTen), MakeOffer(2, 2, kEleven)});
    TDEXOrderItem* row = TDEXOrdersForm::Rows(form->OpenedOrdersListBox).at(1);
    ExpectAnnouncedUntilTheRequestEnds(
        *Cloud, UI->Calls, [&] { ClickThroughWindow(all ? form->rctnglBackCancel : CancelOf(row)); },
        "CloudKillOffers");
  }
}

// Opening the screen accounts for the first reload. Code 2 must leave the count at 1, and code 3
// raises it to 2.
TEST_F(OrdersTest, OnlyNotificationsOfCodeThreeReload) {
  ShowWith({});
  UI->SetCloudNotifyEvent("JXT", "BTC", 2);
  EXPECT_EQ(Reloads(), 1u);
  UI->SetCloudNotifyEvent("JXT", "BTC", 3);
  EXPECT_EQ(Reloads(), 2u);
}

TEST_F(OrdersTest, TheOrdersBarsLeadToTheMarketsWalletsAndQuickAccess) {
  TDEXOrdersForm* form = ShowWith({});
  EXPECT_FALSE(form->NavigationBar->BackButton->isVisibleTo(form));
  ClickThroughWindow(form->PagesLayout->Items[TCloudBottomBar::Wallet]);
  ClickThroughWindow(form->NavigationBar->ActionButton);
  // The calls are compared as a whole list, so this comes before the tap on Market, which could
  // add to it.
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowListWallet", "ShowQuickAccess"}));
  ClickThroughWindow(form->PagesLayout->Items[TCloudBottomBar::Market]);
  ASSERT_NE(UI->ScreenForm(TScreenSlot::DEXExchanges), nullptr);
  EXPECT_TRUE(UI->ScreenForm(TScreenSlot::DEXExchanges)->isVisible());
}

}  // namespace
