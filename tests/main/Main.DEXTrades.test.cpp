// Trading one pair on the node's own exchange through the program's screens:
// the real core on the one-machine network in this process (127.0.29.8) and
// a scripted DEX server on the same address, whose DEX account is an account
// on the chain. From the first start: the welcome pages, the network "local",
// the buyer's account and the DEX's, the buyer's log-in; the buyer puts the
// platform tokens on the chain and mines NUBX on the administration screen.
// Then the market list, the row ZBTC/NUBX, a tap on a sell line of the book,
// Buy tapped twice and the amount retyped while the count of active orders is
// on its way: one count, and the drawer shows the order as tapped with its
// total, fee and payment; Confirm twice within 3 s: one payment to the DEX
// account in a block, the one the drawer showed, and one order line, the
// order shown "Waiting" meanwhile. The server then lists the order as
// open: Cancel on it shows "Closing" and sends one cancel line. Last, the
// trends button's price chart, whose Sell opens the trading screen selling.
// Pictures are kept.
#include <QScrollBar>

#include "DEXWalk.h"
#include "Form.DEX.Trades.h"
#include "Form.DEX.Trends.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "Queries.Account.h"

namespace {

constexpr char kPair[] = "ZBTC/NUBX";
constexpr char kDexEmail[] = "exchange@example.com";
// The order the server lists as open once it has taken the user's.
constexpr int32_t kOpenOrderID = 9;

class DEXTradesWalk : public TDEXWalkTest {
 protected:
  // The DEX logs the user in once its account is known.
  DEXTradesWalk() : TDEXWalkTest(8, "dex-trades") { LogIns = false; }

  void Answer(const TDEXRequest& request) override {
    const std::string& m = request.Method;
    if (m == "t.p") Server.Send(Message(m, DexToJSON(Pairs())));
    if (m == "t.p.c") Server.Send(Message(m, DexToJSON(PairConfig())));
    // The subscription is answered with the pair's book.
    if (m == "s.a") Server.Send(Message("t.o.b", Book()));
    // A count held is answered by the walk itself.
    if (m == "t.o.m" && !HoldCount) Server.Send(Message(m, OrderOpen ? "1" : "0"));
    if (m == "t.o.n") Server.Send(Message(m, ""));
    if (m == "t.o.a" || m == "t.o.h") {
      TDexServerInfoOrders answer{DexFromJSON<TDexServerFilterOrder>(request.Data), {}};
      if (m == "t.o.a" && OrderOpen) answer.InfoOrders.push_back(OpenOrder());
      Server.Send(Message(m, DexToJSON(answer)));
    }
  }
  static TDexServerPairs Pairs() {
    TDexServerPairs pairs;
    pairs.Pairs.push_back({"ZBTC", "NUBX", 10, 1.5L, 48, 52, 50});
    pairs.Pairs.push_back({"QVX", "NUBX", 5, -1, 1, 2, 1.5L});
    pairs.Counters = {{"NUBX", 1}};
    pairs.Config.MaxOrders = 10;
    return pairs;
  }
  static TDexServerPairConfig PairConfig() {
    TDexServerPairConfig config;
    config.Pair = kPair;
    config.MinBase = config.MinCounter = config.StepBase = config.StepCounter = 0.01L;
    config.MinOrder = 1;
    config.FeeBuy = config.FeeSell = 0.001L;
    return config;
  }
  // Three sell levels above the last price of 50, two buy levels below it.
  static std::string Book() {
    return std::string(R"({"p":")") + kPair +
           R"(","s":[{"b":0.5,"p":52},{"b":2,"p":51},{"b":1,"p":50}],"b":[{"b":3,"p":49},{"b":4,"p":48}]})";
  }
  static TDexServerInfoOrder OpenOrder() {
    TDexServerInfoOrder order;
    order.ID = kOpenOrderID;
    order.Side = "b";
    order.Pair = kPair;
    order.Amount = order.Balance = 1;
    order.Price = 50;
    order.Status = 1;
    order.dtCreate = 45000;
    return order;
  }
  // The buyer's NUBX payments in the core's last report.
  std::vector<Balances::TTransaction> NUBXPayments() const {
    std::vector<Balances::TTransaction> paid;
    std::ranges::copy_if(FUI->LastTransactions, std::back_inserter(paid),
                         [](const Balances::TTransaction& t) { return t.Token == "NUBX" && t.Amount < 0; });
    return paid;
  }
  // The book level of the sell side with `amount`. The last-price row lies
  // among the levels and shares their Qt class: the level is told by its C++
  // type, which findChild cannot see.
  static TDEXOrderBookItem* SellLine(const TDEXTradesForm* trades, long double amount) {
    for (QWidget* holder : trades->BookHolders())
      for (QWidget* child : holder->findChildren<QWidget*>())
        if (auto* line = dynamic_cast<TDEXOrderBookItem*>(child); line != nullptr && line->Amount() == amount)
          return line;
    return nullptr;
  }
  static std::string Text(const QLabel* label) { return label->text().toStdString(); }

  bool OrderOpen = false;
  bool HoldCount = false;
};

