// The trading screen's order book and order lists, and the confirmation
// drawer.
#include <QPointer>
#include <QScrollBar>

#include "DEXTradingTestSupport.h"
#include "UI.ChildOfType.h"

namespace {

using DEXTradesBook = DEXTradingTest;

// Sell prices fall from 10 and buy prices from 9, in steps of 0.1, so the last sell and the first
// buy are the ones nearest the last price. Ten sells end at 9.1. The amounts grow by 1 per line,
// which lets a test tell from an amount which line a row shows.
TDexOrderBook Book(size_t sells, size_t buys) {
  TDexOrderBook book;
  for (size_t i = 0; i < sells; ++i) book.Sell.push_back({1 + static_cast<long double>(i), 10 - 0.1L * i});
  for (size_t i = 0; i < buys; ++i) book.Buy.push_back({2 + static_cast<long double>(i), 9 - 0.1L * i});
  return book;
}

// Null means the holder carries no book line: it is a padding row or the last price's own layout.
// The tests rely on this to tell the three apart.
TDEXOrderBookItem* BookRow(QWidget* holder) { return ChildOfType<TDEXOrderBookItem>(holder); }

// A side with fewer than seven lines is padded on the side away from the price: 3 sells leave 4
// empty rows on top, 2 buys leave 5 at the bottom. Nine sells are beyond seven and get no padding.
TEST_F(DEXTradesBook, EachSideFillsSevenRowsAroundTheLastPrice) {
  const struct {
    size_t Sells, Buys, EmptyAbove, EmptyBelow;
  } cases[] = {{3, 10, 4, 0}, {0, 0, 7, 7}, {9, 2, 0, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Sells << " sells, " << c.Buys << " buys");
    Form->OrderBookFilling("ZBTC/NUBX", Book(c.Sells, c.Buys));
    const std::vector<QWidget*> holders = Form->BookHolders();
    // The 1 is the last price's row. For 3 sells and 10 buys that makes 4 + 3 + 1 + 10 + 0 = 18
    // holders.
    ASSERT_EQ(holders.size(), c.EmptyAbove + c.Sells + 1 + c.Buys + c.EmptyBelow);
    size_t at = 0;
    for (size_t i = 0; i < c.EmptyAbove; ++i, ++at) EXPECT_EQ(BookRow(holders[at]), nullptr);
    for (size_t i = 0; i < c.Sells; ++i, ++at) {
      ASSERT_NE(BookRow(holders[at]), nullptr);
      EXPECT_EQ(BookRow(holders[at])->PriceLabel->palette().color(QPalette::WindowText), ArgbColor(kDexSell));
      EXPECT_EQ(holders[at]->height(), TDEXTradesForm::kBookRowHeight);
    }
    // The price layout is the same widget after every filling, so it has to survive the rows
    // around it being rebuilt.
    EXPECT_EQ(holders[at++], Form->TokenPriceLayout);
    EXPECT_TRUE(Form->TokenPriceLayout->isVisibleTo(Form));
    for (size_t i = 0; i < c.Buys; ++i, ++at)
      EXPECT_EQ(BookRow(holders[at])->PriceLabel->palette().color(QPalette::WindowText), ArgbColor(kDexBuy));
    for (size_t i = 0; i < c.EmptyBelow; ++i, ++at) EXPECT_EQ(BookRow(holders[at]), nullptr);
  }
}

// The DEX sends its whole book with every update: the screen builds the lines
// nearest the last price, the last sells and the first buys.
TEST_F(DEXTradesBook, ADeepBookShowsTheLinesNearestTheLastPrice) {
  constexpr size_t shown = TDEXTradesForm::kBookShownLines;
  TDexOrderBook book = Book(shown + 10, shown + 3);
  book.Sell[0].Amount = 1000;  // the largest, far from the price
  Form->OrderBookFilling("ZBTC/NUBX", book);
  const std::vector<QWidget*> holders = Form->BookHolders();
  ASSERT_EQ(holders.size(), 2 * shown + 1);
  // Sell i has the amount 1 + i, buy i 2 + i.
  EXPECT_EQ(BookRow(holders[0])->Amount(), 11);
  // The ten sells farthest from the price are left out, so the top row is sell 10 with an amount
  // of 11, and the row above the price is sell shown + 9.
  EXPECT_EQ(BookRow(holders[shown - 1])->Amount(), shown + 10);
  EXPECT_EQ(holders[shown], Form->TokenPriceLayout);
  // On the buy side the three last lines are left out: the rows run from buy 0 with an amount of 2
  // to buy shown - 1 with shown + 1.
  EXPECT_EQ(BookRow(holders[shown + 1])->Amount(), 2);
  EXPECT_EQ(BookRow(holders[2 * shown])->Amount(), shown + 1);
  // The depth is against the whole book's largest amount, shown or not.
  const long double width = Form->OrderBookVertScrollBox->viewport()->width();
  // The amount of 1000 belongs to sell 0, which has no row here. Measured against the shown rows
  // alone, the depth of 11 would come out far wider.
  EXPECT_DOUBLE_EQ(static_cast<double>(BookRow(holders[0])->AmountProgress()),
                   static_cast<double>(width * 11 / 1000));
}

// A book taller than its box shows the scroll indicator; the amounts keep a
// small space before it, and the amount caption stands over them.
TEST_F(DEXTradesBook, TheAmountsStayClearOfTheScrollIndicator) {
  // The form needs its full size and a round of events before the places below mean anything.
  Form->resize(TBaseForm::kWidth, TBaseForm::kHeight);
  Form->OrderBookFilling("ZBTC/NUBX", Book(10, 10));
  QCoreApplication::processEvents();
  const TScrollBox* box = Form->OrderBookVertScrollBox;
  ASSERT_TRUE(box->Indicator()->isVisible());
  // The left edge of the indicator, in the form's coordinates like the right edges it is compared
  // with.
  const int clear = box->Indicator()->mapTo(Form, QPoint(0, 0)).x();
  const auto right = [this](const QLabel* label) {
    return label->mapTo(Form, QPoint(label->contentsRect().right(), 0)).x();
  };
  for (QWidget* holder : Form->BookHolders()) {
    const TDEXOrderBookItem* row = BookRow(holder);
    // The last price's holder has no amount label to measure.
    if (row == nullptr) continue;
    EXPECT_GE(clear - right(row->AmountLabel), kSpaceTight);
    EXPECT_EQ(right(Form->ExchangeAmountLabel), right(row->AmountLabel));
  }
}

// The largest amount is taken over both sides: a buy of 5 against a sell of 10 fills half the
// width. With both amounts at 0 there is nothing to divide by, and the depth has to be 0.
TEST_F(DEXTradesBook, DepthIsTheWidthTimesTheAmountOverTheLargest) {
  const long double width = Form->OrderBookVertScrollBox->viewport()->width();
  const struct {
    long double Buy, Sell, BuyDepth, SellDepth;
  } cases[] = {{5, 10, width / 2, width}, {10, 10, width, width}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    TDexOrderBook book;
    book.Buy = {{c.Buy, 1}};
    book.Sell = {{c.Sell, 2}};
    Form->OrderBookFilling("ZBTC/NUBX", book);
    const std::vector<QWidget*> holders = Form->BookHolders();
    // One line a side leaves six empty rows above, so the sell is holder 6, the price 7 and the
    // buy 8.
    EXPECT_DOUBLE_EQ(static_cast<double>(BookRow(holders[6])->AmountProgress()),
                     static_cast<double>(c.SellDepth));
    EXPECT_DOUBLE_EQ(static_cast<double>(BookRow(holders[8])->AmountProgress()),
                     static_cast<double>(c.BuyDepth));
  }
}

// The waits add up from the first filling: nothing at 29 s, nothing at 30.5 s, centred at 31.1 s.
// That centring starts a new wait, so 10 s later the book stays where it was scrolled.
TEST_F(DEXTradesBook, TheBookCentresOnItsLastPriceAtMostEveryThirtySeconds) {
  QScrollBar* bar = Form->OrderBookVertScrollBox->verticalScrollBar();
  const TDexOrderBook book = Book(10, 10);
  Form->OrderBookFilling("ZBTC/NUBX", book);
  const int centred = bar->value();
  // A centred position of 0 would look the same as the scrolled-away one, and the cases below
  // would prove nothing.
  ASSERT_GT(centred, 0);
  const struct {
    double After;
    bool Centres;
  } cases[] = {{29, false}, {1.5, false}, {0.6, true}, {10, false}};
  for (const auto& c : cases) {
    // Scrolling to the top first makes a centring visible as a changed value.
    ScrollBoxScrollTo(Form->OrderBookVertScrollBox, 0, 0, false);
    Advance(c.After);
    Form->OrderBookFilling("ZBTC/NUBX", book);
    EXPECT_EQ(bar->value(), c.Centres ? centred : 0) << c.After;
  }
  // The book of another pair changes nothing.
  Form->OrderBookFilling("QVX/NUBX", Book(1, 1));
  // The 21 holders are still the 10 + 1 + 10 of the first book; one line a side would have made
  // 15.
  EXPECT_EQ(Form->BookHolders().size(), 21u);
}

TEST_F(DEXTradesBook, TheOpenedOrdersAreStackedAndCountedInTheCaption) {
  const struct {
    TDexInfoOrders Orders;
    const char* Caption;
  } cases[] = {
      {{DexInfoOrder(1, "b", 1, 2, 2, 3), DexInfoOrder(2, "s", 1, 2, 1, 3), DexInfoOrder(3, "b", 1, 4, 4, 1)},
       "Open orders (3)"},
      {{}, "Open orders"}};
  for (const auto& c : cases) {
    // Each call replaces the whole list: the second case empties the three rows of the first and
    // brings back the empty state, and the caption drops its count.
    Form->SetDEXActiveOrders("ZBTC/NUBX", c.Orders);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->OpenedOrdersLabel->text().toStdString(), c.Caption);
    const std::vector<TDEXActiveOrdersItem*> rows = Form->ActiveOrderRows();
    ASSERT_EQ(rows.size(), c.Orders.size());
    EXPECT_EQ(Form->NoOrdersLayout->isVisibleTo(Form), c.Orders.empty());
    if (c.Orders.empty()) {
      EXPECT_EQ(Form->NoOrdersLabel->text(), "No open orders");
    }
    for (size_t i = 0; i < rows.size(); ++i) {
      // The holder, not the row inside it, carries the position and the order's ID as its Tag
      // property.
      QWidget* holder = rows[i]->parentWidget();
      EXPECT_EQ(holder->y(), static_cast<int>(i) * TDEXTradesForm::kActiveOrderHeight);
      EXPECT_EQ(holder->height(), TDEXTradesForm::kActiveOrderHeight);
      EXPECT_EQ(holder->property("Tag").toInt(), c.Orders[i].ID);
      // The line separates neighbours, so the last row has none.
      EXPECT_EQ(rows[i]->Line->isVisibleTo(rows[i]), i + 1 < rows.size());
    }
  }
  Form->SetDEXTradingHistory("ZBTC/NUBX",
                             {DexInfoOrder(7, "b", 2, 2, 0, 3), DexInfoOrder(8, "s", 3, 2, 2, 3)});
  ASSERT_EQ(Form->HistoryRows().size(), 2u);
  EXPECT_GE(Form->HistoryRows()[0]->parentWidget()->height(), TDEXTradesForm::kHistoryOrderHeight);
  EXPECT_EQ(Form->HistoryLabel->text(), "History");
  // Lists of another pair change nothing.
  Form->SetDEXActiveOrders("QVX/NUBX", {DexInfoOrder(1, "b", 1, 2, 2, 3)});
  // An empty history is the telling input here: taken for the shown pair, it would remove both
  // rows.
  Form->SetDEXTradingHistory("QVX/NUBX", {});
  EXPECT_TRUE(Form->ActiveOrderRows().empty());
  EXPECT_EQ(Form->HistoryRows().size(), 2u);
}

