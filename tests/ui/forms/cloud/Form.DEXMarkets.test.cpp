/*
 * Checks the order placement screen by clicking and typing in it, then reading its labels, its
 * fields and the requests it causes. OpenPlacement hands the form a pair and a direction, 1 for
 * the buy tab and 2 for the sell tab. The tests then play the exchange by calling SetCloudBalance
 * or SetCloudOffers. Sent returns the calls journaled since it was last read and starts afresh, so
 * a test reads it once before the tap it wants to judge alone. The fields of the two tabs are
 * separate widgets, yet both belong to one pair and change with it.
 */
#include "Form.DEXMarkets.h"

#include <QAccessible>
#include <QDateTime>
#include <functional>
#include <memory>

#include "DEXTradeTestSupport.h"
#include "Lib.UIText.h"
#include "SendingButtonTestSupport.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"

namespace {

class DEXMarketsTest : public DEXTradeTest {
 protected:
  // Replaces the text of a field as a user would. The key clicks send one key event per character,
  // so fields that follow this one are recalculated at each stroke, which setText would not
  // imitate. With an empty text nothing is typed and the field is just left empty.
  void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
    QCoreApplication::processEvents();
  }
  // The packed ARGB value, which can be compared directly with the colour tokens.
  static uint32_t Color(const QLabel* label) { return label->palette().color(QPalette::WindowText).rgba(); }
};

// Direction 2 must open tab 1. The captions of the buy page are checked as well, although it is
// hidden, because one pair fills both pages.
TEST_F(DEXMarketsTest, TheSellButtonOfTheChartOpensTheSellTabWithThePairsCaptionsAndBalances) {
  TDEXMarketsForm* form = OpenPlacement(Pair("JXT", "BTC"), 2);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->TabControl->currentIndex(), 1);
  EXPECT_EQ(Color(form->SellTabLabel->Caption), kSellTabActive);
  EXPECT_EQ(Color(form->BuyTabLabel->Caption), kSecondary);
  const struct {
    const QLabel* Label;
    const char* Text;
  } captions[] = {
      {form->NavigationBar->Caption, "JXT/BTC"},
      {form->lblSell, "Buy JXT"},
      {form->Label14, "Sell JXT"},
      {form->BuyAmountLabel, "Amount JXT"},
      {form->SellAmountLabel, "Amount JXT"},
      {form->BuyTotalLabel, "Amount BTC"},
      {form->SellTotalLabel, "Amount BTC"},
      {form->lblBalanceB, "BTC balance"},
      {form->Label27, "JXT balance"},
      {form->RIseText, "0.5"},
      {form->VolNumberLabel, "1200"},
      {form->lblBalanceNumberE, "12.5"},
      {form->Label29, "12.5"},
      // A dash until the exchange answers.
      {form->lblBalanceNumberB, "\u2014"},
  };
  // toStdString gives UTF-8, so the dash is compared as its encoded bytes. The text is streamed as
  // well, to name the row that fails.
  for (const auto& c : captions) EXPECT_EQ(c.Label->text().toStdString(), c.Text) << c.Text;
  // The platform token's balance is read at once; the cloud coin's is asked for.
  EXPECT_EQ(Sent({"CloudRequestBalance", "GetBalance"}),
            (std::vector<std::string>{"GetBalance JXT 0", "CloudRequestBalance BTC"}));
  // The qualified name runs TUICore's own version, past any override in the class of UI. The LTC
  // answer that follows belongs to neither coin of the pair, so its 7 must not replace the 0.5 on
  // either tab.
  UI->TUICore::SetCloudBalance("BTC", "addr", 0.5);
  UI->TUICore::SetCloudBalance("LTC", "addr", 7);
  EXPECT_EQ(form->lblBalanceNumberB->text().toStdString(), "0.5");
  EXPECT_EQ(form->Label28->text().toStdString(), "0.5");
  // The number kept behind the two labels, which must follow the answer as they do.
  EXPECT_EQ(form->Symbol2Balance, 0.5L);
  ClickThroughWindow(form->BuyTabLabel);
  EXPECT_EQ(form->TabControl->currentIndex(), 0);
  EXPECT_EQ(Color(form->BuyTabLabel->Caption), kBuyTabActive);
}