TEST_F(DEXTradesWalk, ABookLineBoughtOnceWaitsAndItsOpenOrderIsCancelled) {
  TNewMainMenuForm* menu = FirstStart({"buyer@example.com", kDexEmail});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  // The DEX answers its log-in with its account on this chain.
  const int64_t dexAccount = TQueriesAccount(*Core().Blockchain()).GetByEmail(kDexEmail).AccountID;
  ASSERT_NE(dexAccount, 0);
  DexAccount = std::to_string(dexAccount);
  LogIns = true;

  // The buyer's NUBX: the platform tokens, then "mine 1000000 NUBX" on the
  // administration screen.
  menu = CreatePlatformTokens(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  TNetworkInitForm* admin = OpenAdministration(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(admin, nullptr);
  ASSERT_NO_FATAL_FAILURE(Click(admin->Button(11)));
  ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("NUBX", true) == 1000000; }, 90s))
      << static_cast<double>(Core().GetBalance("NUBX", true)) << "; " << Asked();
  ASSERT_NO_FATAL_FAILURE(Click(admin->NavigationBar->BackButton));
  ASSERT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, 10s)) << Asked();
  menu = Active<TNewMainMenuForm>();
  SettleAnimations();

  // The market list, and its row ZBTC/NUBX: the trading screen with the book.
  TDEXMarketForm* market = OpenMarketList(menu, {"QVX/NUBX", "ZBTC/NUBX"});
  ASSERT_NE(market, nullptr);
  const std::vector<TDEXMarketItem*> listed = market->Rows();
  const auto row =
      std::ranges::find_if(listed, [](const TDEXMarketItem* r) { return r->toolTip() == kPair; });
  ASSERT_NE(row, listed.end());
  ASSERT_NO_FATAL_FAILURE(Click(*row));
  auto* trades = Active<TDEXTradesForm>();
  ASSERT_NE(trades, nullptr) << Asked();
  EXPECT_EQ(trades->PairText(), kPair);
  ASSERT_TRUE(RunUntil([&] { return trades->PairListed() && SellLine(trades, 1) != nullptr; }, 30s))
      << testing::PrintToString(Server.Lines()) << "; " << Asked();
  EXPECT_EQ(Text(trades->NoOrdersLabel), GetUIText(TUIText::NoOpenedOrders));
  KeepPicture(trades, "book");

  // The sell line tapped: its price and amount in the entry, the total theirs.
  // Every pair configuration rebuilds the book, also between the press and the
  // release of a tap: a tap whose line went meanwhile is made again on the new one.
  for (int tap = 0;; ++tap) {
    ASSERT_LT(tap, 10) << "the book was rebuilt under every tap";
    const QPointer<TDEXOrderBookItem> line = SellLine(trades, 1);
    ASSERT_FALSE(line.isNull());
    ASSERT_NO_FATAL_FAILURE(Click(line));
    if (!line.isNull()) break;
  }
  EXPECT_EQ(trades->PriceEdit->text().toStdString(), "50");
  EXPECT_EQ(trades->AmountEdit->text().toStdString(), "1");
  EXPECT_EQ(trades->TotalEdit->text().toStdString(), "50");

  // In the 346 x 614 window the pinned Buy lies whole above the tab bar,
  // wherever the screen is scrolled; the order is placed from there.
  QWidget* window = trades->window();
  window->resize(346, 614);
  QCoreApplication::processEvents();
  ASSERT_EQ(window->size(), QSize(346, 614));
  QScrollBar* scroll = trades->VertScrollBox->verticalScrollBar();
  for (const int at : {scroll->maximum(), scroll->minimum()}) {
    scroll->setValue(at);
    const QRect buy(trades->BuyRectangle->mapTo(window, QPoint()), trades->BuyRectangle->size());
    const QRect tabs(trades->NavigationFooter->mapTo(window, QPoint()), trades->NavigationFooter->size());
    const QRect view(trades->VertScrollBox->viewport()->mapTo(window, QPoint()),
                     trades->VertScrollBox->viewport()->size());
    EXPECT_TRUE(trades->BuyRectangle->isVisible()) << at;
    EXPECT_TRUE(window->rect().contains(buy)) << at << ": " << buy.y() << " + " << buy.height();
    EXPECT_LE(buy.bottom(), tabs.top()) << at;
    EXPECT_FALSE(view.intersects(buy)) << at << ": the button scrolls with the content";
  }

  // Buy tapped twice: the count of active orders asked once; while it is on
  // its way the amount is retyped.
  HoldCount = true;
  ASSERT_NO_FATAL_FAILURE(Click(trades->BuyRectangle));
  ASSERT_NO_FATAL_FAILURE(Click(trades->BuyRectangle));
  ASSERT_TRUE(RunUntil([&] { return !Sent("t.o.m").empty(); }, 30s)) << Asked();
  EXPECT_FALSE(trades->BuyRectangle->isEnabled());
  ASSERT_NO_FATAL_FAILURE(Click(trades->AmountEdit));
  QTest::keyClick(trades->AmountEdit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(trades->AmountEdit, "2");
  EXPECT_EQ(trades->AmountEdit->text().toStdString(), "2");
  EXPECT_EQ(trades->TotalEdit->text().toStdString(), "100");
  KeepPicture(trades, "retyped");
  // The count answered: the drawer with the order as tapped.
  Server.Send(Message("t.o.m", "0"));
  ASSERT_TRUE(RunUntil(
      [&] { return trades->FConfirmOrderBaseFrame != nullptr && trades->FConfirmOrderBaseFrame->Shown(); },
      30s))
      << testing::PrintToString(Server.Lines()) << "; " << Asked();
  EXPECT_EQ(Sent("t.o.m").size(), 1u);
  SettleAnimations();
  KeepPicture(trades, "drawer");
  const TConfirmOrderFrame& shown = *trades->FConfirmOrderBaseFrame->ConfirmOrderDialog;
  const auto figure = [&](TConfirmOrderFrame::TFigure row) { return Text(shown.Figures[row]); };
  const std::string decimal(1, LocaleDecimalSeparator());
  EXPECT_EQ(figure(TConfirmOrderFrame::Pair), kPair);
  EXPECT_EQ(figure(TConfirmOrderFrame::Side), GetUIText(TUIText::SideBuy));
  EXPECT_EQ(figure(TConfirmOrderFrame::Price), "50 NUBX");
  EXPECT_EQ(figure(TConfirmOrderFrame::Amount), "1 ZBTC");
  EXPECT_EQ(figure(TConfirmOrderFrame::Total), "50 NUBX");
  EXPECT_EQ(figure(TConfirmOrderFrame::Fee), "0" + decimal + "05 NUBX");
  const std::string payment = figure(TConfirmOrderFrame::Payment);
  EXPECT_EQ(payment, "50" + decimal + "05 NUBX");

  // Confirm twice within 3 s: one order, its payment of total and fee first.
  TConfirmOrderFrame* dialog = trades->FConfirmOrderBaseFrame->ConfirmOrderDialog;
  ASSERT_NO_FATAL_FAILURE(Click(dialog->ConfirmRectangle));
  ASSERT_NO_FATAL_FAILURE(Click(dialog->ConfirmRectangle));
  ASSERT_TRUE(RunUntil([&] { return !Sent("t.o.n").empty(); }, 30s))
      << testing::PrintToString(Server.Lines()) << "; " << Asked();
  const std::vector<TDEXActiveOrdersItem*> waiting = trades->ActiveOrderRows();
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(Text(waiting[0]->ButtonOrderLabel), GetUIText(TUIText::Waiting));
  EXPECT_EQ(Text(trades->OpenedOrdersLabel), GetUIText(TUIText::OpenOrders) + " (1)");
  EXPECT_FALSE(trades->NoOrdersLayout->isVisible());
  KeepPicture(trades, "waiting");

  const std::string dexAddress = TQueriesAccount(*Core().Blockchain()).GetAddress(dexAccount).ToString();
  ASSERT_TRUE(RunUntil([&] { return !NUBXPayments().empty(); }, 90s)) << Asked();
  RunUntil([] { return false; }, 1s);
  const std::vector<Balances::TTransaction> paid = NUBXPayments();
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_NEAR(static_cast<double>(paid[0].Amount), -50.05, 1e-9);
  EXPECT_EQ(FormatAmount(-paid[0].Amount, 10) + " NUBX", payment) << "what is paid is what the drawer showed";
  EXPECT_EQ(paid[0].Address, dexAddress);
  EXPECT_NEAR(static_cast<double>(Core().GetBalance("NUBX", false)), 1000000 - 50.05, 1e-6);
  const std::vector<TDEXRequest> orders = Sent("t.o.n");
  ASSERT_EQ(orders.size(), 1u);
  const auto order = DexFromJSON<TDexServerOrder>(orders[0].Data);
  EXPECT_EQ(order.Side, "b");
  EXPECT_EQ(order.Pair, kPair);
  EXPECT_EQ(order.Amount, 1);
  EXPECT_EQ(order.Price, 50);

  // The server lists the order as open and says so: the screen asks again and
  // its row offers Cancel.
  OrderOpen = true;
  Server.Send(Message("t.o.u", ""));
  // The rows are made anew with every answer: the row is looked up again
  // after the wait.
  const auto openRow = [&]() -> TDEXActiveOrdersItem* {
    const std::vector<TDEXActiveOrdersItem*> rows = trades->ActiveOrderRows();
    return rows.size() == 1 && rows[0]->Tag == kOpenOrderID ? rows[0] : nullptr;
  };
  ASSERT_TRUE(RunUntil([&] { return openRow() != nullptr; }, 30s))
      << testing::PrintToString(Server.Lines()) << "; " << Asked();
  SettleAnimations();
  const QPointer<TDEXActiveOrdersItem> open = openRow();
  ASSERT_FALSE(open.isNull());
  EXPECT_EQ(Text(open->ButtonOrderLabel), GetUIText(TUIText::ButtonCancel));
  ASSERT_NO_FATAL_FAILURE(Click(open->ButtonOrderRectangle));
  ASSERT_FALSE(open.isNull()) << "the orders were listed again before the cancel was sent";
  EXPECT_EQ(Text(open->ButtonOrderLabel), GetUIText(TUIText::Closing));
  ASSERT_TRUE(RunUntil([&] { return !Sent("t.o.d").empty(); }, 30s)) << Asked();
  RunUntil([] { return false; }, 500ms);
  const std::vector<TDEXRequest> cancels = Sent("t.o.d");
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_EQ(DexFromJSON<TDexServerOrderID>(cancels[0].Data).OrderID, kOpenOrderID);
  KeepPicture(trades, "closing");

  // The trends button: the pair's price chart, whose Sell opens the trading
  // screen again, selling.
  ASSERT_NO_FATAL_FAILURE(Click(trades->TrendsFormButton));
  auto* trends = Active<TDEXTrendsForm>();
  ASSERT_NE(trends, nullptr) << Asked();
  EXPECT_EQ(trends->PairText(), kPair);
  KeepPicture(trends, "trends");
  ASSERT_NO_FATAL_FAILURE(Click(trends->DEXBuySellFrame1->SellRectangle));
  auto* selling = Active<TDEXTradesForm>();
  ASSERT_NE(selling, nullptr) << Asked();
  EXPECT_EQ(selling->PairText(), kPair);
  EXPECT_FALSE(selling->BuyMode());
  KeepPicture(selling, "sell");
}

}  // namespace