TEST_F(DEXTradesBook, APlacedOrderStandsWaitingAtTheTopUntilTheDEXListsIt) {
  TDexOrder order;
  order.Side = true;
  order.Pair = "ZBTC/NUBX";
  order.Amount = 2;
  order.Price = 3;
  // Starting from an empty list makes the waiting row the only one, and shows that it also hides
  // the empty state.
  Form->SetDEXActiveOrders("ZBTC/NUBX", {});
  Form->NewestOrder(order, "NUBX", 6);
  std::vector<TDEXActiveOrdersItem*> rows = Form->ActiveOrderRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FALSE(Form->NoOrdersLayout->isVisibleTo(Form));
  EXPECT_EQ(rows[0]->ButtonOrderLabel->text(), "Waiting");
  EXPECT_EQ(Form->OpenedOrdersLabel->text(), "Open orders (1)");
  // The DEX's list replaces the waiting row, not adds to it: after the second placement there are
  // 3 rows, the new waiting one and the two listed, not 4.
  Form->SetDEXActiveOrders("ZBTC/NUBX", {DexInfoOrder(4, "b", 1, 2, 2, 3), DexInfoOrder(5, "s", 1, 2, 1, 3)});
  Form->NewestOrder(order, "NUBX", 6);
  QCoreApplication::processEvents();
  rows = Form->ActiveOrderRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->ButtonOrderLabel->text(), "Waiting");
  EXPECT_EQ(rows[0]->parentWidget()->y(), 0);
  EXPECT_TRUE(rows[0]->Line->isVisibleTo(rows[0]));
  EXPECT_EQ(rows[1]->Tag, 4);
  EXPECT_EQ(Form->OpenedOrdersLabel->text(), "Open orders (3)");
  EXPECT_EQ(Form->OrdersBottomItemsLayout->height(), 3 * TDEXTradesForm::kActiveOrderHeight);
}

