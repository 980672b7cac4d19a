#pragma once
// The content of a stake's statistics drawer: the amount staked, the yearly
// percentage it earns, its profit so far and its last twelve profits as bars,
// and "Cancel staking".

#include <QDate>
#include <QLabel>
#include <array>
#include <functional>

#include "Frame.DrawerPanel.h"
#include "Frame.PageState.h"
#include "Staking.Types.h"
#include "UI.KitButton.h"

class TStakingStatisticFrame : public TDrawerPanel {
 public:
  static constexpr int kBars = 12;
  static constexpr int kChartHeight = 100;
  explicit TStakingStatisticFrame(QWidget* parent = nullptr);

  TLoadingStateFrame* Loading;
  // The stake's figures, its chart and the chart's dates.
  QWidget* Figures;
  QLabel* YouTransferLabel;
  QLabel* WillEarnPercentLabel;
  QLabel* TotalProfitTextLabel;
  QLabel* QVXProfitLabel;
  TEmptyStateFrame* NoProfitFrame;
  QWidget* DaysLayout;
  QWidget* DatesLayout;
  std::array<TRectangle*, kBars> ProfitChartRectangles{};
  QLabel* TodayLabel;
  QLabel* WeekAgoLabel;
  QLabel* TwoWeeksAgoLabel;
  TClickRectangle* CancelStakingRectangle;
  QLabel* CancelStakingLabel;

  // Today's date (the tests set their own).
  std::function<QDate()> Today = [] { return QDate::currentDate(); };

  // The loading state, while the stake's figures are asked for.
  void ShowWaiting();
  // The stake's own figures; the bars are its last twelve daily profits, the
  // largest one full height, or, when it earned nothing yet, a line saying so.
  void ShowStaking(const TStaking& staking);
  void DaysLayoutResize();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<long double, kBars> FProfits{};
};
