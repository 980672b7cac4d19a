// Under the Russian language every text of the table that the markets list
// and the orders screen show is its Russian entry.
#include "CloudExchangeTestSupport.h"
#include "Lib.UIText.h"
#include "UI.DesignTokens.h"

namespace {

class CloudScreensRussian : public CloudScreensTest {
 protected:
  void SetUp() override {
    SetUILanguage(kUILanguageRussian);
    CloudScreensTest::SetUp();
  }
  void TearDown() override {
    CloudScreensTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
};

TEST_F(CloudScreensRussian, EveryTableTextShowsItsRussianEntry) {
  TDEXExchangesForm* markets = ShowMarkets();
  // The volume's caption shows once the row's summary has come.
  TPair summary;
  summary.Symbol1 = markets->PairsArrayLTC[0]->Symbol1();
  summary.Symbol2 = markets->PairsArrayLTC[0]->Symbol2();
  summary.Volume = 2;
  UI->SetCloudPairsSummary({summary});
  TDEXOrdersForm* orders = ShowOrders();
  UI->SetCloudActiveOffers({MakeOffer(1, 1, 46000)});
  UI->SetCloudClosedOffers({MakeOffer(2, 2, 46000)});
  ASSERT_NE(markets, nullptr);
  ASSERT_NE(orders, nullptr);
  const TDEXOrderItem* open = TDEXOrdersForm::Rows(orders->OpenedOrdersListBox).at(0);
  const TDEXOrderItem* closed = TDEXOrdersForm::Rows(orders->ClosedOrdersListBox).at(0);
  const auto& header = markets->Headers[1];
  const struct {
    const char* Where;
    QString Text;
    std::string Expected;
  } cases[] = {
      {"markets: search", markets->SearchEdit->placeholderText(), GetUIText(TUIText::Search)},
      {"markets: name", header.Texts[0]->text(), GetUIText(TUIText::Name)},
      {"markets: amount", header.Texts[1]->text(), " / " + GetUIText(TUIText::AmountShort)},
      {"markets: last price", header.Texts[2]->text(), GetUIText(TUIText::LastPrice)},
      {"markets: change", header.Texts[3]->text(), GetUIText(TUIText::ChangeIn24Short)},
      {"markets: volume", markets->PairsArrayLTC[0]->AmountText->text(),
       GetUIText(TUIText::VolumeShort) + " 2"},
      {"markets: market", markets->PagesLayout->Texts[0]->text(), GetUIText(TUIText::Market)},
      {"markets: orders", markets->PagesLayout->Texts[1]->text(), GetUIText(TUIText::Orders)},
      {"markets: wallet", markets->PagesLayout->Texts[2]->text(), GetUIText(TUIText::Wallet)},
      {"orders: title", orders->lblOrders->text(), GetUIText(TUIText::Orders)},
      {"orders: open", orders->TabControl->tabText(0), GetUIText(TUIText::OpenOrders)},
      {"orders: closed", orders->TabControl->tabText(1), GetUIText(TUIText::Closed)},
      {"orders: history", orders->TabControl->tabText(2), GetUIText(TUIText::TradingHistory)},
      {"orders: filter", orders->OrdersTypeText->text(), GetUIText(TUIText::AllOrders)},
      {"orders: buy", orders->DEXOrdersType->Texts[1]->text(), GetUIText(TUIText::OrdersToBuy)},
      {"orders: sell", orders->DEXOrdersType->Texts[2]->text(), GetUIText(TUIText::SellOrders)},
      {"orders: cancel all", orders->rctnglBackCancel->findChild<QLabel*>()->text(),
       GetUIText(TUIText::CancelAllOrders)},
      {"open row: amount", open->StyleText("TextAmount"), GetUIText(TUIText::Amount)},
      {"open row: price", open->StyleText("TextPrice"), GetUIText(TUIText::Price)},
      {"open row: completed", open->StyleText("TextProgress100"), " " + GetUIText(TUIText::CompletedLower)},
      {"open row: cancel", open->StyleText("CancelText"), GetUIText(TUIText::ButtonCancel)},
      {"closed row: amount", closed->StyleText("TextAmount"), GetUIText(TUIText::Amount)},
      {"orders: market", orders->PagesLayout->Texts[0]->text(), GetUIText(TUIText::Market)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    EXPECT_EQ(c.Text.toStdString(), c.Expected);
    EXPECT_NE(c.Expected.find_first_of("\xD0\xD1"), std::string::npos) << "not Russian: " << c.Expected;
  }
}

// At the window's width the Russian captions, the longest, are whole at the
// type floor: the first column's two stay inside it, clear of the second's.
TEST_F(CloudScreensRussian, TheMarketsHeaderCaptionsAreWholeAtTheWindowsWidth) {
  TDEXExchangesForm* form = ShowMarkets();
  ASSERT_NE(form, nullptr);
  form->resize(346, 614);
  QCoreApplication::processEvents();
  for (int tab : {1, 2, 0}) {
    OpenTab(form->TabControl, tab);
    QCoreApplication::processEvents();
    const auto& header = form->Headers[static_cast<size_t>(tab)];
    for (const QLabel* caption : header.Texts) {
      EXPECT_GE(caption->font().pixelSize(), kTypeFloor) << caption->text().toStdString();
      EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->width())
          << caption->text().toStdString();
    }
    const QWidget* first = header.Columns[0];
    for (const TClickRectangle* button : {header.Buttons[0], header.Buttons[1]})
      EXPECT_LE(button->mapTo(first, QPoint(button->width(), 0)).x(), first->width());
    EXPECT_LT(header.Buttons[1]->mapTo(form, QPoint(header.Buttons[1]->width(), 0)).x(),
              header.Texts[2]->mapTo(form, QPoint(0, 0)).x());
  }
}

}  // namespace
