#include "Frame.WalletMainMenu.h"

#include <QImage>
#include <cmath>

#include "FramesTestSupport.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "MainMenuDoubles.h"

namespace {

// The relative luminance of `rgb` (sRGB).
double Luminance(QRgb rgb) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

// On the palest picture the white balance and dollars stay readable (at
// least 3 : 1, large text), and the card's corners are rounded as the
// other cards' are.
TEST_F(FramesTest, AWalletBlockIsARoundedCardWhoseWhiteTextsReadOnAPalePicture) {
  TMenuScope scope;
  TMainMenuWalletFrame frame;
  frame.resize(300, 217);
  QImage pale(30, 22, QImage::Format_ARGB32);
  pale.fill(QColor(0xA6, 0xCB, 0xFF));
  frame.MainImage->Bitmap = pale;
  frame.SetAmount("NUBX", "98765.4321", 98765.4321L);
  frame.show();
  const QImage drawn = frame.MainImage->grab().toImage();
  EXPECT_NE(drawn.pixel(0, 0), pale.pixel(0, 0)) << "a square corner";
  EXPECT_NE(drawn.pixel(drawn.width() - 1, drawn.height() - 1), pale.pixel(0, 0)) << "a square corner";
  for (const QLabel* label : {frame.CurrencyValueBalanceLabel, frame.DollarsValueBalanceLabel}) {
    // Just left of the text, at its middle.
    const QPoint behind = label->mapTo(frame.MainImage, QPoint(0, label->height() / 2)) - QPoint(4, 0);
    const double contrast = 1.05 / (Luminance(drawn.pixel(behind)) + 0.05);
    EXPECT_GE(contrast, 3.0) << label->text().toStdString();
  }
}

TEST_F(FramesTest, AWalletBlockShowsItsDollarsOnlyAtARateAbove0) {
  TMenuScope scope;
  const std::string noRate = GetUIText(TUIText::NoRate);
  TMainMenuWalletFrame frame;
  scope.Core->Rates["QVX"] = 2;
  frame.SetAmount("QVX", "10", 10);
  EXPECT_EQ(frame.WalletNameLabel->text().toStdString(), "QVX " + GetUIText(TUIText::Wallet));
  EXPECT_EQ(frame.CurrencyValueBalanceLabel->text(), "10 QVX");
  EXPECT_EQ(frame.DollarsValueBalanceLabel->text().toStdString(), FormatDollars(20));

  struct TCase {
    const char* Symbol;
    long double Rate;
    std::string Dollars;
  } const cases[] = {
      {"QVX", 0.5L, FormatDollars(5)},
      {"JXT", 3, FormatDollars(5)},  // another ticker's rate changes nothing
      {"QVX", 0, noRate},
      {"QVX", -1, noRate},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Symbol + std::to_string(static_cast<double>(c.Rate)));
    frame.SetUSDRate(c.Symbol, c.Rate);
    EXPECT_EQ(frame.DollarsValueBalanceLabel->text().toStdString(), c.Dollars);
  }
  scope.Core->Rates.clear();
  frame.SetAmount("QVX", "3", 3);
  EXPECT_EQ(frame.DollarsValueBalanceLabel->text().toStdString(), noRate);

  frame.throwOff();
  EXPECT_EQ(frame.WalletNameLabel->text().toStdString(), GetUIText(TUIText::WalletName));
  EXPECT_EQ(frame.CurrencyValueBalanceLabel->text().toStdString(),
            FormatFixed(0, 2, 2, LocaleDecimalSeparator()));
  EXPECT_EQ(frame.DollarsValueBalanceLabel->text().toStdString(), FormatDollars(0));
}

TEST_F(FramesTest, AWalletBlocksTextsStartAt12PercentOfItsWidth) {
  TMenuScope scope;
  TMainMenuWalletFrame frame;
  frame.resize(300, 217);
  frame.show();
  EXPECT_EQ(frame.MainImage->geometry(), QRect(0, 0, 300, 217));
  EXPECT_EQ(frame.MainLayout->x(), 36);
}

}  // namespace
