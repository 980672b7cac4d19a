#pragma once
// The staking block of the main menu: the staked amount of the staking token
// and, when the wallet holds some and part of it is staked, a bar of the
// staked share (the block grows from 80 to 105 px to show it). Balances of
// other tickers are ignored.

#include <QLabel>
#include <string>

#include "Frame.UpdateVersion.h"
#include "UI.ImagePanel.h"
#include "UI.Screens.h"

class TStakingStateFrame : public QWidget {
 public:
  static constexpr int kHeight = 80;
  static constexpr int kHeightWithBar = 105;

  explicit TStakingStateFrame(QWidget* parent = nullptr);

  // The block's card; its click is the owner's.
  TClickRectangle* MainFrameRectangle;
  QWidget* TopLayout;
  TImagePanel* StakingFrameImage;
  QLabel* StakingFrameLabel;
  QLabel* QVXAmountFrameLabel;
  QWidget* ProfitPercentFrameRectangle;
  QLabel* ProfitPercentFrameLabel;
  TImagePanel* FrameOpenButtonPanel;
  QWidget* ProgressBarFrameLayout;
  QLabel* ProfitFrameLabel;
  TRectangle* ProgressBarFrameRectangle;
  TRectangle* ProgressFrameRectangle;

  std::string FSymbol;
  long double FAmount = 0;
  long double FStakingAmount = 0;
  long double FTotalProfit = 0;
  long double FDailyProfit = 0;
  long double FAPY = 0;
  int32_t FProfitLeftDays = 0;

  void SetStakingSymbol(const std::string& symbol) { FSymbol = symbol; }
  void SetWallet(const std::string& symbol, long double amount);
  void SetStakingBalance(const std::string& symbol, long double amount);
  // The list changes nothing shown here.
  void DoUpdateStakings(const TStakings& stakings);
  void ProgressBarFrameRectangleResized();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refresh();
  QString ProfitText() const;
};