// The tab captions are tabs, the one whose page shows checked, whether a tap,
// Return or the chart chose it, and a tap on the chosen one keeps it.
TEST_F(DEXMarketsTest, TheTabCaptionsReadAsTabsTheShownOneChecked) {
  TDEXMarketsForm* form = OpenPlacement(Pair("JXT", "BTC"), 2);
  ASSERT_NE(form, nullptr);
  // The cases share one form and run in this order. The second tap on buy tests a tap on the
  // chosen tab only because the first one has chosen it, and Return on sell needs buy to be shown.
  const struct {
    const char* What;
    std::function<void()> Choose;
    bool Buy;
  } cases[] = {
      {"the chart's sell", [] {}, false},
      {"a tap on buy", [&] { ClickThroughWindow(form->BuyTabLabel); }, true},
      {"a tap on buy again", [&] { ClickThroughWindow(form->BuyTabLabel); }, true},
      {"Return on sell", [&] { QTest::keyClick(form->SellTabLabel, Qt::Key_Return); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    c.Choose();
    EXPECT_EQ(form->TabControl->currentIndex(), c.Buy ? 0 : 1);
    for (TClickLabel* tab : {form->BuyTabLabel, form->SellTabLabel}) {
      QAccessibleInterface* access = QAccessible::queryAccessibleInterface(tab);
      ASSERT_NE(access, nullptr);
      EXPECT_EQ(access->role(), QAccessible::PageTab);
      // Both sides are truth values. With sell chosen, Buy is false: the buy tab gives true ==
      // false, so unchecked, and the sell tab gives false == false, so checked.
      EXPECT_EQ(access->state().checked, (tab == form->BuyTabLabel) == c.Buy);
    }
  }
}

// Before the chart hands a pair over, the placement shows dashes and places
// nothing.
TEST_F(DEXMarketsTest, BeforeAPairItShowsDashesAndPlacesNoOrder) {
  // Built by hand and not through OpenPlacement, which would already hand over a pair. It gets the
  // design size before it is shown, so that the clicks below meet a laid out form.
  auto form = std::make_unique<TDEXMarketsForm>();
  form->resize(TBaseForm::kWidth, TBaseForm::kHeight);
  form->show();
  QCoreApplication::processEvents();
  for (const QLabel* figure : {form->RIseText, form->HighNumberLabel, form->lblBalanceNumberE, form->Label28})
    EXPECT_EQ(figure->text(), kNoValue);
  // One button for each tab: rctnglBackSell places the buy order and Rectangle16 the sell order.
  for (TClickRectangle* place : {form->rctnglBackSell, form->Rectangle16}) EXPECT_FALSE(place->isEnabled());
  // The bar's pair is as missing as the figures, and says so the same way.
  EXPECT_TRUE(form->NavigationBar->Caption->isVisible());
  EXPECT_EQ(form->NavigationBar->Caption->text(), kNoValue);
  ClickThroughWindow(form->rctnglBackSell);
  EXPECT_TRUE(Sent({"CloudCreateOffer"}).empty());
  // Handing over the pair is all it takes to enable the button. No balance has been answered at
  // this point.
  form->SetCloudPairSummary(Pair("JXT", "BTC"));
  EXPECT_TRUE(form->rctnglBackSell->isEnabled());
  // The bar names the pair the offer is for.
  EXPECT_TRUE(form->NavigationBar->Caption->isVisible());
  EXPECT_EQ(form->NavigationBar->Caption->text().toStdString(), "JXT/BTC");
}

// ASK, BID and MAX stand in one column on both tabs: the fields beside them
// end at one place, whichever label they have.
TEST_F(DEXMarketsTest, TheFieldsBesideTheirTappableLabelsEndTogether) {
  TDEXMarketsForm* form = OpenPlacement(Pair("JXT", "BTC"), 1);
  ASSERT_NE(form, nullptr);
  // The right edge in the form's coordinates. Widgets with different parents can only be compared
  // after this mapping.
  const auto end = [form](const QWidget* widget) {
    return widget->mapTo(form, QPoint(widget->width(), 0)).x();
  };
  // Both reference edges come from the buy tab, which direction 1 has opened. The sell tab's rows
  // are held against them too, and that is what ties the two tabs together.
  const int fieldEnd = end(form->edtPrice);
  const int labelEnd = end(form->AskLabel);
  for (int tab : {0, 1}) {
    ClickThroughWindow(tab == 0 ? form->BuyTabLabel : form->SellTabLabel);
    const struct {
      const char* Case;
      const QLineEdit* Field;
      const QWidget* Label;
    } lines[] = {{"buy price", form->edtPrice, form->AskLabel},
                 {"buy total", form->edtTotal, form->BuyMaxLabel},
                 {"sell price", form->Edit4, form->BidLabel},
                 {"sell amount", form->Edit5, form->SellMaxLabel}};
    for (const auto& line : lines) {
      // Rows of the page that is not shown are skipped, since a hidden page need not have its
      // final layout. Tab 0 therefore checks the two buy rows and tab 1 the two sell rows.
      if (!line.Field->isVisible()) continue;
      SCOPED_TRACE(line.Case);
      EXPECT_EQ(end(line.Field), fieldEnd);
      EXPECT_EQ(end(line.Label), labelEnd);
    }
  }
}

TEST_F(DEXMarketsTest, PriceAmountAndTotalFollowEachOther) {
  TDEXMarketsForm* form = OpenPlacement(Pair("JXT", "BTC"), 1);
  ASSERT_NE(form, nullptr);
  // 10 at 0.5 gives a total of 5, and a total of 2 at 0.5 gives the amount 4. Without a price
  // there is nothing to divide by, so the typed 3 stays. 1 at a price of 3 gives 0.33333333, eight
  // decimals, and the typed total stays 1 instead of being worked out again from the shortened
  // amount.
  const struct {
    const char* Case;
    int32_t Direction;
    // Null and empty differ here: {} skips the field, while "" goes through Type, which leaves the
    // field empty.
    QString Price, Amount, Total;  // typed in that order; a null text is left alone
    const char* ExpectedAmount;
    const char* ExpectedTotal;
  } cases[] = {
      {"price and amount give the total in BTC", 1, "0.5", "10", {}, "10", "5"},
      {"a total gives the amount at the price", 1, "0.5", {}, "2", "4", "2"},
      {"without a price a total leaves the amount", 1, "", "3", "2", "3", "2"},
      {"a comma is a decimal separator", 2, "0,25", "3", {}, "3", "0.75"},
      {"amounts carry the token's decimals", 2, "3", {}, "1", "0.33333333", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // Tabs count from 0 and directions from 1, so buy is 1 - 1 = 0 and sell 2 - 1 = 1.
    form->SetTabIndex(c.Direction - 1);
    QLineEdit* price = c.Direction == 1 ? form->edtPrice : form->Edit4;
    QLineEdit* amount = c.Direction == 1 ? form->edtAmount : form->Edit5;
    QLineEdit* total = c.Direction == 1 ? form->edtTotal : form->Edit6;
    // All three are emptied before any typing. Type clears only its own field, so a figure left
    // from the case before could otherwise pass for a calculated one.
    for (QLineEdit* edit : {price, amount, total}) edit->clear();
    Type(price, c.Price);
    if (!c.Amount.isNull()) Type(amount, c.Amount);
    if (!c.Total.isNull()) Type(total, c.Total);
    EXPECT_EQ(amount->text().toStdString(), c.ExpectedAmount);
    EXPECT_EQ(total->text().toStdString(), c.ExpectedTotal);
  }
}

TEST_F(DEXMarketsTest, AskBidAndMaxFillTheirFieldsAsTyping) {
  TDEXMarketsForm* form = OpenPlacement(Pair("JXT", "BTC"), 1);
  ASSERT_NE(form, nullptr);
  UI->TUICore::SetCloudBalance("BTC", "addr", 2);
  // No sell offer in the book: the ask is 0.
  TOffer buy;
  // A buy offer in the book is a bid, so 0.45 is what BID must find, while ASK finds no sell
  // offer.
  buy.Direction = 1;
  buy.Ratio = 0.45;
  UI->TUICore::SetCloudOffers({buy});
  ClickThroughWindow(form->AskLabel);
  EXPECT_EQ(form->edtPrice->text().toStdString(), "0");
  // Replaces the 0 that ASK wrote, because MAX needs a price to turn the total into an amount.
  Type(form->edtPrice, "0.5");
  // On the buy tab MAX writes the quote coin's balance as the total, 2, and the amount follows as
  // 2 / 0.5 = 4.
  ClickThroughWindow(form->BuyMaxLabel);
  EXPECT_EQ(form->edtTotal->text().toStdString(), "2");
  EXPECT_EQ(form->edtAmount->text().toStdString(), "4");
  form->SetTabIndex(1);
  ClickThroughWindow(form->BidLabel);
  EXPECT_EQ(form->Edit4->text().toStdString(), "0.45");
  // On the sell tab MAX writes the token's balance as the amount, and the total follows: 12.5 *
  // 0.45 = 5.625.
  ClickThroughWindow(form->SellMaxLabel);
  EXPECT_EQ(form->Edit5->text().toStdString(), "12.5");
  EXPECT_EQ(form->Edit6->text().toStdString(), "5.625");
}

TEST_F(DEXMarketsTest, PlacingSendsOneOfferOrFocusesTheMissingField) {
  const std::string kSending = "UI.ShowToastMessage " + GetUIText(TUIText::RequestSending);
  // The request carries a typed 0,25 as 0.25. A zero amount and a lone separator count as missing:
  // nothing is sent, and the field at fault gets the focus.
  const struct {
    const char* Case;
    int32_t Direction;
    QString Price, Amount;
    // The calls expected from the tap, in order: the request, then the toast, then the step back.
    std::vector<std::string> Sent;
    const char* Focus;  // "price", "amount" or "" (the form went back)
  } cases[] = {
      {"buy 10 at 0.5", 1, "0.5", "10", {"CloudCreateOffer 1 JXT BTC 10 0.5", kSending, "UI.Backward"}, ""},
      {"sell 3 at 0,25", 2, "0,25", "3", {"CloudCreateOffer 2 JXT BTC 3 0.25", kSending, "UI.Backward"}, ""},
      {"no amount", 1, "0.5", "", {}, "amount"},
      {"a zero amount", 2, "0.5", "0", {}, "amount"},
      {"no price", 1, "", "10", {}, "price"},
      {"a lone separator as price", 2, ".", "10", {}, "price"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // The pair is the same in each case, so the fields still hold the texts of the case before.
    // Typing an empty text is what clears them for the cases with a missing field.
    TDEXMarketsForm* form = OpenPlacement(Pair("JXT", "BTC"), c.Direction);
    ASSERT_NE(form, nullptr);
    UI->TUICore::SetCloudBalance("BTC", "addr", 1);
    QLineEdit* price = c.Direction == 1 ? form->edtPrice : form->Edit4;
    QLineEdit* amount = c.Direction == 1 ? form->edtAmount : form->Edit5;
    Type(price, c.Price);
    Type(amount, c.Amount);
    // Drops the calls made while the screen was opened, so that the next reading holds those of
    // the tap alone. OfferEnds is emptied for the same reason.
    Sent({});
    Trade->OfferEnds.clear();
    // Held in milliseconds since the epoch, whereas OfferEnds counts days. The comparison below is
    // made in milliseconds.
    const TDateTime before = QDateTime::currentDateTime().toMSecsSinceEpoch();
    ClickThroughWindow(c.Direction == 1 ? static_cast<QWidget*>(form->rctnglBackSell) : form->Rectangle16);
    EXPECT_EQ(Sent({"CloudCreateOffer"}), c.Sent);
    const std::string focus = c.Focus;
    // After a successful placement no field of the form may keep the focus, hence the null
    // pointer.
    EXPECT_EQ(form->focusWidget(), focus == "price" ? price : focus == "amount" ? amount : nullptr);
    // An order that was not sent leaves the balances standing. Only a placed one empties them.
    if (c.Sent.empty()) {
      EXPECT_EQ(form->lblBalanceNumberE->text().toStdString(), "12.5");
      continue;
    }
    // Twenty days from now, local time; every balance figure emptied.
    ASSERT_EQ(Trade->OfferEnds.size(), 1u);
    // Turns a day number, counted from this base date, back into a moment. The fraction of a day
    // becomes milliseconds, and the added 0.5 makes the cast round instead of cutting off.
    const QDateTime end = QDate(1899, 12, 30)
                              .startOfDay()
                              .addMSecs(static_cast<qint64>(Trade->OfferEnds[0] * 86400000.0 + 0.5));
    // A minute of slack covers the time that passes between reading the clock and the tap.
    EXPECT_NEAR(static_cast<double>(end.toMSecsSinceEpoch()) - before, 20 * 86400000.0, 60000.0);
    for (const QLabel* figure :
         {form->Label29, form->Label28, form->lblBalanceNumberE, form->lblBalanceNumberB})
      EXPECT_EQ(figure->text(), kNoValue);
  }
}

// The screen goes back as the offer goes: toasts say that it went and when
// the exchange took it.
TEST_F(DEXMarketsTest, PlacingSaysItWentAndWhenItIsDone) {
  ExpectAnnouncedUntilTheRequestEnds(
      *Trade, UI->Calls,
      [this] {
        TDEXMarketsForm* form = OpenPlacement(Pair("JXT", "BTC"), 1);
        ASSERT_NE(form, nullptr);
        Type(form->edtPrice, "0.5");
        Type(form->edtAmount, "10");
        // Opening the screen makes UI calls too. They are dropped here so that only those of the
        // tap are judged.
        UI->Calls.clear();
        ClickThroughWindow(form->rctnglBackSell);
      },
      "CloudCreateOffer");
}

TEST_F(DEXMarketsTest, TheSamePairKeepsTheFieldsAndAnotherEmptiesAllSix) {
  TDEXMarketsForm* form = OpenPlacement(Pair("JXT", "BTC"), 1);
  ASSERT_NE(form, nullptr);
  // The totals are not typed: each follows as 2 * 2 = 4, which is the 4 expected of Edit6 below.
  for (QLineEdit* edit : {form->edtPrice, form->edtAmount, form->Edit4, form->Edit5}) Type(edit, "2");
  OpenPlacement(Pair("JXT", "BTC"), 2);
  EXPECT_EQ(form->edtPrice->text().toStdString(), "2");
  EXPECT_EQ(form->Edit6->text().toStdString(), "4");
  // Only the quote coin changes, and that is enough to empty the fields of both tabs.
  OpenPlacement(Pair("JXT", "LTC"), 1);
  for (QLineEdit* edit :
       {form->edtPrice, form->edtAmount, form->edtTotal, form->Edit4, form->Edit5, form->Edit6})
    EXPECT_TRUE(edit->text().isEmpty());
}

// Another pair shows and uses none of the balances of the pair before: MAX
// does not write the previous quote coin's balance.
TEST_F(DEXMarketsTest, AnotherPairForgetsTheBalancesOfThePairBefore) {
  TDEXMarketsForm* form = OpenPlacement(Pair("JXT", "BTC"), 1);
  ASSERT_NE(form, nullptr);
  UI->TUICore::SetCloudBalance("BTC", "addr", 2);
  ASSERT_EQ(form->lblBalanceNumberB->text().toStdString(), "2");
  OpenPlacement(Pair("QVX", "LTC"), 1);
  EXPECT_EQ(form->Symbol2Balance, 0);
  for (const QLabel* figure : {form->lblBalanceNumberB, form->Label28})
    EXPECT_EQ(figure->text(), kNoValue) << figure->text().toStdString();
  ClickThroughWindow(form->BuyMaxLabel);
  // Whatever MAX does without an answered balance, it must not write the 2 that belonged to BTC.
  EXPECT_NE(form->edtTotal->text().toStdString(), "2");
}

// One arrow serves both ways: turned by 180 degrees it shows a fall. At no change it is hidden, so
// its angle and fill are not checked then.
TEST_F(DEXMarketsTest, TheChangeShowsItsArrowAndColour) {
  const struct {
    long double Percent;
    bool Arrow;
    qreal Rotation;
    uint32_t Color;
    const char* Text;
  } cases[] = {
      {3, true, 0, kPriceRise, "+3.00%"},
      {-5, true, 180, kPriceFall, "-5.00%"},
      {0, false, 0, kSecondary, "0.00%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TDEXMarketsForm* form = OpenPlacement(Pair("JXT", "BTC", c.Percent), 1);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ArrowPath->isVisibleTo(form), c.Arrow);
    EXPECT_EQ(form->PercentLabel->text().toStdString(), c.Text);
    EXPECT_EQ(Color(form->PercentLabel), c.Color);
    if (c.Arrow) {
      EXPECT_EQ(form->ArrowPath->RotationAngle, c.Rotation);
      EXPECT_EQ(form->ArrowPath->FillColor, c.Color);
    }
  }
}

// The token's balance is already shown once the screen is open, so its dash proves that the key
// emptied it.
TEST_F(DEXMarketsTest, TheBackKeyEmptiesTheBalanceFigures) {
  TDEXMarketsForm* form = OpenPlacement(Pair("JXT", "BTC"), 1);
  ASSERT_NE(form, nullptr);
  uint16_t key = kHardwareBackKey;
  form->OnKeyUp(key);
  for (const QLabel* figure :
       {form->Label29, form->Label28, form->lblBalanceNumberE, form->lblBalanceNumberB})
    EXPECT_EQ(figure->text(), kNoValue);
}

}  // namespace
