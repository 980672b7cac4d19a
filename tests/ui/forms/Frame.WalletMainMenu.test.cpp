#include "Frame.WalletMainMenu.h"

#include "FramesTestSupport.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "MainMenuDoubles.h"

namespace {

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
