/*
 * Checks a line of the order book and the last price shown with it. The tests cover how figures
 * are rounded to the pair's steps, the colours and volume bar of each side, and what a tap hands
 * on to the order entry.
 */
#include "Frame.DEX.OrderBookItem.h"

#include "DEXTestSupport.h"
#include "Frame.DEX.OrderBookPrice.h"
#include "Lib.Format.h"

namespace {

using DEXOrderBookItem = DEXFormsTest;

// `text` with the locale's decimal separator in place of ".".
std::string Local(std::string text) {
  for (char& c : text)
    if (c == '.') c = LocaleDecimalSeparator();
  return text;
}

TEST_F(DEXOrderBookItem, FiguresAreCutToThePairsSteps) {
  // A step of 0.01 rounds to two decimals, so 1234.5678 becomes 1234.57. A figure that already has
  // fewer is not padded: 1234.5 stays. One that is rounded keeps its zeros, so 0.995 reads 1.00.
  // Steps of 0, 1 and 9 leave the figure as it is.
  const struct {
    long double Price, Step;
    const char* Shown;
  } cases[] = {{1234.5678L, 0.01L, "1234.57"}, {1234.5678L, 0.001L, "1234.568"},
               {1234.5638L, 0.01L, "1234.56"}, {1234.5L, 0.01L, "1234.5"},
               {1234.5678L, 0, "1234.5678"},   {1234.5678L, 1, "1234.5678"},
               {1234.5678L, 9, "1234.5678"},   {1234, 0.01L, "1234"},
               {0.995L, 0.01L, "1.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Shown);
    TDEXOrderBookItem row;
    TDexPairConfig config;
    config.MinCounter = c.Step;
    config.MinBase = c.Step;
    row.SetPairAndLine({"ABC", "NUBX"}, config, {c.Price, c.Price}, 0);
    EXPECT_EQ(row.PriceLabel->text().toStdString(), Local(c.Shown));
    EXPECT_EQ(row.AmountLabel->text().toStdString(), Local(c.Shown));
  }
}

TEST_F(DEXOrderBookItem, TheSideColoursTheRowAndTheBarGrowsFromTheRight) {
  const struct {
    uint8_t TradeType;
    uint32_t Colour;
  } cases[] = {{0, kDexBuy}, {1, kDexSell}, {2, kDexSell}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.TradeType);
    TDEXOrderBookItem row;
    row.resize(200, TDEXOrderBookItem::kHeight);
    row.SetPairAndLine({"ABC", "NUBX"}, {}, {2, 3}, c.TradeType);
    EXPECT_EQ(row.PriceLabel->palette().color(QPalette::WindowText), ArgbColor(c.Colour));
    // The mask drops the alpha byte, so the bar may be translucent and only its red, green and
    // blue have to match.
    EXPECT_EQ(row.VolumeRectangle->FillColor & 0x00FFFFFF, c.Colour & 0x00FFFFFF);
    row.SetAmountProgress(50);
    // The progress is a width in pixels: 50 in a row of 200 starts at x = 150. A value of 500 is
    // held to the row's width.
    EXPECT_EQ(row.VolumeRectangle->geometry(), QRect(150, 0, 50, TDEXOrderBookItem::kHeight));
    row.SetAmountProgress(500);
    EXPECT_EQ(row.VolumeRectangle->geometry(), QRect(0, 0, 200, TDEXOrderBookItem::kHeight));
    EXPECT_EQ(row.Amount(), 2);
  }
}

TEST_F(DEXOrderBookItem, TapsHandTheLevelAndTheLastPriceToTheOrderEntry) {
  TForm form;
  auto* column = new QVBoxLayout(&form);
  auto* level = new TDEXOrderBookItem;
  auto* last = new TDEXOrderBookPrice;
  column->addWidget(level);
  column->addWidget(last);
  column->addStretch();
  level->SetPairAndLine({"ABC", "NUBX"}, {}, {2, 3}, 1);
  level->SetAmountProgress(40);
  last->SetPrice(2.5, "NUBX");
  EXPECT_EQ(last->TokenPriceLabel->text(), "2.500");
  ShowForm(&form);
  ClickThroughWindow(level);
  // This point lies on the volume bar, 40 pixels wide at the right edge; the bar must not keep the
  // tap from the row.
  ClickThroughWindow(level, QPoint(level->width() - 5, level->height() / 2));
  ClickThroughWindow(last);
  EXPECT_EQ(TakeDexCalls(),
            (std::vector<std::string>{"UI.SetDEXOrderData ABC/NUBX 2 3", "UI.SetDEXOrderData ABC/NUBX 2 3",
                                      "UI.SetDEXOrderPrice 2.5"}));
}

}  // namespace
