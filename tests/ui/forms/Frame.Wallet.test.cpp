#include "Frame.Wallet.h"

#include <QFontMetrics>
#include <QImage>

#include "FramesTestSupport.h"
#include "UI.DesignTokens.h"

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
      {"QVX token", "123456789.12345678", "$ 0.00"},
      {"A token with a very long name indeed", "9999999998.5", "$ 99999999985.00"},
  };
  // The list's edit mode opens the check column and leaves the columns less room.
  for (const auto& c : cases)
    for (const bool editing : {false, true}) {
      SCOPED_TRACE(c.Amount);
      SCOPED_TRACE(editing ? "editing" : "browsing");
      // A card in the list: a child the list places, not a window of its own
      // (which its layout would keep wide enough).
      QWidget list;
      list.resize(346, TWalletFrame::kHeight);
      auto& card = *new TWalletFrame(&list);
      card.setGeometry(0, 0, 346, TWalletFrame::kHeight);
      card.SetCurrencyName(c.Name);
      card.CurrencyBalanceLabel->setText(c.Amount);
      card.CurrencyBalanceUSDLabel->setText(c.Dollars);
      card.DoAnimationCheck(editing ? 1 : 0);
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
      // The name's last letter keeps a gap from the amount beside it.
      const int nameEnd = name->geometry().left() + name->fontMetrics().horizontalAdvance(name->text());
      EXPECT_GE(card.CurrencyBalanceLabel->geometry().left() - nameEnd, kSpaceSmall)
          << name->text().toStdString();
      if (name->text() != c.Name) {
        EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
      }
    }
}

// Where a card draws anything but its background: with no name, amount or
// emblem, that is the check box alone.
QRect DrawnRect(const QImage& image) {
  const QRgb background = image.pixel(0, 0);
  QRect drawn;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) drawn |= QRect(x, y, 1, 1);
  return drawn;
}

// A card drawn see-through as a whole (the imitation's) draws its check box
// where an opaque card does: on the box's own place, not shifted towards the
// emblem and the card's lower edge.
TEST_F(FramesTest, ASeeThroughCardDrawsItsCheckBoxInItsPlace) {
  QRect drawn[2];
  for (const double opacity : {1.0, 0.5}) {
    QWidget list;
    list.setAutoFillBackground(true);
    list.resize(346, TWalletFrame::kHeight);
    auto& card = *new TWalletFrame(&list);
    card.setGeometry(0, 0, 346, TWalletFrame::kHeight);
    card.SetOpacity(opacity);
    card.DoAnimationCheck(1);
    list.show();
    drawn[opacity < 1] = DrawnRect(list.grab().toImage());
    const QRect box(card.cbVisible->mapTo(&list, QPoint(0, 0)), card.cbVisible->size());
    EXPECT_TRUE(box.contains(drawn[opacity < 1])) << "opacity " << opacity;
  }
  EXPECT_FALSE(drawn[1].isEmpty());
  EXPECT_EQ(drawn[1].topLeft(), drawn[0].topLeft());
}

}  // namespace
