/*
 * Checks the row of a single trade, its side, figures and time, and the frame showing whether the
 * server is connected. SetTrade fills a row in one go, and SetStatus switches the frame between
 * its two looks.
 */
#include "Frame.DEX.TradeItem.h"

#include "DEXTestSupport.h"
#include "Frame.DEX.ConnectionStatus.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"

namespace {

using DEXTradeItem = DEXFormsTest;

TEST_F(DEXTradeItem, OnlyTheSideSReadsBuyInGreen) {
  // The side is compared exactly: only a lower-case "s" gives the green text, while "S" and an
  // empty side fall to the red one with "b".
  const struct {
    const char* Side;
    int Text;
    uint32_t Colour;
  } cases[] = {{"s", 322, kDexBuy}, {"b", 323, kDexSell}, {"S", 323, kDexSell}, {"", 323, kDexSell}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Side);
    TDEXTradeItem row;
    row.SetTrade({1, 2, c.Side, 0.5, 2, 45000});
    EXPECT_EQ(row.TypeLabel->text(), UIText(c.Text));
    EXPECT_EQ(row.TypeLabel->palette().color(QPalette::WindowText), ArgbColor(c.Colour));
  }
}

TEST_F(DEXTradeItem, FiguresDropTrailingZerosWithTheLocalesSeparator) {
  TDEXTradeItem row;
  row.SetTrade({1, 2, "s", 0.5, 1234.25, 45000});
  const std::string separator(1, LocaleDecimalSeparator());
  EXPECT_EQ(row.AmountLabel->text().toStdString(), "0" + separator + "5");
  EXPECT_EQ(row.PriceLabel->text().toStdString(), "1234" + separator + "25");
  EXPECT_FALSE(row.DateTimeLabel->text().isEmpty());
}

TEST_F(DEXTradeItem, TheStatusFrameGoesBackToTheExactOnlineLook) {
  TDEXConnectionStatusFrame status;
  // The look of a new frame, which starts as connected, is kept as the standard, so any trace left
  // by the switch to connecting and back shows up.
  const QString text = status.ServerStatusLabel->text();
  const QColor colour = status.ServerStatusLabel->palette().color(QPalette::WindowText);
  const uint32_t dot = status.ServerStatusCircle->FillColor;
  EXPECT_EQ(text, UIText(TUIText::StatusConnected));
  EXPECT_EQ(dot, kDexBuy);
  status.SetStatus(false);
  EXPECT_EQ(status.ServerStatusLabel->text(), UIText(TUIText::StatusConnecting));
  EXPECT_EQ(status.ServerStatusCircle->FillColor, kDexConnecting);
  status.SetStatus(true);
  EXPECT_EQ(status.ServerStatusLabel->text(), text);
  EXPECT_EQ(status.ServerStatusLabel->palette().color(QPalette::WindowText), colour);
  EXPECT_EQ(status.ServerStatusCircle->FillColor, dot);
}

}  // namespace
