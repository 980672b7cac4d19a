/*
 * Draws the wallet card of the main menu: a rounded picture with a shade at its foot, and over it
 * the wallet's name, balance and dollar value. SetAmount fills the texts and remembers symbol and
 * amount, so that SetUSDRate can later redo the dollar line from a new rate alone. The picture
 * fills the frame, and the text column is placed over it again at each resize.
 */
#include "Frame.WalletMainMenu.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "App.Intf.h"
#include "Forms.Palette.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "UI.FrameHelpers.h"
#include "UI.MakeFigure.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// A rate of 0 or less means there is none, and the text says so instead of showing a value of zero
// dollars.
std::string DollarsOrNoRate(long double amount, long double rate) {
  return rate > 0 ? FormatDollars(amount * rate) : GetUIText(TUIText::NoRate);
}

void TStretchedImage::paintEvent(QPaintEvent*) {
  // Without a picture nothing is painted, not even the shade.
  if (Bitmap.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
  // The clip stays on for the shade as well, so both end at the rounded corners.
  painter.setClipPath(card);
  painter.drawImage(QRectF(rect()), Bitmap);
  // The pictures pale towards their foot, where the white balance is written:
  // a shade there keeps it readable on any of them.
  QLinearGradient shade(0, height() * 0.25, 0, height());
  QColor foot = ArgbColor(kCardFootShade);
  shade.setColorAt(1, foot);
  // The same colour with alpha 0, so the blend changes in strength and not in hue.
  foot.setAlpha(0);
  shade.setColorAt(0, foot);
  painter.fillRect(rect(), shade);
}

TMainMenuWalletFrame::TMainMenuWalletFrame(QWidget* parent) : QWidget(parent) {
  MainImage = new TStretchedImage(this);
  MainLayout = new QWidget(MainImage);
  auto* column = new QVBoxLayout(MainLayout);
  // The texts keep off the card's right edge too (MainImageResized insets the left).
  column->setContentsMargins(0, 20, kScreenMargin, 20);
  WalletNameLabel = MakeLabel(nullptr, {}, kTypeButton, kWhite);
  // A long balance draws smaller, down to the wallet name's size, then wraps
  // between the number and its ticker; it is never cut.
  CurrencyValueBalanceLabel = MakeFigure(nullptr, {}, kTypeHeadline, kWhite, kTypeButton);
  DollarsValueBalanceLabel = MakeLabel(nullptr, {}, kTypeSmall, kWhite);
  column->addWidget(WalletNameLabel);
  column->addStretch();
  column->addWidget(CurrencyValueBalanceLabel);
  column->addWidget(DollarsValueBalanceLabel);
  for (QLabel* label : {WalletNameLabel, CurrencyValueBalanceLabel, DollarsValueBalanceLabel}) {
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
}

void TMainMenuWalletFrame::resizeEvent(QResizeEvent*) {
  // Comes first, because MainImageResized works from the picture's new width.
  MainImage->setGeometry(rect());
  MainImageResized();
}

void TMainMenuWalletFrame::MainImageResized() {
  // The left inset is 12% of the width: a card 300 wide starts its texts at 36 and leaves them
  // 264.
  const int left = static_cast<int>(std::lround(MainImage->width() * 0.12));
  MainLayout->setGeometry(left, 0, std::max(0, MainImage->width() - left), MainImage->height());
}

void TMainMenuWalletFrame::SetAmount(const std::string& symbol, const std::string& amountS,
                                     long double amount) {
  FSymbol = symbol;
  FAmount = amount;
  WalletNameLabel->setText(Text(symbol + " " + GetUIText(TUIText::Wallet)));
  CurrencyValueBalanceLabel->setText(Text(amountS + " " + symbol));
  DollarsValueBalanceLabel->setText(Text(DollarsOrNoRate(amount, AppCore().GetRate(symbol, "USD"))));
}

void TMainMenuWalletFrame::SetUSDRate(const std::string& symbol, long double exchangeRate) {
  // Rates for other symbols pass by; this card's amount is the one kept by SetAmount.
  if (symbol != FSymbol) return;
  DollarsValueBalanceLabel->setText(Text(DollarsOrNoRate(FAmount, exchangeRate)));
}

// Puts neutral texts in place of a wallet's: the general name and zero amounts, with no ticker.
void TMainMenuWalletFrame::throwOff() {
  WalletNameLabel->setText(Text(GetUIText(TUIText::WalletName)));
  CurrencyValueBalanceLabel->setText(Text(FormatFixed(0, 2, 2, LocaleDecimalSeparator())));
  DollarsValueBalanceLabel->setText(Text(FormatDollars(0)));
}
