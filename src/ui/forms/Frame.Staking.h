#pragma once
// The statistics drawer of one stake, as high as the form it is shown over
// less 89. "Cancel staking" unstakes the stake and closes it; its back
// button, a tap beside it and the hardware Back key only close it.

#include "Frame.StakingStatistic.h"
#include "UI.BottomDrawer.h"
#include "UI.Screens.h"

class TStatisticFrame : public TBottomDrawer, public IStatisticFrame {
 public:
  static constexpr int kTopGap = 89;
  explicit TStatisticFrame(QWidget* parent = nullptr);

  TStakingStatisticFrame* StakingStatistic;
  // The stake shown (its ID).
  int64_t StakeID = 0;

  // IStatisticFrame
  void ShowStatistic(TForm* form, int32_t stakingNum) override;
  void DoUpdateStakings(const TStakings& stakings) override;
};

void RegisterStatisticFrame();
