#pragma once
// One stake in the staking list: its number, amount and end date, and at the
// right the menu icon. A tap on the row slides the menu icon out and the
// remove button in (the number column gives way); the next tap brings them
// back. The remove button fires OnRemoveAction; StartDispose fades the row
// out over 0.2 s, after which it leaves its list and is freed.

#include <QLabel>
#include <functional>

#include "Staking.Types.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.ValueAnimation.h"

class TStakingItemFrame : public TFadeWidget {
 public:
  static constexpr int kHeight = 80;
  static constexpr int kMenuWidth = 46;
  static constexpr int kNumberWidth = 45;
  static constexpr int kRemoveWidth = 92;
  explicit TStakingItemFrame(QWidget* parent = nullptr);

  TClickRectangle* FrameRectangle;
  QWidget* PositionNumberFrameLayout;
  QLabel* PositionNumberFrameLabel;
  QWidget* StatisticFrameLayout;
  QLabel* AmountTextFrameLabel;
  QLabel* QVXFrameLabel;
  QLabel* StakingEndDateFrameLabel;
  QWidget* MenuFrameLayout;
  TImagePanel* FrameMenuPath;
  TClickRectangle* FrameCloseButtonLayout;
  TImagePanel* FrameCloseButtonImage;
  TValueAnimation MenuLayoutFrameFloatAnimation;
  TValueAnimation StakingItemFrameFloatAnimation;

  std::function<void(TStakingItemFrame*)> OnRemoveAction;
  std::function<void(TStakingItemFrame*)> OnHideProcess;
  std::function<void(TStakingItemFrame*)> OnHideFinish;
  // The stake's ID.
  int64_t StakeID = 0;

  // `staking` as one of the `count` stakes handed over with it.
  void SetStaking(const TStaking& staking, size_t count);
  // true: toward the menu icon; false: toward the remove button.
  void ShowActions(bool visible);
  void StartDispose();
  bool Disposing() const { return FDisposing; }
  uint8_t Corners() const { return FrameRectangle->Corners; }
  void SetCorners(uint8_t corners);
  double MenuWidth() const { return FMenuWidth; }
  void FrameClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void MenuLayoutFrameFloatAnimationProcess();
  void LayoutParts();
  std::string FSymbol;
  double FMenuWidth = kMenuWidth;
  bool FDisposing = false;
};
