// Under the Russian language every text of the table that the DEX screens
// show is its Russian entry.
#include "DEXTestSupport.h"
#include "Form.DEX.Market.h"
#include "Form.DEX.TradeInfo.h"
#include "Frame.DEX.AlertMessage.h"
#include "Frame.DEX.ConnectionWaiting.h"

namespace {

class DEXScreensRussian : public DEXFormsTest {
 protected:
  void SetUp() override {
    SetUILanguage(kUILanguageRussian);
    DEXFormsTest::SetUp();
  }
  void TearDown() override {
    DEXFormsTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
};

TEST_F(DEXScreensRussian, EveryTableTextShowsItsRussianEntry) {
  TDEXMarketForm market;
  TDEXTradeInfoForm info;
  info.SetOffer({}, {"ABC", "NUBX"});
  TConnectionWaitingFrame waiting;
  TAlertMessageFrame alert;
  TDEXConnectionStatusFrame offline;
  offline.SetStatus(false);
  const struct {
    const char* Where;
    const QLabel* Label;
    int Number;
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    EXPECT_EQ(c.Label->text().toStdString(), GetUIText(c.Number, kUILanguageRussian) + c.After);
    EXPECT_NE(c.Label->text().toStdString(), GetUIText(c.Number, kUILanguageEnglish) + c.After);
  }
  EXPECT_EQ(market.SearchEdit->placeholderText().toStdString(), GetUIText(332, kUILanguageRussian));
}

}  // namespace
