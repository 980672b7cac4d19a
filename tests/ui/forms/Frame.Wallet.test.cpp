#include "Frame.Wallet.h"

#include <QFontMetrics>

#include "FramesTestSupport.h"

namespace {

// On a card as wide as the narrowest window, the amounts keep every digit and
// the name gives way, elided.
TEST_F(FramesTest, AWalletCardNeverCutsAnAmountAndElidesALongName) {
  const struct {
    const char* Name;
    const char* Amount;
    const char* Dollars;
  } cases[] = {
      {"QVX token", "10000000000", "$ 0.00"},
      {"QVX token", "9999999998.5", "$ 0.00"},
      {"A token with a very long name indeed", "9999999998.5", "$ 99999999985.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Amount);
    // A card in the list: a child the list places, not a window of its own
    // (which its layout would keep wide enough).
    QWidget list;
    list.resize(346, TWalletFrame::kHeight);
    auto& card = *new TWalletFrame(&list);
    card.setGeometry(0, 0, 346, TWalletFrame::kHeight);
    card.SetCurrencyName(c.Name);
    card.CurrencyBalanceLabel->setText(c.Amount);
    card.CurrencyBalanceUSDLabel->setText(c.Dollars);
    list.show();
    ASSERT_EQ(card.width(), 346);
    for (QLabel* amount : {card.CurrencyBalanceLabel, card.CurrencyBalanceUSDLabel}) {
      EXPECT_GE(amount->contentsRect().width(), amount->fontMetrics().horizontalAdvance(amount->text()))
          << amount->text().toStdString() << " is cut";
      EXPECT_LE(amount->geometry().right(), card.RectMain->contentsRect().right());
    }
    QLabel* name = card.CurrencyNameLabel;
    EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->contentsRect().width());
    EXPECT_LE(name->geometry().right(), card.CurrencyBalanceLabel->geometry().left());
    if (name->text() != c.Name) {
      EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
    }
  }
}

}  // namespace
