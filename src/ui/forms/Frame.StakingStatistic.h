#pragma once
// The content of a stake's statistics drawer: the amount staked, the yearly
// percentage it earns, its profit so far and its last twelve profits as bars,
// and "Cancel staking".

#include <QLabel>
#include <array>

#include "Frame.DrawerPanel.h"
#include "Staking.Types.h"
#include "UI.KitButton.h"

class TStakingStatisticFrame : public TDrawerPanel {
 public:
  static constexpr int kBars = 12;
  static constexpr int kChartHeight = 100;
  explicit TStakingStatisticFrame(QWidget* parent = nullptr);

  QLabel* YouTransferLabel;
  QLabel* WillEarnPercentLabel;
  QLabel* TotalProfitTextLabel;
  QLabel* QVXProfitLabel;
  QWidget* DaysLayout;
  std::array<TRectangle*, kBars> ProfitChartRectangles{};
  QLabel* TodayLabel;
  QLabel* WeekAgoLabel;
  QLabel* TwoWeeksAgoLabel;
  TClickRectangle* CancelStakingRectangle;
  QLabel* CancelStakingLabel;

  // The stake's own figures; the bars are its last twelve profits, the
  // largest one full height.
  void ShowStaking(const TStaking& staking);
  void DaysLayoutResize();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<long double, kBars> FProfits{};
};
