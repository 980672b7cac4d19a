// Under the Russian language every text of the table that the DEX screens
// show is its Russian entry.
#include "DEXTestSupport.h"
#include "Form.DEX.History.h"
#include "Form.DEX.Market.h"
#include "Form.DEX.TradeInfo.h"
#include "Form.DEX.Trends.h"
#include "Frame.DEX.AlertMessage.h"
#include "Frame.DEX.ConnectionWaiting.h"
#include "Frame.DEX.HistoryFilterBase.h"
#include "Frame.DEX.OrdersItem.h"
#include "Lib.UIText.h"

namespace {

class DEXScreensRussian : public DEXFormsTest {
 protected:
  void SetUp() override {
    // Set ahead of everything the base fixture or a test body builds, because the expected texts
    // are the Russian ones from the start.
    SetUILanguage(kUILanguageRussian);
    DEXFormsTest::SetUp();
  }
  void TearDown() override {
    // The base fixture is taken down while Russian is still selected; only then does English
    // return for later tests.
    DEXFormsTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
};

// Builds the DEX screens, brings each into the state whose texts are wanted, and compares the
// labels with the table by number. A second list compares chosen texts with literal words, which
// also catches a number that leads to the wrong entry.
TEST_F(DEXScreensRussian, EveryTableTextShowsItsRussianEntry) {
  TDEXMarketForm market;
  TDEXTradeInfoForm info;
  // The order is left at its defaults. The rows "order: side" and "order: status" below expect
  // such an order to read as entry 323, the one the sell filter shows, and entry 922.
  info.SetOffer({}, {"ABC", "NUBX"});
  TConnectionWaitingFrame waiting;
  TAlertMessageFrame alert;
  TDEXConnectionStatusFrame offline;
  // The market screen's own status frame is expected to read online (93) without any call here, so
  // the offline text (938) needs a frame of its own.
  offline.SetStatus(false);
  TDEXHistoryForm history;
  THistoryFilterBaseFrame drawer;
  // Has to come before HistoryFilterDialog is dereferenced for the filter's rows below.
  drawer.HistoryFilter(nullptr, {}, {});
  const THistoryFilterFrame& filter = *drawer.HistoryFilterDialog;
  TDEXOrdersItem order;
  // Side "b" makes this the buying row, expected to show entry 322; the selling row is a separate
  // item further down.
  order.SetOrder(DexInfoOrder(1, "b", 1, 2, 1, 3), {"ABC", "NUBX"});
  const struct {
    const char* Where;
    // Only the pointer is kept and the text is read in the loop, so the screens above must outlive
    // the list and stay in the state set here.
    const QLabel* Label;
    int Number;
    // What the screen adds after the table's text: the trades caption is entry 896 followed by
    // ":", the reconnection notice entry 930 followed by "...".
    const char* After;
  } cases[] = {
      {"market: pair", market.SearchResultHeaderPairLabel, 884, ""},
      {"market: volume", market.SearchResultHeaderVolumeLabel, 903, ""},
      {"market: price", market.SearchResultHeaderPriceLabel, 324, ""},
      {"market: 24h", market.SearchResultHeader24hLabel, 887, ""},
      {"market: online", market.DEXConnectionStatusFrame->ServerStatusLabel, 93, ""},
      {"offline", offline.ServerStatusLabel, 938, ""},
      {"footer: markets", market.NavigationFooter->TabLabels[0], 888, ""},
      {"footer: trading", market.NavigationFooter->TabLabels[1], 882, ""},
      {"footer: tokens", market.NavigationFooter->TabLabels[2], 192, ""},
      {"footer: wallet", market.NavigationFooter->TabLabels[3], 286, ""},
      {"order: side", info.BuySellLabel, 323, ""},
      {"order: status", info.StatusValueLabel, 922, ""},
      {"order: trades", info.TradesListLabel, 896, ":"},
      {"waiting: error", waiting.ConnectionErrorLabel, 929, ""},
      {"waiting: reconnection", waiting.ReconnectionLabel, 930, "..."},
      {"waiting: go back", waiting.ReturnBackLabel, 253, ""},
      {"alert: back", alert.ReturnBackLabel, 8, ""},
      {"history: title", history.OrdersHistoryLabel, 891, ""},
      {"history: opened", history.OpenedLabel, 1047, ""},
      {"history: closed", history.ClosedLabel, 326, ""},
      {"history: no orders", history.NoOrdersLabel, 1046, ""},
      {"filter: title", filter.Header->Title, 1037, ""},
      {"filter: reset", filter.ResetLabel, 1036, ""},
      {"filter: confirm", filter.ConfirmTextLabel, 175, ""},
      {"filter: dates", filter.DatesLabel, 1038, ""},
      {"filter: pairs", filter.PairsLabel, 1039, ""},
      {"filter: direction", filter.DirectionLabel, 1040, ""},
      {"filter: buy", filter.BuyLabel, 322, ""},
      {"filter: sell", filter.SellLabel, 323, ""},
      {"order: buy", order.TypeOrderLabel, 322, ""},
      {"order: cancel", order.ButtonLabel, 282, ""},
      {"order: price", order.PriceLabel, 324, ""},
      {"order: amount", order.AmountLabel, 171, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    EXPECT_EQ(c.Label->text().toStdString(), GetUIText(c.Number, kUILanguageRussian) + c.After);
    // Without this a number whose Russian and English entries were equal would pass unnoticed,
    // since the check above compares only with the Russian one.
    EXPECT_NE(c.Label->text().toStdString(), GetUIText(c.Number, kUILanguageEnglish) + c.After);
  }
  // Placeholders and combo box items are not labels and do not fit the list above, so they are
  // compared one by one.
  EXPECT_EQ(market.SearchEdit->placeholderText().toStdString(),
            GetUIText(TUIText::Search, kUILanguageRussian));
  EXPECT_EQ(filter.PairsComboBox->itemText(0).toStdString(),
            GetUIText(TUIText::AllPairs, kUILanguageRussian));
  // The period labels run from a day through a week and a month to three months, so index 3 is the
  // one that joins a count to the plural word.
  EXPECT_EQ(filter.PeriodLabels[3]->text().toStdString(),
            "3 " + GetUIText(TUIText::PeriodMonths, kUILanguageRussian));
  // The words themselves, not only their numbers: a status or tab title is a
  // noun or participle agreeing with its neighbours, an action is a verb.
  TDEXOrdersItem sale;
  // One row shows one side only, so the selling word needs a second item with side "s".
  sale.SetOrder(DexInfoOrder(2, "s", 1, 2, 1, 3), {"ABC", "NUBX"});
  TDEXTrendsForm pairScreen;
  const struct {
    const char* Where;
    // A copy taken while the list is being built, so each screen must already be in its final
    // state at that point.
    QString Text;
    const char* Expected;
  } words[] = {
      {"history: opened tab", history.OpenedLabel->text(), "Открытые"},
      {"history: closed tab", history.ClosedLabel->text(), "Закрытые"},
      {"order row: buy side", order.TypeOrderLabel->text(), "Покупка"},
      {"order row: sell side", sale.TypeOrderLabel->text(), "Продажа"},
      {"filter: a day", filter.PeriodLabels[0]->text(), "1 день"},
      {"filter: a week", filter.PeriodLabels[1]->text(), "1 неделя"},
      {"filter: a month", filter.PeriodLabels[2]->text(), "1 месяц"},
      {"filter: three months", filter.PeriodLabels[3]->text(), "3 месяца"},
      {"pair screen: buy button", pairScreen.DEXBuySellFrame1->BuyLabel->text(), "Купить"},
      {"pair screen: sell button", pairScreen.DEXBuySellFrame1->SellLabel->text(), "Продать"},
  };
  for (const auto& c : words) EXPECT_EQ(c.Text.toStdString(), c.Expected) << c.Where;
}

// Covers the pair screen's captions by table number and its time frames by literal text, on a form
// of its own that shares nothing with the test above.
TEST_F(DEXScreensRussian, ThePairScreenAndItsTimeFramesAreInRussian) {
  TDEXTrendsForm form;
  const struct {
    const char* Where;
    const QLabel* Label;
    int Number;
  } labels[] = {
      {"last price", form.LastPriceLabel, 1048},
      {"change", form.PriceChange24hLabel, 892},
      {"smallest", form.PriceReduction24hLabel, 893},
      {"highest", form.PriceIncrease24hLabel, 894},
      {"price chart", form.PriceLabel, 324},
      {"depth chart", form.DepthLabel, 895},
      {"orders tab", form.OrdersButtonLabel, 317},
      {"trades tab", form.TradesButtonLabel, 896},
      {"overview tab", form.OverviewButtonLabel, 897},
      {"buy price", form.BuyPriceLabel, 324},
      {"sell volume", form.SellAmountLabel, 903},
      {"trade type", form.TradesTypeLabel, 898},
      {"trade volume", form.TradesQuantityLabel, 903},
      {"trade date", form.TradesDateLabel, 213},
      {"rating", form.RatingLabel, 899},
      {"release", form.ReleaseTimeLabel, 900},
      {"total", form.TotalAmountLabel, 901},
      {"circulation", form.AmountCirculationLabel, 902},
      {"demand", form.DemandLabel, 918},
      {"supply", form.SupplyLabel, 919},
  };
  // The trace names the row in a failure message; several rows expect the same number, so the text
  // alone would not tell which label is wrong.
  for (const auto& c : labels) {
    SCOPED_TRACE(c.Where);
    EXPECT_EQ(c.Label->text().toStdString(), GetUIText(c.Number, kUILanguageRussian));
  }
  // The order matters as well as the words: item i of the combo box must be frame i, from one
  // minute up to one month.
  const char* const frames[] = {"1 минута", "5 минут", "15 минут", "30 минут", "1 час",    "2 часа",
                                "4 часа",   "6 часов", "12 часов", "1 день",   "1 неделя", "1 месяц"};
  // Fatal on purpose, because the loop below relies on there being exactly twelve items.
  ASSERT_EQ(form.TimeFrameComboBox->count(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(form.TimeFrameComboBox->itemText(i).toStdString(), frames[i]) << i;
}

}  // namespace
