#include "Frame.Staking.h"

#include "App.Intf.h"
#include "UI.Application.h"
#include "UI.SendingButton.h"

TStatisticFrame::TStatisticFrame(QWidget* parent) : TBottomDrawer(parent) {
  DrawerHeight = [](int formHeight) { return formHeight - kTopGap; };
  StakingStatistic = new TStakingStatisticFrame(MultiView1);
  StakingStatistic->ClosedBar->BackButton->OnClick = [this] { Close(); };
  StakingStatistic->CancelStakingRectangle->OnClick = [this] {
    GuardedCall([this] {
      SendAnnounced([this] { AppCore().UnstakeToken(StakeID); });
      Close();
    });
  };
  // Hidden, the drawer leaves its form.
  OnHidden = [this] { setParent(nullptr); };
  GuardedCall([] { AppCore().UpdateWallets(); });
}

void TStatisticFrame::ShowStatistic(TForm* form, int32_t stakingNum) {
  if (!ShowOver(form)) return;
  StakeID = stakingNum;
  // The figures of the stake shown before are not this one's.
  StakingStatistic->ShowWaiting();
  AppCore().UpdateStaking();
}

void TStatisticFrame::DoUpdateStakings(const TStakings& stakings) {
  for (const TStaking& staking : stakings)
    if (staking.ID == StakeID) return StakingStatistic->ShowStaking(staking);
}

void RegisterStatisticFrame() {
  RegisterFrame(TFrameSlot::Statistic, [] { return new TStatisticFrame; });
}
