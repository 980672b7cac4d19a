// Under the Russian language every text of the table that the markets list
// and the orders screen show is its Russian entry.
#include "CloudExchangeTestSupport.h"
#include "Lib.UIText.h"
#include "UI.DesignTokens.h"

namespace {

// The least room between two captions of the markets' header.
constexpr int kMarketHeaderGap = 8;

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

// The room a label's text takes as drawn: one line, or the lines a
// word-wrapped label breaks it into at its width.
QSize DrawnText(const QLabel* label) {
  const QFontMetrics metrics = label->fontMetrics();
  if (!label->wordWrap()) return {metrics.horizontalAdvance(label->text()), metrics.height()};
  return metrics.boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, label->text()).size();
}

// At the window's width the Russian captions, the longest, are whole in the
// captions' size, the two centred ones broken into two lines: the first
// column's two stay inside it, and every caption with its marks keeps a
// clear gap to the next one.
TEST_F(CloudScreensRussian, TheMarketsHeaderCaptionsAreWholeAtTheWindowsWidth) {
  TDEXExchangesForm* form = ShowMarkets();
  ASSERT_NE(form, nullptr);
  form->resize(346, 614);
  QCoreApplication::processEvents();
  for (int tab : {1, 2, 0}) {
    SCOPED_TRACE("tab " + std::to_string(tab));
    OpenTab(form->TabControl, tab);
    QCoreApplication::processEvents();
    const auto& header = form->Headers[static_cast<size_t>(tab)];
    for (const QLabel* caption : header.Texts) {
      SCOPED_TRACE(caption->text().toStdString());
      EXPECT_EQ(caption->font().pixelSize(), kTypeCaption);
      EXPECT_LE(DrawnText(caption).width(), caption->width());
      EXPECT_LE(DrawnText(caption).height(), caption->height());
      EXPECT_LE(caption->mapTo(header.Rectangle, QPoint(0, caption->height())).y(),
                header.Rectangle->height());
    }
    const QWidget* first = header.Columns[0];
    for (const TClickRectangle* button : {header.Buttons[0], header.Buttons[1]})
      EXPECT_LE(button->mapTo(first, QPoint(button->width(), 0)).x(), first->width());
    // Where a caption's text and marks end, and where the next caption's text begins.
    const auto drawnEnd = [form](const TClickRectangle* button) {
      int end = 0;
      for (const QWidget* part : button->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const QLabel*>(part);
        const int width = label != nullptr ? DrawnText(label).width() : part->width();
        end = std::max(end, part->mapTo(form, QPoint(width, 0)).x());
      }
      return end;
    };
    const auto textStart = [form](const QLabel* label) {
      const int free = label->width() - DrawnText(label).width();
      const int lead = label->alignment() & Qt::AlignHCenter ? free / 2
                       : label->alignment() & Qt::AlignRight ? free
                                                             : 0;
      return label->mapTo(form, QPoint(lead, 0)).x();
    };
    for (int c : {1, 2}) {
      SCOPED_TRACE(c);
      EXPECT_GE(textStart(header.Texts[c + 1]) - drawnEnd(header.Buttons[c]), kMarketHeaderGap);
    }
  }
}

}  // namespace
