// The order entry of the trading screen: typing, the step buttons, the
// percent bar and book taps keep price, amount and total consistent, within
// precision and balance; placing an order runs its checks in order.
#include <functional>
#include <optional>

#include "DEXTradingTestSupport.h"
#include "Lib.UIText.h"
#include "UI.DEXNumberText.h"

namespace {

// The fixture for the entry tests, with the two halves of placing an order. PressBuyForTen stops
// while the form waits for the count; OpenDrawerForABuy answers it and lets the drawer slide in.
// The answer of 9 is the highest that passes under the maximum of 10.
class DEXTradesEntry : public DEXTradingTest {
 protected:
  // A funded account types a buy of 10 at 5 and taps Buy through the
  // window: the screen asks for the count of active orders.
  void PressBuyForTen() {
    // Terms, balances and the listing come before the typing and the tap, because the entry fits
    // each figure to them and the tap checks them. The order costs 50 plus a fee of 0.05, well
    // within 1000.
    Configure(0.1L, 0.1L, 0.001L);
    Fund(1000, 0);
    List(10);
    Type(Form->PriceEdit, "5");
    Type(Form->AmountEdit, "10");
    ClickThroughWindow(Form->BuyRectangle);
  }
  // That buy with the count answered: the drawer up with that order.
  TConfirmOrderBaseFrame* OpenDrawerForABuy() {
    PressBuyForTen();
    Form->SetCountActiveOrders(9);
    Advance(1);
    // The form owns the drawer and has none until one is needed, so callers check for null.
    return Form->FConfirmOrderBaseFrame;
  }
};

TEST_F(DEXTradesEntry, TheEntryKeepsItsTextsConsistentWithinPrecisionAndBalance) {
  TDexCandleUpdate lastPrice;
  lastPrice.Pair = "ZBTC/NUBX";
  lastPrice.Ratio = 4;
  // MinBase is the step of the amount, MinCounter that of the price and the total. Counter and
  // Base are the balances: a buy is limited by the first, a sell by the second. Act is what the
  // user does, and the rest is the state expected after it, with Segments the lit parts of the
  // percent bar.
  const struct {
    const char* Case;
    bool Buy;
    long double MinBase, MinCounter, FeeBuy, Counter, Base;
    std::function<void()> Act;
    const char *Price, *Amount, *Total;
    bool PriceRed, AmountRed, TotalRed;
    int Segments;
  } cases[] = {
      {"a second separator leaves the previous price", true, 0.1L, 0.01L, 0, 1000, 0,
       [&] {
         // The text goes back to what it was before the key, without turning red, unlike a digit
         // beyond the precision in the next case.
         Type(Form->PriceEdit, "1.5");
         TypeMore(Form->PriceEdit, ".");
       },
       "1.5", "", "", false, false, false, 0},
      {"a third fraction digit is refused in red", true, 0.1L, 0.01L, 0, 1000, 0,
       [&] {
         // A step of 0.01 allows two fraction digits, so the 4 is dropped and the price alone is
         // marked.
         Type(Form->PriceEdit, "1.23");
         TypeMore(Form->PriceEdit, "4");
       },
       "1.23", "", "", true, false, false, 0},
      {"an amount whose total has too many digits is refused in red", true, 0.1L, 0.1L, 0, 1000, 0,
       [&] {
         // 1.5 x 1.5 is 2.25, too fine for a total in steps of 0.1. Only the last key is undone,
         // which leaves "1." and the total of 1.5 x 1.
         Type(Form->PriceEdit, "1.5");
         Type(Form->AmountEdit, "1.5");
       },
       "1.5", "1.", "1.5", false, true, true, 0},
      {"a total longer than 16 characters restores all three", false, 0.001L, 0.00001L, 0, 0, 1e9L,
       [&] {
         // The amount of 123456.12 gives a total of exactly 16 characters. One more digit, 3,
         // would make 15241413935.82276 with 17, so the last key is undone and the earlier total
         // comes back.
         Type(Form->PriceEdit, "123456.12");
         Type(Form->AmountEdit, "123456.123");
       },
       "123456.12", "123456.12", "15241413565.4544", false, true, true, 0},
      {"the largest buy of 100 with a fee of 0.002 is 99.8", true, 0.1L, 0.1L, 0.002L, 100, 0,
       [&] {
         // The fee counts towards the limit: 99.8 x 1.002 is 99.9996, just within 100.
         Type(Form->PriceEdit, "1");
         Type(Form->AmountEdit, "99.8");
       },
       "1", "99.8", "99.8", false, false, false, 0},
      {"99.9 of it is refused", true, 0.1L, 0.1L, 0.002L, 100, 0,
       [&] {
         // 99.9 x 1.002 is 100.0998, above the balance. The 9 after the separator is undone, and
         // the total is that of 99.
         Type(Form->PriceEdit, "1");
         Type(Form->AmountEdit, "99.9");
       },
       "1", "99.", "99", false, true, true, 0},
      {"a total of 10.1 at 4 gives 2.52, accepted in red", true, 0.01L, 0.01L, 0, 1000, 0,
       [&] {
         // 10.1 / 4 is 2.525, cut to 2.52 by the step of 0.01. Since 4 x 2.52 is 10.08, the texts
         // do not agree; they stay as typed, and red says so.
         Type(Form->PriceEdit, "4");
         Type(Form->TotalEdit, "10.1");
       },
       "4", "2.52", "10.1", false, true, true, 0},
      {"a total without a price is refused", true, 0.01L, 0.01L, 0, 1000, 0,
       [&] { Type(Form->TotalEdit, "10"); }, "", "", "", false, false, false, 0},
      {"100 % of a sell of 12.3456 at 2 is 12.34 for 24.68", false, 0.01L, 0.01L, 0, 0, 12.3456L,
       [&] {
         // The whole balance of 12.3456 is cut down to the step, not rounded up past what the
         // account holds, and all four segments light.
         Type(Form->PriceEdit, "2");
         ClickThroughWindow(Form->PercentsRectangles[3]);
       },
       "2", "12.34", "24.68", false, false, false, 4},
      {"50 % without a price or a last price only resets the bar", true, 0.1L, 0.1L, 0, 100, 0,
       [&] { ClickThroughWindow(Form->PercentsRectangles[1]); }, "", "", "", false, false, false, 0},
      {"50 % of a buy of 100 takes the last price", true, 0.01L, 0.01L, 0, 100, 0,
       [&] {
         // With the price empty the last price of 4 steps in: half of 100 is 50, and 50 / 4 is
         // 12.5. The segments of the bar take a tap just as the captions do.
         Form->CandleUpdate(lastPrice);
         ClickThroughWindow(Form->ProgressRectangles[1]);
       },
       "4", "12.5", "50", false, false, false, 2},
      {"a book line beyond the buy limit fills the price alone", true, 0.1L, 0.1L, 0, 5, 0,
       [&] {
         // A book line is given as amount, then price. 3 at 2 costs 6, more than the 5 available,
         // so the amount is not taken over.
         Form->SetOrder(Pair(), {3, 2});
       },
       "2", "", "", false, false, false, 0},
      {"an affordable book line fills all three", true, 0.1L, 0.1L, 0, 100, 0,
       [&] {
         Form->SetOrder(Pair(), {3, 2});
       },
       "2", "3", "6", false, false, false, 0},
      {"a book line whose total cannot fit steps down to one that does", true, 0.01L, 0.1L, 0, 1000, 0,
       [&] {
         // 1.25 x 1.5 is 1.875, but the total allows one fraction digit. Going down by 0.01, 1.24
         // to 1.21 still give two or more digits; 1.2 gives 1.8 and is taken.
         Form->SetOrder(Pair(), {1.25L, 1.5L});
       },
       "1.5", "1.2", "1.8", false, false, false, 0},
      {"a line of another pair changes nothing", true, 0.1L, 0.1L, 0, 100, 0,
       [&] {
         Type(Form->PriceEdit, "1");
         Form->SetOrder(Pair("QVX", "NUBX"), {3, 2});
       },
       "1", "", "", false, false, false, 0},
      {"the price step down at the minimum changes nothing", true, 0.1L, 0.1L, 0, 100, 0,
       [&] {
         // One step down would be 0, below the smallest price of 0.1.
         Type(Form->PriceEdit, "0.1");
         ClickThroughWindow(Form->PriceEditDecButton);
       },
       "0.1", "", "", false, false, false, 0},
      {"a last price the amount cannot afford clears the entry first", true, 0.1L, 0.1L, 0, 10, 0,
       [&] {
         // The amount of 5 fits at 1 but costs 15 at 3, above the 10 available. Amount and total
         // go, and the new price stands alone.
         Type(Form->PriceEdit, "1");
         Type(Form->AmountEdit, "5");
         Form->SetOrderPrice(3);
       },
       "3", "", "", false, false, false, 0},
      {"an affordable last price makes the total anew", true, 0.1L, 0.1L, 0, 100, 0,
       [&] {
         Type(Form->PriceEdit, "1");
         Type(Form->AmountEdit, "5");
         Form->SetOrderPrice(3);
       },
       "3", "5", "15", false, false, false, 0},
      {"selling more than the base balance is cleared by the switch", true, 0.1L, 0.1L, 0, 100, 2,
       [&] {
         // The amount was checked against the counter balance while buying. Selling is limited by
         // the base balance of 2, so the 5 cannot be carried over.
         Type(Form->PriceEdit, "1");
         Type(Form->AmountEdit, "5");
         ClickThroughWindow(Form->SellUpLayout);
       },
       "", "", "", false, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // Going to another pair and back empties what the previous case left. The terms have to
    // follow, because a newly opened pair starts without any, and Act comes last so that its
    // typing meets both terms and balances.
    Form->SetPair(Pair("QVX", "NUBX"), c.Buy);
    Form->SetPair(Pair(), c.Buy);
    Configure(c.MinBase, c.MinCounter, c.FeeBuy);
    Fund(c.Counter, c.Base);
    c.Act();
    EXPECT_EQ(Text(Form->PriceEdit), Localized(c.Price));
    EXPECT_EQ(Text(Form->AmountEdit), Localized(c.Amount));
    EXPECT_EQ(Text(Form->TotalEdit), Localized(c.Total));
    EXPECT_EQ(Red(Form->PriceEdit), c.PriceRed);
    EXPECT_EQ(Red(Form->AmountEdit), c.AmountRed);
    EXPECT_EQ(Red(Form->TotalEdit), c.TotalRed);
    EXPECT_EQ(LitSegments(), c.Segments);
  }
}

// With 10 at 5 the order is worth 50. The buy fee of 0.001 adds 0.05, making 50.05 to pay; the
// sell fee of 0.002 takes 0.1, leaving 49.9 to receive.
TEST_F(DEXTradesEntry, TheCommissionIsPaidOnTopByABuyerAndTakenFromASeller) {
  for (const bool buy : {true, false}) {
    SCOPED_TRACE(buy);
    Form->SetPair(Pair(), buy);
    Configure(0.1L, 0.1L, 0.001L, 0.002L);
    Fund(1000, 1000);
    Type(Form->PriceEdit, "5");
    Type(Form->AmountEdit, "10");
    EXPECT_EQ(Form->ComissionAmountLabel->text().toStdString(),
              buy ? "0.050 NUBX (" + Localized("+0.10%") + ")" : "0.100 NUBX (" + Localized("+0.20%") + ")");
    EXPECT_EQ(Form->ComissionTotalLabel->text(), buy ? "50.050 NUBX" : "49.900 NUBX");
    // Another pair empties the entry and has no terms yet, so both labels fall back to zero
    // figures instead of keeping the old pair's.
    Form->SetPair(Pair("QVX", "NUBX"), buy);
    EXPECT_EQ(Form->ComissionAmountLabel->text(), "0.000 NUBX (0%)");
    EXPECT_EQ(Form->ComissionTotalLabel->text(), "0 NUBX");
  }
}

// The order checks, in their order: the first that fails ends the tap.
TEST_F(DEXTradesEntry, PlacingAnOrderRunsItsChecksInOrder) {
  const std::string cr = "\r\r";
  // An empty Alert means that no message is shown, and Counted that the tap got as far as asking
  // the DEX for the count. A failed check leads to at most one message and no request.
  const struct {
    const char* Case;
    std::function<void()> Act;
    std::string Alert;
    bool Counted;
  } cases[] = {
      {"an empty total does nothing", [] {}, "", false},
      {"a balance that fell below the total", [&] { Fund(5, 0); }, "Insufficient funds", false},
      {"a total that is not price x amount",
       [&] {
         // The coarser step is what makes the texts disagree: at 0.01 the amount is cut to 2.52
         // and gives 10.08, while at the loop's 0.001 it would be 2.525 and match 10.1 exactly.
         Configure(0.01L, 0.01L);
         Type(Form->PriceEdit, "4");
         Type(Form->TotalEdit, Localized("10.1"));
       },
       "Order total amount is incorrect!", false},
      {"a DEX that is not ready does nothing", [&] { Trading->Ready = false; }, "", false},
      {"a pair the DEX does not list", [&] { Form->SetPairs({}, {}); }, "The pair is delisted", false},
      {"a price below the smallest",
       [&] {
         // Typed under the fine steps, then the terms change. The entry would not take such a
         // price under the new terms, so this is how a figure below the minimum reaches the check
         // at the tap.
         Type(Form->PriceEdit, Localized("0.005"));
         Configure(0.01L, 0.01L);
       },
       "Order price is incorrect!" + cr + "Order price must be not less than " + Localized("0.01") + " NUBX",
       false},
      {"an amount below the smallest",
       [&] {
         Type(Form->AmountEdit, Localized("0.005"));
         Configure(0.01L, 0.01L);
       },
       "Order amount is incorrect!" + cr + "Order amount must be not less than " + Localized("0.01") +
           " ZBTC",
       false},
      {"a total below the smallest order", [&] { Configure(0.001L, 0.001L, 0, 0, 100); },
       "Order total amount is incorrect!" + cr + "Order total amount must be not less than 100 NUBX", false},
      {"a price beyond the price precision",
       [&] {
         // The total of 1.234 x 3 is 3.702 and breaks the step of 0.01 as well. The price's
         // message is the one expected, because its check comes first.
         Type(Form->PriceEdit, Localized("1.234"));
         Configure(0.001L, 0.01L);
       },
       "Order price is incorrect!" + cr + "Precision limit is " + Localized("0.01") + " NUBX", false},
      {"an amount beyond the amount precision",
       [&] {
         // The price and total keep a step of 0.001, which 2 x 1.234 = 2.468 fits, so only the
         // amount is at fault.
         Type(Form->AmountEdit, Localized("1.234"));
         Configure(0.01L, 0.001L);
       },
       "Order amount is incorrect!" + cr + "Precision limit is " + Localized("0.01") + " ZBTC", false},
      {"a total beyond the price precision",
       [&] {
         // 1.5 x 1.5 is 2.25 and is accepted in steps of 0.01. With 0.1 the price and the amount
         // still fit, and the total alone does not.
         Configure(0.1L, 0.01L);
         Type(Form->PriceEdit, Localized("1.5"));
         Type(Form->AmountEdit, Localized("1.5"));
         Configure(0.1L, 0.1L);
       },
       "Order total amount is incorrect!" + cr + "Precision limit is " + Localized("0.1") + " NUBX", false},
      {"all passed asks for the count of active orders", [] {}, "", true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.Case);
    // Every case starts from the same state: one of them makes the DEX not ready and another
    // removes the listing, so both are put back along with the pair, terms and balances.
    Trading->Ready = true;
    Form->SetPair(Pair("QVX", "NUBX"), true);
    Form->SetPair(Pair(), true);
    Configure(0.001L, 0.001L);
    Fund(1000, 0);
    List();
    // A valid order, but for the first case.
    if (i > 0) {
      // 2 x 3 gives a total of 6, which is why a balance of 5 is too small in the second case.
      Type(Form->PriceEdit, "2");
      Type(Form->AmountEdit, "3");
    }
    c.Act();
    // Drops the calls of the preparation, so that only those of the tap are compared.
    Calls();
    ClickThroughWindow(Form->BuyRectangle);
    const std::vector<std::string> calls = Calls();
    std::vector<std::string> expected;
    if (c.Counted) expected.push_back("DEXRequestCountActiveOrders");
    if (!c.Alert.empty()) expected.push_back("UI.ShowDEXAlertMessage " + c.Alert);
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(Form->RequestingCountActiveOrders(), c.Counted);
  }
}

// The maximum counts the orders already open: with 10 of 10 a further one is refused, with 9 it
// may go on. The drawer is made only on the second way.
TEST_F(DEXTradesEntry, TheCountOfActiveOrdersOpensTheDrawerBelowTheMaximum) {
  PressBuyForTen();
  Calls();
  Form->SetCountActiveOrders(10);
  EXPECT_FALSE(Form->RequestingCountActiveOrders());
  EXPECT_EQ(Calls(),
            std::vector<std::string>{
                "UI.ShowDEXAlertMessage Too many orders!\r\rYou can have no more than 10 active orders"});
  EXPECT_EQ(Form->FConfirmOrderBaseFrame, nullptr);
  // The refused answer ended the first request, so the order needs a new tap before another count
  // can open the drawer.
  ClickThroughWindow(Form->BuyRectangle);
  Calls();
  Form->SetCountActiveOrders(9);
  ASSERT_NE(Form->FConfirmOrderBaseFrame, nullptr);
  TConfirmOrderBaseFrame& drawer = *Form->FConfirmOrderBaseFrame;
  Advance(1);
  EXPECT_TRUE(drawer.Shown());
  EXPECT_EQ(drawer.ConfirmOrderDialog->ConfirmTextLabel->text(), UIText(TUIText::ConfirmBuying));
  ClickThroughWindow(drawer.ConfirmOrderDialog->ConfirmRectangle);
  // The payment is the total of 50 with the buyer's fee of 0.001 on top.
  EXPECT_EQ(Calls(), std::vector<std::string>{"UI.SetDexNewestOrder ZBTC/NUBX 10 at 5, 50.05 NUBX"});
  // Another form active: the answer opens nothing.
  Form->hide();
  QCoreApplication::processEvents();
  Advance(1);
  Form->SetCountActiveOrders(0);
  EXPECT_FALSE(drawer.Shown());
}

// Buy 10 ZBTC at 5 NUBX with a fee of 0.1 %: whatever the screen goes through
// between the tap and the count's answer, the drawer shows that order and
// its payment of 50.05 NUBX, and that is what it passes on.
TEST_F(DEXTradesEntry, TheDrawerShowsAndPassesOnTheOrderAsTapped) {
  // Between changes the screen after the tap and before the answer. The drawer must take its
  // figures from the order kept at the tap; read anew, a fee of 0.01 would turn the payment into
  // 50.5.
  const struct {
    const char* Case;
    std::function<void()> Between;
  } cases[] = {
      {"nothing", [] {}},
      {"the amount retyped to 100", [&] { Type(Form->AmountEdit, "100"); }},
      {"a switch to selling", [&] { ClickThroughWindow(Form->SellUpLayout); }},
      {"a second tap on Buy", [&] { ClickThroughWindow(Form->BuyRectangle); }},
      {"a new fee of the pair", [&] { Configure(0.1L, 0.1L, 0.01L); }},
  };
  const std::vector<std::pair<TConfirmOrderFrame::TFigure, std::string>> figures = {
      {TConfirmOrderFrame::Pair, "ZBTC/NUBX"},
      {TConfirmOrderFrame::Side, "Buy"},
      {TConfirmOrderFrame::Price, "5 NUBX"},
      {TConfirmOrderFrame::Amount, "10 ZBTC"},
      {TConfirmOrderFrame::Total, "50 NUBX"},
      {TConfirmOrderFrame::Fee, Localized("0.05") + " NUBX"},
      {TConfirmOrderFrame::Payment, Localized("50.05") + " NUBX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Form->SetPair(Pair("QVX", "NUBX"), true);
    Form->SetPair(Pair(), true);
    Configure(0.1L, 0.1L, 0.001L);
    // The balances leave room for what Between does: 100 at 5 costs 500 of the 1000, and the
    // switch to selling has 100 to cover the amount of 10. The entry is therefore not cleared by a
    // limit.
    Fund(1000, 100);
    List();
    Type(Form->PriceEdit, "5");
    Type(Form->AmountEdit, "10");
    Calls();
    ClickThroughWindow(Form->BuyRectangle);
    c.Between();
    Form->SetCountActiveOrders(0);
    Advance(1);
    ASSERT_NE(Form->FConfirmOrderBaseFrame, nullptr);
    TConfirmOrderBaseFrame& drawer = *Form->FConfirmOrderBaseFrame;
    ASSERT_TRUE(drawer.Shown());
    for (const auto& [row, text] : figures)
      EXPECT_EQ(drawer.ConfirmOrderDialog->Figures[row]->text().toStdString(), text) << row;
    ClickThroughWindow(drawer.ConfirmOrderDialog->ConfirmRectangle);
    std::vector<std::string> calls = Calls();
    // Calls that start with "UI.Show" are left out; what counts is one request and one order
    // passed on. The second tap on Buy must not add a request of its own.
    std::erase_if(calls, [](const std::string& call) { return call.starts_with("UI.Show"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"DEXRequestCountActiveOrders",
                                               "UI.SetDexNewestOrder ZBTC/NUBX 10 at 5, 50.05 NUBX"}));
    // The drawer's guard lets the next case's confirm through.
    Advance(TConfirmOrderBaseFrame::kConfirmGuardSeconds + 1);
  }
}

// Buy and Sell take a tap while the pair shown has its own configuration and
// no order is on its way; a count answer opens the drawer only for the order
// it was asked for, once.
TEST_F(DEXTradesEntry, BuyAndSellWaitForThePairsTermsAndForTheOrderOnItsWay) {
  // Both buttons are asked at once, although the mode shows one of them: they open and close
  // together.
  const auto open = [&] { return Form->BuyRectangle->isEnabled() && Form->SellRectangle->isEnabled(); };
  const auto enter = [&] {
    Fund(1000, 100);
    List();
    Type(Form->PriceEdit, "5");
    Type(Form->AmountEdit, "10");
  };
  // Counts the requests since the last reading, because Calls empties the record each time.
  const auto counts = [&] {
    const std::vector<std::string> calls = Calls();
    return std::ranges::count(calls, std::string("DEXRequestCountActiveOrders"));
  };
  const auto shown = [&] {
    return Form->FConfirmOrderBaseFrame != nullptr && Form->FConfirmOrderBaseFrame->Shown();
  };

  // A newly opened pair waits for its own terms; another pair's change nothing.
  Form->SetPair(Pair("QVX", "NUBX"), true);
  Form->SetPair(Pair(), true);
  enter();
  EXPECT_FALSE(open());
  Calls();
  // The balances, listing and figures are all in place, so nothing but the missing terms holds
  // this tap back.
  ClickThroughWindow(Form->BuyRectangle);
  EXPECT_EQ(counts(), 0);
  TDexPairConfig other;
  other.Pair = "QVX/NUBX";
  // Terms are matched by pair, so those of QVX/NUBX must neither open the buttons nor be used for
  // the pair shown.
  Form->SetPairConfig(other);
  EXPECT_FALSE(open());
  Configure(0.1L, 0.1L, 0.001L);
  EXPECT_TRUE(open());

  // An answer nobody asked for opens nothing.
  Form->SetCountActiveOrders(0);
  EXPECT_FALSE(shown());

  // From the tap, neither button takes another, in either mode.
  enter();
  ClickThroughWindow(Form->BuyRectangle);
  EXPECT_EQ(counts(), 1);
  EXPECT_FALSE(open());
  // Switching the mode must not offer a way round the closed buttons: Sell is tapped while the buy
  // still waits. The return to buying restores the mode for the next part.
  ClickThroughWindow(Form->SellUpLayout);
  ClickThroughWindow(Form->SellRectangle);
  ClickThroughWindow(Form->BuyUpLayout);
  EXPECT_EQ(counts(), 0);
  // A connection lost drops the count: a later answer opens nothing.
  Form->SetStatusOffline();
  EXPECT_TRUE(open());
  Form->SetCountActiveOrders(0);
  EXPECT_FALSE(shown());

  // Too many orders: the message, and the buttons are free again.
  ClickThroughWindow(Form->BuyRectangle);
  // 10 reaches the maximum; the refused request is over, so the buttons open without a drawer
  // having been shown.
  Form->SetCountActiveOrders(10);
  EXPECT_TRUE(open());
  EXPECT_FALSE(shown());

  // The drawer keeps them closed until it has slid out; the answer counts once.
  ClickThroughWindow(Form->BuyRectangle);
  Form->SetCountActiveOrders(0);
  Advance(1);
  ASSERT_TRUE(shown());
  // The request was answered, yet the buttons stay closed: the order on its way now stands in the
  // drawer.
  EXPECT_FALSE(open());
  ClickThroughWindow(Form->FConfirmOrderBaseFrame->ConfirmOrderDialog->ConfirmRectangle);
  // Time for the slide out, which has to end before the buttons open.
  Advance(1);
  EXPECT_FALSE(shown());
  EXPECT_TRUE(open());
  Calls();
  // The answer was used up by the drawer that has closed. A repeat must not bring the same order
  // back for a second confirm.
  Form->SetCountActiveOrders(0);
  Advance(1);
  EXPECT_FALSE(shown());
  EXPECT_EQ(TradingUI().Newest.size(), 1u);

  // Cancel frees them too.
  enter();
  ClickThroughWindow(Form->BuyRectangle);
  Form->SetCountActiveOrders(0);
  Advance(1);
  ClickThroughWindow(Form->FConfirmOrderBaseFrame->ConfirmOrderDialog->CancelRectangle);
  Advance(1);
  EXPECT_TRUE(open());
  // Still the one order confirmed earlier: the cancelled one was not passed on.
  EXPECT_EQ(TradingUI().Newest.size(), 1u);
}

// The entry under either language, built after the language was chosen.
class DEXTradesEntryIn : public DEXTradesEntry, public testing::WithParamInterface<int32_t> {
 protected:
  // The language comes before the base class's SetUp, which builds the form and its texts.
  void SetUp() override {
    SetUILanguage(GetParam());
    DEXTradesEntry::SetUp();
  }
  // The reverse order: the form's fixture ends first, then English is restored, because the
  // language is a global setting that later tests would inherit.
  void TearDown() override {
    DEXTradesEntry::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
};

// At 346 px wide the price, amount and total fields show their figures whole,
// up to the longest they take, and never in type smaller than the floor.
TEST_P(DEXTradesEntryIn, ThePriceAmountAndTotalFieldsShowTheirFiguresWholeAndReadable) {
  // The room for the figures depends on this width, so another one would make the measurements
  // below meaningless.
  ASSERT_EQ(Form->width(), 346);
  // Steps of 0.000001 let the six fraction digits through, and the large balances keep the limits
  // from cutting the long total.
  Configure(0.000001L, 0.000001L);
  Fund(1e12L, 1e12L);
  // The text's width in the field's present font is held against the room left inside the text
  // margins. A long figure may be set smaller, but not below kTypeFloor, so both have to be
  // checked.
  const auto expectWholeAndReadable = [](const QLineEdit* edit) {
    const QMargins margins = edit->textMargins();
    const int room = edit->contentsRect().width() - margins.left() - margins.right() - 4;
    EXPECT_LE(QFontMetrics(edit->font()).horizontalAdvance(edit->text()), room);
    EXPECT_GE(edit->font().pixelSize(), kTypeFloor);
  };
  for (const char* figure : {"98765.4321", "1234567.123456", "88888888888888"}) {
    for (QLineEdit* edit : {Form->PriceEdit, Form->AmountEdit}) {
      SCOPED_TRACE(testing::Message()
                   << figure << (edit == Form->PriceEdit ? " as the price" : " as the amount"));
      // Each figure stands alone in the entry. With the other field empty there is no total whose
      // length or cost could refuse its digits.
      Form->PriceEdit->clear();
      Form->AmountEdit->clear();
      Type(edit, figure);
      QCoreApplication::processEvents();
      ASSERT_EQ(Text(edit), Localized(figure));
      expectWholeAndReadable(edit);
    }
  }
  // The total of a long price and amount.
  Form->PriceEdit->clear();
  Form->AmountEdit->clear();
  Type(Form->PriceEdit, "123456.123456");
  Type(Form->AmountEdit, "88888.888888");
  QCoreApplication::processEvents();
  // Makes sure that the total really is a long one before its fit is measured, as the entry may
  // refuse some of the digits typed.
  ASSERT_GE(Text(Form->TotalEdit).size(), 16u) << Text(Form->TotalEdit);
  expectWholeAndReadable(Form->TotalEdit);
  // The prompts of the empty fields, with a long counter symbol.
  Form->SetPair(Pair("ZBTC", "TRON_USDT"), true);
  QCoreApplication::processEvents();
  for (QLineEdit* edit : {Form->PriceEdit, Form->AmountEdit, Form->TotalEdit}) {
    ASSERT_TRUE(edit->text().isEmpty());
    const QMargins margins = edit->textMargins();
    const int room = edit->contentsRect().width() - margins.left() - margins.right() - 4;
    EXPECT_LE(QFontMetrics(edit->font()).horizontalAdvance(edit->placeholderText()), room)
        << edit->placeholderText().toStdString();
    EXPECT_GE(edit->font().pixelSize(), kTypeFloor);
  }
}

// The parameter's name becomes part of the test's name, so a failure tells which language it
// belongs to.
INSTANTIATE_TEST_SUITE_P(BothLanguages, DEXTradesEntryIn,
                         testing::Values(kUILanguageEnglish, kUILanguageRussian),
                         [](const testing::TestParamInfo<int32_t>& info) {
                           return info.param == kUILanguageRussian ? std::string("Russian")
                                                                   : std::string("English");
                         });

// The drawer holding an order for confirmation is closed at once by the lock
// (which closes every drawer of the kit) and by leaving the screen; its order
// goes with it, so that no Confirm later places it.
TEST_F(DEXTradesEntry, TheLockAndLeavingTheScreenCloseTheConfirmationDrawer) {
  // Each entry is one way of closing, applied to a drawer that holds a buy of 10 at 5.
  const std::pair<const char*, std::function<void(TConfirmOrderBaseFrame&)>> cases[] = {
      {"lock",
       [](TConfirmOrderBaseFrame& drawer) {
         // The lock knows its drawers by the ILockClosable interface, so the test goes through it
         // too. A failed ASSERT leaves only this lambda, and the checks after the call still run.
         auto* closable = dynamic_cast<ILockClosable*>(&drawer);
         ASSERT_NE(closable, nullptr) << "the lock finds the drawer";
         closable->CloseForLock();
       }},
      {"leaving", [&](TConfirmOrderBaseFrame&) { Form->hide(); }},
  };
  for (const auto& [name, close] : cases) {
    SCOPED_TRACE(name);
    // The form has to be visible for the taps that go through its window.
    Form->show();
    TConfirmOrderBaseFrame* const opened = OpenDrawerForABuy();
    ASSERT_NE(opened, nullptr);
    TConfirmOrderBaseFrame& drawer = *opened;
    ASSERT_TRUE(drawer.Shown());
    Calls();
    close(drawer);
    // No time is advanced before this check: the drawer has to be gone at once and not slide out.
    EXPECT_FALSE(drawer.isVisible());
    // An amount of 0 is that of an empty order.
    EXPECT_EQ(drawer.Order().Amount, 0) << "no order is kept to confirm";
    // The record was emptied just before, so this shows that closing neither places the order nor
    // raises a message.
    EXPECT_TRUE(Calls().empty());
    Form->show();
    Advance(4);
  }
}

// The screen outlives a log-out; the order the account was placing does not:
// the entry is empty, the drawer closed and its order gone, so that nothing
// the next account confirms pays the previous account's order.
TEST_F(DEXTradesEntry, ALogOutEmptiesTheEntryAndDropsTheOrderBeingConfirmed) {
  ASSERT_NE(OpenDrawerForABuy(), nullptr);
  ASSERT_TRUE(Form->FConfirmOrderBaseFrame->Shown());
  Calls();
  // As with the lock, the drawer has to be hidden and its order empty right after the call, with
  // no time advanced.
  Form->ForgetAccount();
  EXPECT_FALSE(Form->FConfirmOrderBaseFrame->isVisible());
  EXPECT_EQ(Form->FConfirmOrderBaseFrame->Order().Amount, 0);
  for (const QLineEdit* edit : {Form->PriceEdit, Form->AmountEdit, Form->TotalEdit})
    EXPECT_TRUE(edit->text().isEmpty()) << edit->text().toStdString();
  EXPECT_TRUE(Calls().empty()) << "nothing placed";
}

// A sale of 3 is paid in the base symbol, hence 3 ZBTC and not the total of 6 NUBX. The same order
// is sent twice, first refused and then accepted.
TEST_F(DEXTradesEntry, APlacedOrderClearsTheEntryAndARefusedOneKeepsIt) {
  Configure(0.1L, 0.1L);
  Fund(1000, 100);
  TDexOrder order;
  order.Side = false;
  order.Pair = "ZBTC/NUBX";
  order.Amount = 3;
  order.Price = 2;
  Type(Form->PriceEdit, "2");
  Type(Form->AmountEdit, "3");
  // A non-empty Refusal makes the DEX turn the order down; its text is what the message shows.
  Trading->Refusal = "the DEX is not connected";
  Form->NewestOrder(order, "ZBTC", 3);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"DEXPlaceOrder sell ZBTC/NUBX 3 at 2, 3 ZBTC",
                                               "UI.ShowDEXAlertMessage the DEX is not connected"}));
  // After a refusal the entry stays for another try, and no waiting row appears for an order the
  // DEX did not take.
  EXPECT_EQ(Text(Form->TotalEdit), "6");
  EXPECT_TRUE(Form->ActiveOrderRows().empty());
  Trading->Refusal.clear();
  Form->NewestOrder(order, "ZBTC", 3);
  EXPECT_EQ(Calls(), std::vector<std::string>{"DEXPlaceOrder sell ZBTC/NUBX 3 at 2, 3 ZBTC"});
  EXPECT_EQ(Text(Form->PriceEdit), "");
  EXPECT_EQ(Text(Form->TotalEdit), "");
  EXPECT_EQ(Form->ActiveOrderRows().size(), 1u);
}

// The searches as written: k = u, 2u, ... until a stop, however many steps
// that takes (the cases below end in a few).
std::optional<long double> SearchAsWritten(long double u, const std::function<bool(long double)>& stop) {
  // Each k is multiplied out anew, so rounding errors do not add up over many steps. The bound
  // only keeps a search without a stop from running on; it then gives nullopt, which the callers
  // below do not expect.
  for (long n = 1; n < 100'000'000; ++n)
    if (stop(u * n)) return u * n;
  return std::nullopt;
}

std::string Figure(long double value) { return FormatAmount(value, 10); }
bool Fits(const std::string& text, long double step) { return CheckPrecision(text, step); }

// Each case works out the expected texts with the plain search, then taps the button and compares.
// The search stops at the first step whose total fits the precision or that breaks a limit, and in
// the latter case the text stays as it was.
TEST_F(DEXTradesEntry, TheStepButtonsFindWhatTheirSearchAsWrittenFinds) {
  enum TButton { PriceDown, PriceUp, AmountDown, AmountUp };
  const struct {
    TButton Button;
    bool Buy;
    long double MinBase, MinCounter;
    const char *Price, *Amount;
  } cases[] = {
      {PriceDown, true, 0.1L, 0.1L, "2.5", "3"},     {PriceDown, true, 0.25L, 0.1L, "1.5", "0.5"},
      {PriceDown, true, 0.01L, 0.1L, "3.3", "0.25"}, {PriceUp, true, 0.01L, 0.1L, "2", "1.25"},
      {PriceUp, true, 0.1L, 0.01L, "9.99", "2"},     {PriceUp, true, 0.1L, 0.1L, "99", "10"},
      {AmountDown, true, 0.01L, 0.1L, "1.5", "1.2"}, {AmountDown, false, 0.001L, 0.01L, "0.5", "0.1"},
      {AmountUp, true, 0.01L, 0.1L, "1.5", "1.2"},   {AmountUp, false, 0.01L, 0.01L, "2.5", "4.98"},
      {AmountUp, true, 0.1L, 0.1L, "10", "99.9"},    {AmountDown, true, 0.1L, 0.1L, "1", "0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Button << " " << c.Price << " x " << c.Amount);
    Form->SetPair(Pair("QVX", "NUBX"), c.Buy);
    Form->SetPair(Pair(), c.Buy);
    Configure(c.MinBase, c.MinCounter);
    Fund(1000, 5);
    // From price 2 and amount 1.25 in steps of 0.1, a step up passes 2.1, 2.2 and 2.3, whose
    // totals 2.625, 2.75 and 2.875 have too many digits, and stops at 2.4 with a total of 3.
    Type(Form->PriceEdit, Localized(c.Price));
    Type(Form->AmountEdit, Localized(c.Amount));
    // The figures are read back from the fields and not taken from the table, as the entry may
    // have refused digits: 3.3 x 0.25 is 0.825, too fine for a step of 0.1.
    const long double p = ParseFloatDef(Text(Form->PriceEdit), 0),
                      a = ParseFloatDef(Text(Form->AmountEdit), 0);
    // The balances given to Fund above, counter and base; the two places have to be changed
    // together.
    const long double B = 1000, S = 5;
    const std::string price = Text(Form->PriceEdit), amount = Text(Form->AmountEdit);
    // The factor that the button leaves alone is cut to its own step before it is multiplied with
    // the candidates.
    const std::string priceFit = FitToPrecision(price, true, c.MinCounter);
    const std::string amountFit = FitToPrecision(amount, true, c.MinBase);
    // The search moves by the pair's step, but by no less than 0.0001.
    const long double pu = std::max(c.MinCounter, 0.0001L), au = std::max(c.MinBase, 0.0001L);
    std::string wantPrice = price, wantAmount = amount;
    std::string candidate;
    switch (c.Button) {
      case PriceDown: {
        const auto k = SearchAsWritten(pu, [&](long double k) {
          candidate = FitToPrecision(Figure(p - k), true, k);
          return Fits(MultiplyTexts(candidate, amountFit, c.MinCounter), c.MinCounter) ||
                 p - k < c.MinCounter;
        });
        // If the search ended because the price fell below the minimum, the candidate is void and
        // the price stays. The same question is asked after every search, since k alone does not
        // tell why it stopped.
        if (p - *k >= c.MinCounter) wantPrice = candidate;
        ClickThroughWindow(Form->PriceEditDecButton);
        break;
      }
      case PriceUp: {
        const auto k = SearchAsWritten(pu, [&](long double k) {
          candidate = FitToPrecision(Figure(p + k), true, k);
          // Only a buyer is stopped by the cost, here without a fee. A seller's price has no upper
          // limit in this search.
          return Fits(MultiplyTexts(candidate, amountFit, c.MinCounter), c.MinCounter) ||
                 (c.Buy && (p + k) * a > B);
        });
        if (!(c.Buy && (p + *k) * a > B)) wantPrice = candidate;
        ClickThroughWindow(Form->PriceEditIncButton);
        break;
      }
      case AmountDown: {
        // At a price of 1.5 with totals in steps of 0.1, the amount of 1.2 goes through twenty
        // steps of 0.01 before 1 gives a total of 1.5 that fits.
        const auto k = SearchAsWritten(au, [&](long double k) {
          candidate = FitToPrecision(Figure(a - k), true, k);
          return Fits(MultiplyTexts(priceFit, candidate, c.MinCounter), c.MinCounter) || a - k < c.MinBase;
        });
        if (a - *k >= c.MinBase) wantAmount = candidate;
        ClickThroughWindow(Form->AmountEditDecButton);
        break;
      }
      case AmountUp: {
        // A buyer is limited by the cost in the counter symbol, a seller by the amount held.
        // Reaching the balance exactly is allowed: 100 at 10 uses up the whole 1000.
        const auto affordable = [&](long double k) { return c.Buy ? (a + k) * p <= B : a + k <= S; };
        const auto k = SearchAsWritten(au, [&](long double k) {
          candidate = FitToPrecision(Figure(a + k), true, k);
          return Fits(MultiplyTexts(priceFit, candidate, c.MinCounter), c.MinCounter) || !affordable(k);
        });
        // For a seller the result is cut to the pair's own amount step, for a buyer to the
        // precision of k, as the candidate already is.
        if (affordable(*k)) wantAmount = c.Buy ? candidate : FitToPrecision(Figure(a + *k), true, c.MinBase);
        ClickThroughWindow(Form->AmountEditIncButton);
        break;
      }
    }
    EXPECT_EQ(Text(Form->PriceEdit), wantPrice);
    EXPECT_EQ(Text(Form->AmountEdit), wantAmount);
    // Whether the search found something or not, the total has to be the product of the two texts
    // that ended up in the fields.
    EXPECT_EQ(Text(Form->TotalEdit), MultiplyTexts(wantPrice, wantAmount, c.MinCounter));
  }
}

// A search whose total never fits (the amount alone has more digits than
// the price precision allows): written, it would run for the whole time
// budget; here it ends after its steps and changes nothing.
TEST_F(DEXTradesEntry, ASearchThatReachesItsBoundChangesNothing) {
  Form->SetPair(Pair(), false);
  // These fine steps let the long price and its total of nine fraction digits be typed at all.
  Configure(0.00001L, 0.000000001L);
  Fund(0, 1e9L);
  Type(Form->PriceEdit, "123456.7891");
  Type(Form->AmountEdit, "0.00001");
  // The new terms leave the typed texts alone but allow the total only four fraction digits, so
  // the searches start from a total that does not fit.
  Configure(0.00001L, 0.0001L);
  const std::string total = Text(Form->TotalEdit);
  EXPECT_EQ(total, Localized("1.234567891"));
  // One entry serves all four buttons: each must leave the three texts as they were, and so the
  // next one starts from the same figures.
  for (TClickRectangle* button : {Form->PriceEditDecButton, Form->PriceEditIncButton,
                                  Form->AmountEditDecButton, Form->AmountEditIncButton}) {
    ClickThroughWindow(button);
    EXPECT_EQ(Text(Form->PriceEdit), Localized("123456.7891"));
    EXPECT_EQ(Text(Form->AmountEdit), Localized("0.00001"));
    EXPECT_EQ(Text(Form->TotalEdit), total);
  }
}

}  // namespace
