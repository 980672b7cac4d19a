// Under the Russian language the trading screen, its drawer and its order
// messages show the Russian entries of the text table.
#include "DEXTradingTestSupport.h"
#include "Frame.DEX.BuySell.h"
#include "Lib.UIText.h"
#include "UI.FigureLabel.h"

namespace {

class DEXTradingRussian : public DEXTradingTest {
 protected:
  void SetUp() override {
    SetUILanguage(kUILanguageRussian);
    // The base set-up creates and shows the trading form, so Russian has to be selected before it.
    DEXTradingTest::SetUp();
  }
  void TearDown() override {
    DEXTradingTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
  static std::string Ru(int number) { return GetUIText(number, kUILanguageRussian); }
  // A message of a head text and a limit text filled with `value`, then the symbol.
  static std::string Limit(int head, int text, const char* value, const char* symbol) {
    // For the price case this gives entry 969, two carriage returns, entry 970 with 0.01 in the
    // locale's notation, and " NUBX".
    return Ru(head) + "\r\r" + FormatUIText(text, {Localized(value)}, kUILanguageRussian) + " " + symbol;
  }
};

// Compares the trading form, the order question and the chart's buy and sell buttons with the
// table. Expected texts are put together from an entry and the pair's symbols, so the buy button
// must read entry 320 followed by " ZBTC".
TEST_F(DEXTradingRussian, EveryTableTextShowsItsRussianEntry) {
  TConfirmOrderBaseFrame drawer(Form);
  TDexOrder order;
  // True means buy, which is why the question's side figure is expected to be entry 322.
  order.Side = true;
  order.Pair = "ZBTC/NUBX";
  // Must run before ConfirmOrderDialog is dereferenced below. The payment is worked out with a
  // default second argument.
  drawer.ConfirmOrder(Form, order, DexOrderPayment(order, {}));
  const TConfirmOrderFrame& dialog = *drawer.ConfirmOrderDialog;
  TDEXBuySellFrame buySell;
  const struct {
    const char* Where;
    const QLabel* Label;
    std::string Text;
  } cases[] = {
      {"buy tab", Form->BuyUpLabel, Ru(322)},
      {"sell tab", Form->SellUpLabel, Ru(323)},
      {"buy button", Form->BuyLabel, Ru(320) + " ZBTC"},
      {"price", Form->PriceLabel, Ru(324) + " (NUBX)"},
      {"amount", Form->AmountLabel, Ru(903) + " (ZBTC)"},
      {"total", Form->TotalLabel, Ru(984) + " (NUBX)"},
      {"balance", Form->AvailableLabel, Ru(354) + ":"},
      {"fee", Form->ComissionLabel, Ru(357) + ":"},
      {"book price", Form->ExchangePriceLabel, Ru(324)},
      {"book amount", Form->ExchangeAmountLabel, Ru(903)},
      {"opened orders", Form->OpenedOrdersLabel, Ru(889)},
      {"history", Form->HistoryLabel, Ru(883)},
      {"no orders", Form->NoOrdersLabel, Ru(916)},
      {"no history", Form->NoHistoryLabel, Ru(917)},
      {"drawer title", drawer.ConfirmOrderDialog->OrderConfirmationLabel, Ru(926)},
      {"drawer confirm", drawer.ConfirmOrderDialog->ConfirmTextLabel, Ru(927)},
      {"drawer cancel", drawer.ConfirmOrderDialog->CancelLabel, Ru(282)},
      {"drawer pair", dialog.FigureCaptions[TConfirmOrderFrame::Pair], Ru(884)},
      {"drawer side", dialog.FigureCaptions[TConfirmOrderFrame::Side], Ru(1040)},
      {"drawer buy", dialog.Figures[TConfirmOrderFrame::Side], Ru(322)},
      {"drawer price", dialog.FigureCaptions[TConfirmOrderFrame::Price], Ru(324)},
      {"drawer amount", dialog.FigureCaptions[TConfirmOrderFrame::Amount], Ru(903)},
      {"drawer total", dialog.FigureCaptions[TConfirmOrderFrame::Total], Ru(984)},
      {"drawer fee", dialog.FigureCaptions[TConfirmOrderFrame::Fee], Ru(357)},
      {"drawer payment", dialog.FigureCaptions[TConfirmOrderFrame::Payment], Ru(996)},
      {"chart buy", buySell.BuyLabel, Ru(320)},
      {"chart sell", buySell.SellLabel, Ru(321)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    EXPECT_EQ(c.Label->text().toStdString(), c.Text);
  }
}

// The Russian captions and figures, the longest, keep their room: the mode
// captions stay clear of their tabs' rounded ends, and the order question's
// figures keep one line, in one size, beside the longest caption.
TEST_F(DEXTradingRussian, TheModeTabsAndTheOrderQuestionKeepTheirTextsInOneLine) {
  // What a mode caption keeps clear of each end of its tab: most of the
  // tab's corner radius.
  constexpr int kModeCaptionRoom = kButtonRadius - 1;
  Form->resize(TBaseForm::kWidth, TBaseForm::kHeight);
  // Lets the pending resize and layout events run, so that the widths measured below are the final
  // ones.
  QCoreApplication::processEvents();
  for (const TClickRectangle* tab : {Form->BuyUpLayout, Form->SellUpLayout}) {
    const auto* caption = tab->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    SCOPED_TRACE(caption->text().toStdString());
    EXPECT_GE(caption->font().pixelSize(), kTypeFloor);
    // The text's width plus the room at both ends must fit in the tab; the check before it keeps a
    // caption from fitting by shrinking below the smallest type size.
    EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()) + 2 * kModeCaptionRoom, tab->width());
  }
  // Chosen for long figures: a nine-character counter symbol, four decimals in both numbers, and a
  // product of about 121.9 million.
  const TDexOrder order{.Side = true, .Pair = "ZBTC/TRON_USDT", .Amount = 1234.5678L, .Price = 98765.4321L};
  Form->FConfirmOrderBaseFrame = new TConfirmOrderBaseFrame(Form);
  Form->FConfirmOrderBaseFrame->ConfirmOrder(Form, order, DexOrderPayment(order, {}));
  QCoreApplication::processEvents();
  // In one size, the column of figures reads as one.
  const int size =
      static_cast<const TFigureLabel*>(Form->FConfirmOrderBaseFrame->ConfirmOrderDialog->Figures[0])
          ->ShownPixelSize();
  for (const QLabel* figure : Form->FConfirmOrderBaseFrame->ConfirmOrderDialog->Figures) {
    SCOPED_TRACE(figure->text().toStdString());
    // Text wrapped onto a second line would need at least twice the font's line height, so staying
    // below that proves a single line.
    EXPECT_LT(figure->height(), 2 * QFontMetrics(figure->font()).height());
    // The cast is unchecked and relies on every entry of Figures being a TFigureLabel. All sizes
    // are compared with that of the first figure.
    EXPECT_EQ(static_cast<const TFigureLabel*>(figure)->ShownPixelSize(), size);
  }
}

// Starts every row from the same valid order, 3 ZBTC at 2 NUBX, breaks one condition with Act,
// clicks buy and expects exactly one alert. The limit on active orders is checked last, since it
// needs no click.
TEST_F(DEXTradingRussian, TheOrderMessagesAreRussian) {
  const struct {
    const char* Case;
    std::function<void()> Act;
    std::string Alert;
  } cases[] = {
      {"balance", [&] { Fund(5, 0); }, Ru(417)},
      {"delisted", [&] { Form->SetPairs({}, {}); }, Ru(986)},
      {"price",
       [&] {
         // Typed while the smallest price is still 0.001; raising it to 0.01 afterwards leaves
         // 0.005 in the edit below the limit.
         Type(Form->PriceEdit, "0.005");
         Configure(0.01L, 0.01L);
       },
       Limit(969, 970, "0.01", "NUBX")},
      {"amount",
       [&] {
         Type(Form->AmountEdit, "0.005");
         Configure(0.01L, 0.01L);
       },
       Limit(972, 973, "0.01", "ZBTC")},
      {"total", [&] { Configure(0.001L, 0.001L, 0, 0, 100); }, Limit(975, 976, "100", "NUBX")},
      {"precision",
       [&] {
         // 1.234 is above the smallest price of 0.01 but is not a whole multiple of it, so the
         // precision text (978) is expected instead of the minimum one (970).
         Type(Form->PriceEdit, "1.234");
         Configure(0.001L, 0.01L);
       },
       Limit(969, 978, "0.01", "NUBX")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // Going through another pair makes the next SetPair a real change, although the previous row
    // left the form on ZBTC/NUBX.
    Form->SetPair(Pair("QVX", "NUBX"), true);
    Form->SetPair(Pair(), true);
    Configure(0.001L, 0.001L);
    Fund(1000, 0);
    // Lists the pair again, which also undoes the empty list left by the "delisted" row.
    List();
    Type(Form->PriceEdit, "2");
    Type(Form->AmountEdit, "3");
    c.Act();
    // Drops whatever the preparation recorded, so the comparison below sees the click alone and
    // would also show an order placed in spite of the alert.
    Calls();
    ClickThroughWindow(Form->BuyRectangle);
    EXPECT_EQ(Calls(), std::vector<std::string>{"UI.ShowDEXAlertMessage " + c.Alert});
  }
  // Brings back the valid order after the last row, which left a price of 1.234 and a coarser
  // precision.
  Type(Form->PriceEdit, "2");
  Type(Form->AmountEdit, "3");
  Configure(0.001L, 0.001L);
  Fund(1000, 0);
  ClickThroughWindow(Form->BuyRectangle);
  Calls();
  // List set a maximum of 10, so the limit counts as reached at 10 active orders, not at 11, and
  // the alert comes from this call itself.
  Form->SetCountActiveOrders(10);
  EXPECT_EQ(Calls(),
            std::vector<std::string>{"UI.ShowDEXAlertMessage " + Ru(967) + "\r\r" +
                                     FormatUIText(TUIText::ActiveOrdersLimit, {"10"}, kUILanguageRussian)});
}

}  // namespace
