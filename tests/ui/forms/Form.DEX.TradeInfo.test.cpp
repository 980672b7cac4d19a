#include "Form.DEX.TradeInfo.h"

#include "DEXTestSupport.h"

namespace {

using DEXTradeInfo = DEXFormsTest;

TDexInfoOrder Order(int32_t id, const std::string& side, int32_t status) {
  TDexInfoOrder order;
  order.ID = id;
  order.Side = side;
  order.Status = status;
  order.Amount = 2;
  order.Price = 3;
  order.Fee = 0.001;
  order.dtCreate = 45000.5;
  return order;
}

TEST_F(DEXTradeInfo, ShowsTheOrdersFiguresStatusAndSide) {
  const struct {
    const char* Side;
    int32_t Status;
    int SideText, StatusText;
  } cases[] = {
      {"b", 0, 322, 922}, {"B", 1, 323, 915}, {"s", 2, 323, 921}, {"b", 3, 322, 920}, {"b", 7, 322, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Status);
    TDEXTradeInfoForm form;
    form.SetOffer(Order(17, c.Side, c.Status), {"ABC", "NUBX"});
    EXPECT_EQ(form.BuySellLabel->text(), UIText(c.SideText));
    EXPECT_EQ(form.StatusValueLabel->text(), UIText(c.StatusText));
    EXPECT_EQ(form.TotalValueLabel->text(), "6.000 NUBX");
    EXPECT_EQ(form.ComissionValueLabel->text(), "0.006 NUBX (+0.10%)");
    EXPECT_EQ(form.AmountValueLabel->text(), "2.000 ABC");
    EXPECT_EQ(form.PriceValueLabel->text(), "3.000 NUBX");
  }
  EXPECT_EQ(Dex->CallCount("DEXRequestOrderTrades 17"), std::size(cases));
}

TEST_F(DEXTradeInfo, TakesTheTradesOfItsOrderOnly) {
  TDEXTradeInfoForm form;
  form.SetOffer(Order(17, "b", 1), {"ABC", "NUBX"});
  form.SetDEXOrderTrades(17, {{1, 17, "s", 1, 3, 45000},
                              {2, 99, "s", 1, 3, 45000},
                              {3, 17, "b", 1, 3, 45000},
                              {4, 17, "b", 1, 3, 45000}});
  EXPECT_EQ(form.TradeRows().size(), 3u);
  EXPECT_EQ(form.TradesListLayout->height(), 120);
  form.SetDEXOrderTrades(18, {});
  EXPECT_EQ(form.TradeRows().size(), 3u);
  form.SetDEXOrderTrades(17, {});
  EXPECT_EQ(form.TradeRows().size(), 0u);
  EXPECT_EQ(form.TradesListLayout->height(), 0);
}

// Before its order is set the screen shows no captions without values but an
// empty state; an order without trades says so under the trades' header.
TEST_F(DEXTradeInfo, AnEmptyStateStandsForTheOrderAndALineForItsTrades) {
  TDEXTradeInfoForm form;
  EXPECT_TRUE(form.NoOrderState->isVisibleTo(&form));
  EXPECT_FALSE(form.VertScrollBox->isVisibleTo(&form));
  form.SetOffer(Order(17, "b", 1), {"ABC", "NUBX"});
  EXPECT_FALSE(form.NoOrderState->isVisibleTo(&form));
  EXPECT_TRUE(form.VertScrollBox->isVisibleTo(&form));
  EXPECT_TRUE(form.NoTradesLabel->isVisibleTo(&form));
  form.SetDEXOrderTrades(17, {{1, 17, "s", 1, 3, 45000}});
  EXPECT_FALSE(form.NoTradesLabel->isVisibleTo(&form));
  form.SetDEXOrderTrades(17, {});
  EXPECT_TRUE(form.NoTradesLabel->isVisibleTo(&form));
}

TEST_F(DEXTradeInfo, EveryShowWithoutTheDEXRaisesTheOverlay) {
  Dex->Ready = false;
  TDEXTradeInfoForm form;
  form.FormShow();
  form.FormShow();
  EXPECT_EQ(TakeDexCalls(), (std::vector<std::string>{"SetDEXReady Error", "SetDEXReady Error"}));
  Dex->Ready = true;
  form.FormShow();
  EXPECT_EQ(TakeDexCalls(), (std::vector<std::string>{"DEXConnect"}));
}

}  // namespace
