#include "Frame.StakingItem.h"

#include <QVBoxLayout>

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"
#include "UI.FigureLabel.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.MakeFigure.h"

namespace {

constexpr int kStakeRowRadius = 15;
constexpr int kStakeTextMargin = 20;
constexpr int kStakeIcon = 20;

}  // namespace

TStakingItemFrame::TStakingItemFrame(QWidget* parent) : TFadeWidget(parent) {
  setFixedHeight(kHeight);
  FSymbol = AppCore().GetStakingSymbol();
  FrameRectangle = new TClickRectangle(this);
  FrameRectangle->FillColor = kWhite;
  FrameRectangle->StrokeColor = kStakingStroke;
  FrameRectangle->XRadius = FrameRectangle->YRadius = kStakeRowRadius;
  FrameRectangle->OnClick = [this] { GuardedCall([this] { FrameClick(); }); };

  PositionNumberFrameLayout = new QWidget(FrameRectangle);
  PositionNumberFrameLabel = MakeLabel(PositionNumberFrameLayout, {}, kTypeBody, kHeadline);
  PositionNumberFrameLabel->setAlignment(Qt::AlignCenter);
  StatisticFrameLayout = new QWidget(FrameRectangle);
  auto* texts = new QVBoxLayout(StatisticFrameLayout);
  // Room for the end date on a second line when the row is narrowed (its
  // menu or remove button shown).
  texts->setContentsMargins(0, kSpaceSmall, 0, kSpaceSmall);
  texts->setSpacing(0);
  AmountTextFrameLabel =
      MakeLabel(nullptr, QString::fromStdString(GetUIText(TUIText::Amount)), kTypeCaption, kSecondary);
  QVXFrameLabel = MakeFigure(nullptr, {}, kTypeBody, kHeadline);
  // The end date is a figure: shown whole, smaller when the caption is long.
  StakingEndDateFrameLabel = new TFigureLabel(
      QString::fromStdString(GetUIText(TUIText::StakingEndDate) + ": "), kTypeCaption, kTypeFloor);
  SetLabelColor(StakingEndDateFrameLabel, kSecondary);
  texts->addWidget(AmountTextFrameLabel);
  texts->addWidget(QVXFrameLabel);
  texts->addWidget(StakingEndDateFrameLabel);
  MenuFrameLayout = new QWidget(FrameRectangle);
  FrameMenuPath = new TImagePanel(MenuFrameLayout, "button_menu");
  FrameCloseButtonLayout = new TClickRectangle(FrameRectangle);
  FrameCloseButtonLayout->FillColor = kRemove;
  FrameCloseButtonLayout->XRadius = FrameCloseButtonLayout->YRadius = kStakeRowRadius;
  FrameCloseButtonLayout->Corners = kCornerTopRight | kCornerBottomRight;
  FrameCloseButtonImage = new TImagePanel(FrameCloseButtonLayout, "button_close");
  FrameCloseButtonImage->PathColor = kWhite;
  FrameCloseButtonLayout->OnClick = [this] {
    GuardedCall([this] {
      if (OnRemoveAction) OnRemoveAction(this);
    });
  };
  // The row's parts pass their taps on to the row (its toggle).
  for (QWidget* part : {PositionNumberFrameLayout, StatisticFrameLayout, MenuFrameLayout})
    for (QWidget* child : part->findChildren<QWidget*>())
      child->setAttribute(Qt::WA_TransparentForMouseEvents);
  for (QWidget* part : {PositionNumberFrameLayout, StatisticFrameLayout, MenuFrameLayout})
    part->setAttribute(Qt::WA_TransparentForMouseEvents);
  FrameCloseButtonImage->setAttribute(Qt::WA_TransparentForMouseEvents);
  FrameCloseButtonLayout->hide();

  MenuLayoutFrameFloatAnimation.Duration = 0.2;
  MenuLayoutFrameFloatAnimation.StartValue = 0;
  MenuLayoutFrameFloatAnimation.StopValue = kMenuWidth;
  MenuLayoutFrameFloatAnimation.StartFromCurrent = true;
  MenuLayoutFrameFloatAnimation.Getter = [this] { return FMenuWidth; };
  MenuLayoutFrameFloatAnimation.Setter = [this](double value) {
    FMenuWidth = value;
    MenuLayoutFrameFloatAnimationProcess();
  };
  StakingItemFrameFloatAnimation.Duration = 0.2;
  StakingItemFrameFloatAnimation.StartValue = 1;
  StakingItemFrameFloatAnimation.StopValue = 0;
  StakingItemFrameFloatAnimation.Getter = [this] { return Opacity(); };
  StakingItemFrameFloatAnimation.Setter = [this](double value) { SetOpacity(value); };
  StakingItemFrameFloatAnimation.OnProcess = [this] {
    if (OnHideProcess) OnHideProcess(this);
  };
  StakingItemFrameFloatAnimation.OnFinish = [this] {
    setParent(nullptr);
    if (OnHideFinish) OnHideFinish(this);
    deleteLater();
  };
}

