/*
 * Feeds one staking block a series of wallet and stake amounts and checks its height, bar and text
 * after each. The block keeps both amounts between calls, so every expected result depends on the
 * steps before it.
 */
#include "Frame.StakingState.h"

#include "FramesTestSupport.h"
#include "Lib.UIText.h"
#include "MainMenuDoubles.h"

namespace {

TEST_F(FramesTest, TheStakingBlockShowsTheBarOnlyWithBothAWalletAndAStake) {
  TMenuScope scope;
  // The bar shows the stake as a share of the wallet: 5 of 10 fills 50 percent, 20 of 10 would be
  // 200 and is held at 100, and a stake of 0 hides it again.
  struct TStep {
    bool Wallet;  // SetWallet, else SetStakingBalance
    const char* Symbol;
    long double Amount;
    int Height;
    int BarPercent;  // of the bar's width; -1: the bar is hidden
    const char* Staked;
  } const steps[] = {
      {false, "QVX", 5, TStakingStateFrame::kHeight, -1, "5 QVX"},  // staked, wallet still 0
      {true, "JXT", 10, TStakingStateFrame::kHeight, -1, "5 QVX"},  // another ticker changes nothing
      {false, "JXT", 7, TStakingStateFrame::kHeight, -1, "5 QVX"},
      {true, "QVX", 10, TStakingStateFrame::kHeightWithBar, 50, "5 QVX"},
      {false, "QVX", 20, TStakingStateFrame::kHeightWithBar, 100, "20 QVX"},  // never past the bar
      {false, "QVX", 0, TStakingStateFrame::kHeight, -1, "0 QVX"},
  };
  TStakingStateFrame frame;
  frame.resize(300, frame.height());
  // Amounts are matched against this ticker, so it is set before the first step.
  frame.SetStakingSymbol("QVX");
  frame.show();
  EXPECT_EQ(frame.StakingFrameLabel->text().toStdString(), GetUIText(TUIText::Staking));
  for (const TStep& s : steps) {
    SCOPED_TRACE(std::string(s.Wallet ? "wallet " : "stake ") + s.Symbol + " " +
                 std::to_string(static_cast<double>(s.Amount)));
    if (s.Wallet) {
      frame.SetWallet(s.Symbol, s.Amount);
    } else {
      frame.SetStakingBalance(s.Symbol, s.Amount);
    }
    // Qt lays widgets out through posted events; the sizes below are right only once these have
    // run.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.height(), s.Height);
    EXPECT_EQ(frame.ProgressBarFrameLayout->isHidden(), s.BarPercent < 0);
    if (s.BarPercent >= 0) {
      EXPECT_EQ(frame.ProgressFrameRectangle->width(),
                std::lround(frame.ProgressBarFrameRectangle->width() * s.BarPercent / 100.0));
    }
    EXPECT_EQ(frame.QVXAmountFrameLabel->text().toStdString(), s.Staked);
  }
  EXPECT_EQ(frame.ProfitFrameLabel->text().toStdString(), GetUIText(TUIText::Profit) + ": + 0 QVX");
  // The profit text is filled in even though its label stays hidden.
  EXPECT_TRUE(frame.ProfitFrameLabel->isHidden());
  EXPECT_TRUE(frame.ProfitPercentFrameRectangle->isHidden());
}

}  // namespace