// The tap and the cancelling are two steps. The button only tells the UI which order is meant;
// CancelOrder is what sends to the DEX and marks the row.
TEST_F(DEXTradesBook, CancellingMarksTheRowClosingAndSendsEveryTime) {
  Form->SetDEXActiveOrders("ZBTC/NUBX", {DexInfoOrder(4, "b", 1, 2, 2, 3), DexInfoOrder(5, "s", 1, 2, 1, 3)});
  QCoreApplication::processEvents();
  // Reading the calls empties their record, so the next check sees the tap alone.
  Calls();
  ClickThroughWindow(Form->ActiveOrderRows()[1]->ButtonOrderRectangle);
  EXPECT_EQ(Calls(), std::vector<std::string>{"UI.SetDexCanceledOrder 5"});
  // A repeated ID and one that has no row are sent just the same; only the row of order 5 changes
  // its text.
  for (const int32_t id : {5, 5, 99}) Form->CancelOrder(id);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"DEXCancelOrder 5", "DEXCancelOrder 5", "DEXCancelOrder 99"}));
  EXPECT_EQ(Form->ActiveOrderRows()[1]->ButtonOrderLabel->text(), "Closing");
  EXPECT_EQ(Form->ActiveOrderRows()[0]->ButtonOrderLabel->text(), "Cancel");
}

