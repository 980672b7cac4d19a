/*
 * Runs the screen of one DEX order through its figures, visible parts, hair lines and connection
 * handling. Most tests hand a form an order with SetOffer, which also asks the DEX for that
 * order's trades, and then play the answer with SetDEXOrderTrades. The fixture's Dex records the
 * calls made, so a test can check requests as well as texts. An answer counts only for the order
 * the form holds.
 */
#include "Form.DEX.TradeInfo.h"

#include <algorithm>

#include "DEXTestSupport.h"

namespace {

using DEXTradeInfo = DEXFormsTest;

// The figures are chosen for easy sums: 2 at 3 makes a total of 6, and the fee is a fraction, so
// 0.001 of 6 is the 0.006 shown as +0.10%.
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
  // Each of the five cases sets its order once on a new form, so five requests mean one per
  // SetOffer.
  EXPECT_EQ(Dex->CallCount("DEXRequestOrderTrades 17"), std::size(cases));
}

TEST_F(DEXTradeInfo, TakesTheTradesOfItsOrderOnly) {
  TDEXTradeInfoForm form;
  form.SetOffer(Order(17, "b", 1), {"ABC", "NUBX"});
  // Trade 2 names order 99 and is dropped. The other three make rows, and the list's height of 120
  // is 40 for each.
  form.SetDEXOrderTrades(17, {{1, 17, "s", 1, 3, 45000},
                              {2, 99, "s", 1, 3, 45000},
                              {3, 17, "b", 1, 3, 45000},
                              {4, 17, "b", 1, 3, 45000}});
  EXPECT_EQ(form.TradeRows().size(), 3u);
  EXPECT_EQ(form.TradesListLayout->height(), 120);
  // An answer for another order must not empty the list; the same empty answer for order 17 below
  // does.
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

// Every line of the order, its pair included, ends with a hair line before
// the next one's caption.
TEST_F(DEXTradeInfo, AHairLineEndsEveryLineOfTheOrder) {
  TDEXTradeInfoForm form;
  form.resize(TBaseForm::kWidth, TBaseForm::kHeight);
  form.SetOffer(Order(17, "s", 0), {"ABC", "NUBX"});
  form.show();
  QCoreApplication::processEvents();
  std::vector<int> lines;
  // A hair line is told from other rectangles by its height of 1. Heights and places are real only
  // after the show and the processed events above.
  for (const QWidget* child : form.VertScrollBox->widget()->findChildren<QWidget*>())
    if (dynamic_cast<const TRectangle*>(child) != nullptr && child->height() == 1)
      lines.push_back(child->mapTo(&form, QPoint(0, 0)).y());
  const struct {
    const char* Line;
    const QWidget* Value;
    const QWidget* Next;
  } cases[] = {
      {"pair", form.FirstSymbolLabel, form.StatusValueLabel},
      {"status", form.StatusValueLabel, form.PriceValueLabel},
      {"price", form.PriceValueLabel, form.AmountValueLabel},
      {"total", form.TotalValueLabel, form.DateValueLable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    // Both edges are taken in the form's coordinates, since the labels may have different parents.
    // A line counts from the value's bottom edge up to, but not including, the next value's top.
    const int below = c.Value->mapTo(&form, QPoint(0, c.Value->height())).y();
    const int next = c.Next->mapTo(&form, QPoint(0, 0)).y();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](int y) { return y >= below && y < next; }));
  }
}

TEST_F(DEXTradeInfo, EveryShowWithoutTheDEXRaisesTheOverlay) {
  Dex->Ready = false;
  TDEXTradeInfoForm form;
  form.FormShow();
  // The second show must report the error again, not only the first. TakeDexCalls empties the
  // record, so the last check sees the third show alone.
  form.FormShow();
  EXPECT_EQ(TakeDexCalls(), (std::vector<std::string>{"SetDEXReady Error", "SetDEXReady Error"}));
  Dex->Ready = true;
  form.FormShow();
  EXPECT_EQ(TakeDexCalls(), (std::vector<std::string>{"DEXConnect"}));
}

}  // namespace
