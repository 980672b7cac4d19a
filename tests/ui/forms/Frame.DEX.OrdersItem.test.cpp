/*
 * Checks the row of one of the user's orders. SetOrder fills the figures and sets up the state
 * button, whose text, colour and readiness to take a tap all follow from the status. A tap on the
 * button asks for a cancel when the status allows it, and a tap elsewhere on the row opens the
 * order's detail.
 */
#include "Frame.DEX.OrdersItem.h"

#include "DEXTestSupport.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"

namespace {

using DEXOrdersItem = DEXFormsTest;

// An order with 0.5 of 2 executed (2 - 1.5), a rate of 3 and an average price of 2.5; the figures
// expected below come from these.
TDexInfoOrder OpenOrder(int32_t status) {
  TDexInfoOrder order = DexInfoOrder(41, "b", status, 2, 1.5, 3);
  order.PriceAvg = 2.5;
  return order;
}

QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

TEST_F(DEXOrdersItem, TheStateButtonFollowsTheStatus) {
  const struct {
    int32_t Status;
    int Text;
    bool Cancels;
    uint32_t Font;
  } cases[] = {{0, 922, false, kDexWaiting}, {1, 282, true, kDexHeadline}, {2, 914, false, kDexBuy},
               {3, 920, false, kDexSell},    {5, 920, false, kDexSell},    {10, 957, false, kDexSell}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Status);
    TDEXOrdersItem row;
    row.SetOrder(OpenOrder(c.Status), {"ABC", "NUBX"});
    EXPECT_EQ(row.ButtonLabel->text(), UIText(c.Text));
    EXPECT_EQ(TextColour(row.ButtonLabel), ArgbColor(c.Font));
    // A button transparent to the mouse lets taps fall through to the row, so a missing attribute
    // means that it takes them itself. Only status 1 does.
    EXPECT_EQ(!row.ButtonRectangle->testAttribute(Qt::WA_TransparentForMouseEvents), c.Cancels);
  }
}

TEST_F(DEXOrdersItem, ShowsTheFiguresAndTheCloseTimeOnlyWhenClosed) {
  const std::string separator(1, LocaleDecimalSeparator());
  const struct {
    TDateTime Close;
    // A close time needs a whole day in it: 0.75 is a time of day without a date, and counts as
    // not closed.
    bool Shown;
  } cases[] = {{0, false}, {0.75, false}, {45001.25, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Close);
    TDEXOrdersItem row;
    TDexInfoOrder order = OpenOrder(2);
    order.Side = "s";
    order.dtClose = c.Close;
    row.SetOrder(order, {"ABC", "NUBX"});
    EXPECT_EQ(row.Tag, 41);
    EXPECT_EQ(row.TypeOrderLabel->text(), UIText(TUIText::ButtonSell));
    EXPECT_EQ(row.FirstPriceLabel->text().toStdString() + row.SecondPriceLabel->text().toStdString(),
              "2" + separator + "5/3");
    EXPECT_EQ(row.FirstAmountLabel->text().toStdString() + row.SecondAmountLabel->text().toStdString(),
              "0" + separator + "5/2");
    // isVisibleTo answers for the label within its row, so the row itself need not be on the
    // screen.
    EXPECT_EQ(row.CloseDateTimeLabel->isVisibleTo(&row), c.Shown);
    EXPECT_EQ(row.CloseClockImage->isVisibleTo(&row), c.Shown);
  }
}

TEST_F(DEXOrdersItem, TapsOpenTheDetailAndCancelOnlyWhileReady) {
  TForm form;
  auto* column = new QVBoxLayout(&form);
  auto* row = new TDEXOrdersItem;
  column->addWidget(row);
  column->addStretch();
  row->SetOrder(OpenOrder(1), {"ABC", "NUBX"});
  ShowForm(&form);
  ClickThroughWindow(row->ButtonRectangle);
  // While the DEX is not ready, a tap on the button does nothing at all: it neither cancels nor
  // opens the detail. The row still opens it, so four taps make three calls.
  Dex->Ready = false;
  ClickThroughWindow(row->ButtonRectangle);
  ClickThroughWindow(row, QPoint(4, row->height() - 4));
  // A button that cannot cancel passes the tap on to the row.
  row->SetStatus(10);
  ClickThroughWindow(row->ButtonRectangle);
  EXPECT_EQ(TakeDexCalls(),
            (std::vector<std::string>{"UI.SetDexCanceledOrder 41", "UI.ShowDEXTradeInfo 41 ABC/NUBX",
                                      "UI.ShowDEXTradeInfo 41 ABC/NUBX"}));
}

}  // namespace