// A long list makes rows only in and near the page's view and hands them on
// to the orders that scroll in; what a row showed (a closing order) belongs
// to its order, not to the row.
TEST_F(DEXTradesBook, ALongListMakesRowsOnlyNearTheViewAndReusesThemAsThePageScrolls) {
  constexpr int32_t count = 300;
  // The opened orders go first because the history run switches the tab and nothing switches it
  // back.
  for (const bool history : {false, true}) {
    SCOPED_TRACE(history ? "history" : "opened orders");
    TDexInfoOrders orders;
    for (int32_t id = 1; id <= count; ++id)
      orders.push_back(DexInfoOrder(id, id % 2 ? "b" : "s", history ? 2 : 1, 2, 1, 3));
    if (history) {
      // The history's tab has to be the open one, as rows are made for what is in the page's view.
      ClickThroughWindow(Form->HistoryLayout);
      Form->SetDEXTradingHistory("ZBTC/NUBX", orders);
    } else {
      Form->SetDEXActiveOrders("ZBTC/NUBX", orders);
      // Order 300 has no row yet at this point. Its closing state must be kept by ID and appear
      // once the row is made at the end of the page.
      Form->CancelOrder(count);
    }
    QCoreApplication::processEvents();
    const auto tags = [&] {
      std::vector<int32_t> found;
      if (history) {
        for (const TDEXTradesItem* row : Form->HistoryRows()) found.push_back(row->Tag);
      } else {
        for (const TDEXActiveOrdersItem* row : Form->ActiveOrderRows()) found.push_back(row->Tag);
      }
      return found;
    };
    // Counts the holders that exist under the list, used or not, while tags reads the rows the
    // form reports. A pile of abandoned holders would show only here.
    const auto holders = [&] {
      QWidget* list =
          history ? static_cast<QWidget*>(Form->HistoryBottomItemsLayout) : Form->OrdersBottomItemsLayout;
      return ChildrenOfType<TRectangle>(list, Qt::FindDirectChildrenOnly).size();
    };
    std::vector<int32_t> shown = tags();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 1);
    EXPECT_LT(shown.size(), 40u) << "rows far below the view are not made";
    // The pointer turns null if the row is deleted. Still set after the scroll, with another Tag,
    // it proves that the same row object now serves another order.
    const QPointer<TDEXOrderRow> first =
        history ? static_cast<TDEXOrderRow*>(Form->HistoryRows().front()) : Form->ActiveOrderRows().front();
    // The whole list's height is kept, so the page scrolls to its end.
    QScrollBar* bar = Form->VertScrollBox->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    shown = tags();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), count);
    EXPECT_LT(holders(), 40) << "rows scrolled out are kept for reuse, not piled up";
    ASSERT_FALSE(first.isNull()) << "the rows scrolled out serve the ones scrolled in";
    EXPECT_NE(first->Tag, 1);
    if (!history) {
      // The row reused for order 300 shows Closing while its neighbours show Cancel, so no text is
      // left over from the order a row served before.
      const std::vector<TDEXActiveOrdersItem*> rows = Form->ActiveOrderRows();
      EXPECT_EQ(rows.back()->ButtonOrderLabel->text(), "Closing");
      EXPECT_EQ(rows.front()->ButtonOrderLabel->text(), "Cancel");
      EXPECT_FALSE(rows.back()->Line->isVisibleTo(rows.back()));
      // The last order's row takes a tap where it lies.
      Calls();
      // The row before the last is order 299; the last one is already closing.
      ClickThroughWindow(rows[rows.size() - 2]->ButtonOrderRectangle);
      EXPECT_EQ(Calls(), std::vector<std::string>{"UI.SetDexCanceledOrder " + std::to_string(count - 1)});
    }
    // Back to the top, where the next run expects order 1 in its first row.
    bar->setValue(0);
    QCoreApplication::processEvents();
  }
}