void TStakingItemFrame::SetStaking(const TStaking& staking, size_t count) {
  StakeID = staking.ID;
  PositionNumberFrameLabel->setText(QString::number(StakingNumberShown(staking, count)));
  QVXFrameLabel->setText(
      QString::fromStdString(AppCore().FormatAmount(staking.Symbol, staking.Amount, true)));
  StakingEndDateFrameLabel->setText(
      QString::fromStdString(GetUIText(TUIText::StakingEndDate) + ": " +
                             DEXShortDate(staking.StakeDate + static_cast<double>(staking.StakeDays))));
}

void TStakingItemFrame::ShowActions(bool visible) {
  MenuLayoutFrameFloatAnimation.StopAtCurrent();
  // Backward the animation runs from its current value down to 0.
  MenuLayoutFrameFloatAnimation.StartValue = visible ? FMenuWidth : 0;
  MenuLayoutFrameFloatAnimation.StopValue = visible ? kMenuWidth : FMenuWidth;
  MenuLayoutFrameFloatAnimation.StartFromCurrent = false;
  MenuLayoutFrameFloatAnimation.Inverse = !visible;
  MenuLayoutFrameFloatAnimation.Start();
}

void TStakingItemFrame::FrameClick() { ShowActions(MenuLayoutFrameFloatAnimation.Inverse); }

void TStakingItemFrame::StartDispose() {
  FDisposing = true;
  StakingItemFrameFloatAnimation.Start();
}

void TStakingItemFrame::SetCorners(uint8_t corners) {
  FrameRectangle->Corners = corners;
  FrameRectangle->update();
}

void TStakingItemFrame::MenuLayoutFrameFloatAnimationProcess() {
  LayoutParts();
  const double progress = FMenuWidth / kMenuWidth;
  ApplyOpacity(MenuFrameLayout, progress);
  ApplyOpacity(PositionNumberFrameLayout, progress);
}

void TStakingItemFrame::LayoutParts() {
  const double m = FMenuWidth;
  const int removeWidth = static_cast<int>((1 - m / kMenuWidth) * kRemoveWidth);
  const int numberWidth = static_cast<int>(m / kMenuWidth * kNumberWidth);
  const int textLeft =
      numberWidth + static_cast<int>((1 - numberWidth / double(kNumberWidth)) * kStakeTextMargin);
  const int w = width();
  const int h = height();
  FrameRectangle->setGeometry(rect());
  PositionNumberFrameLayout->setGeometry(0, 0, numberWidth, h);
  PositionNumberFrameLabel->setGeometry(0, 0, numberWidth, h);
  const int menuWidth = static_cast<int>(m);
  MenuFrameLayout->setGeometry(w - removeWidth - menuWidth, 0, menuWidth, h);
  FrameMenuPath->setGeometry((menuWidth - kStakeIcon) / 2, (h - kStakeIcon) / 2, kStakeIcon, kStakeIcon);
  FrameCloseButtonLayout->setVisible(removeWidth > 0);
  FrameCloseButtonLayout->setGeometry(w - removeWidth, 0, removeWidth, h);
  FrameCloseButtonImage->setGeometry((removeWidth - kStakeIcon) / 2, (h - kStakeIcon) / 2, kStakeIcon,
                                     kStakeIcon);
  StatisticFrameLayout->setGeometry(textLeft, 0, std::max(0, w - textLeft - menuWidth - removeWidth), h);
}

void TStakingItemFrame::resizeEvent(QResizeEvent*) { LayoutParts(); }
