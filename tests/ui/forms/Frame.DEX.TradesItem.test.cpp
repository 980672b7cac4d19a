/*
 * Checks the row of a closed order: its executed amount, total cost, rate and state for either
 * side and several statuses.
 */
#include "Frame.DEX.TradesItem.h"

#include "DEXTestSupport.h"
#include "Lib.UIText.h"

namespace {

using DEXTradesItem = DEXFormsTest;

TEST_F(DEXTradesItem, AClosedOrderShowsItsCostRateAndState) {
  const struct {
    const char* Side;
    int32_t Status;
    int Rate, State;
  } cases[] = {{"b", 2, 924, 914}, {"s", 3, 925, 920}, {"s", 7, 925, 914}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Status);
    TDEXTradesItem row;
    row.SetPairAndOrder({"ABC", "NUBX"}, DexInfoOrder(7, c.Side, c.Status, 2, 0.5, 3));
    // The executed part is 2 - 0.5 = 1.5, but the cost is taken on the whole amount: 2 * 3 = 6,
    // not 1.5 * 3.
    EXPECT_EQ(row.OrderAmountLabel->text(), "1.500/2.000 ABC");
    EXPECT_EQ(row.OrderAmountRateLabel->text(), UIText(TUIText::TotalCost) + ": 6.000 NUBX");
    EXPECT_EQ(row.RateLabel->text(), UIText(c.Rate) + ": 3.000 NUBX");
    EXPECT_EQ(row.ButtonOrderLabel->text(), UIText(c.State));
    EXPECT_FALSE(row.CloseDateTimeOrderLabel->isVisibleTo(&row));
    EXPECT_FALSE(row.ClockImageTwo->isVisibleTo(&row));
  }
}

}  // namespace