// Besides the list, the caption's colour follows the choice: headline colour when open, the
// inactive colour when not.
TEST_F(DEXTradesBook, TheTabsShowOneListAtATime) {
  ClickThroughWindow(Form->HistoryLayout);
  EXPECT_FALSE(Form->OrdersBottomLayout->isVisibleTo(Form));
  EXPECT_TRUE(Form->HistoryBottomLayout->isVisibleTo(Form));
  EXPECT_EQ(Form->HistoryLabel->palette().color(QPalette::WindowText), ArgbColor(kDexHeadline));
  ClickThroughWindow(Form->OpenedOrdersLayout);
  EXPECT_TRUE(Form->OrdersBottomLayout->isVisibleTo(Form));
  EXPECT_FALSE(Form->HistoryBottomLayout->isVisibleTo(Form));
  EXPECT_EQ(Form->HistoryLabel->palette().color(QPalette::WindowText), ArgbColor(kInactiveText));
}

// The drawer is driven directly here, without the form's checks. Counted from the first confirm,
// the second order's confirm comes after 1.5 s and is ignored; its repeat comes after 4 s and
// passes.
TEST_F(DEXTradesBook, TheDrawerPassesAnOrderBackAtMostOnceInThreeSeconds) {
  TConfirmOrderBaseFrame drawer(Form);
  TDexOrder first, second;
  first.Side = true;
  first.Pair = "ZBTC/NUBX";
  first.Amount = 1;
  first.Price = 50;
  second = first;
  second.Side = false;
  second.Amount = 2;
  TDexPairConfig config;
  config.Pair = first.Pair;
  config.FeeBuy = 0.001L;
  drawer.ConfirmOrder(Form, first, DexOrderPayment(first, config));
  // Time for the drawer to slide in; the taps go through the window and need it in place.
  Advance(0.5);
  ASSERT_TRUE(drawer.Shown());
  ClickThroughWindow(drawer.ConfirmOrderDialog->ConfirmRectangle);
  // The second tap lands on the drawer sliding out.
  ClickThroughWindow(drawer.ConfirmOrderDialog->ConfirmRectangle);
  Advance(0.5);
  EXPECT_FALSE(drawer.Shown());
  ASSERT_EQ(TradingUI().Newest.size(), 1u);
  EXPECT_EQ(TradingUI().Newest[0].Symbol, "NUBX");
  EXPECT_EQ(TradingUI().Newest[0].Amount, DexOrderPayment(first, config).Amount);
  // A new order within the 3 seconds is ignored too, and the drawer stays.
  drawer.ConfirmOrder(Form, second, DexOrderPayment(second, config));
  Advance(1);
  EXPECT_EQ(drawer.ConfirmOrderDialog->ConfirmTextLabel->text(), "Confirm selling");
  ClickThroughWindow(drawer.ConfirmOrderDialog->ConfirmRectangle);
  EXPECT_TRUE(drawer.Shown());
  EXPECT_EQ(TradingUI().Newest.size(), 1u);
  // Cancel passes nothing; after 3 seconds a confirm passes the new order.
  ClickThroughWindow(drawer.ConfirmOrderDialog->CancelRectangle);
  // These 2 s cover both the slide out after Cancel and the rest of the guard's 3 s.
  Advance(2);
  EXPECT_FALSE(drawer.Shown());
  EXPECT_EQ(TradingUI().Newest.size(), 1u);
  drawer.ConfirmOrder(Form, second, DexOrderPayment(second, config));
  Advance(0.5);
  ClickThroughWindow(drawer.ConfirmOrderDialog->ConfirmRectangle);
  ASSERT_EQ(TradingUI().Newest.size(), 2u);
  EXPECT_EQ(TradingUI().Newest[1].Order.Amount, 2);
  EXPECT_FALSE(TradingUI().Newest[1].Order.Side);
  // Without a form it keeps the order and shows nothing.
  Advance(1);
  drawer.ConfirmOrder(nullptr, first, DexOrderPayment(first, config));
  Advance(1);
  EXPECT_FALSE(drawer.Shown());
  // The kept order changed from the second's amount of 2 to the first's 1, so the call did take
  // the order although nothing was shown.
  EXPECT_EQ(drawer.Order().Amount, 1);
}

}  // namespace
