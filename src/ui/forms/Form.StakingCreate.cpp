#include "Form.StakingCreate.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "Lib.FormatString.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.PinnedAction.h"
#include "UI.SendingButton.h"
#include "UI.StakingScreens.h"

namespace {

// The slider's usable track runs from x = 5 to x = W - 10.
constexpr qreal kTrackStart = 5;
constexpr qreal kTrackEndGap = 10;
constexpr int kSliderHeight = 30;
constexpr int kTrackHeight = 6;
constexpr int kKnobSide = 20;
constexpr long double kMinimumStakeShown = 10;

}  // namespace

TStakingCreateForm::TStakingCreateForm() {
  FSymbol = AppCore().GetStakingSymbol();
  QVBoxLayout* column = MakeFormPage(this, kWhite);
  NavigationBar = new TStakingNavigationBarFrame;
  column->addWidget(NavigationBar);

  QVBoxLayout* rows = nullptr;
  VertScrollBox =
      AddControlledScrollBox(this, column, rows, TPageScroll::Vertical, {kScreenMargin, 0, kScreenMargin, 0});
  rows->setSpacing(8);

  StakingLabel = MakeLabel(nullptr, UIText(TUIText::Staking), kTypeHeadline, kHeadline);
  rows->addWidget(StakingLabel);
  BalanceTextLabel =
      MakeLabel(nullptr, QString::fromStdString(FormatUIText(TUIText::WalletBalanceOf, {FSymbol})),
                kTypeSmall, kSecondary);
  QVXBalanceLabel = MakeLabel(nullptr, {}, kTypeTitle, kHeadline);
  USDBalanceLabel = MakeLabel(nullptr, {}, kTypeSmall, kSecondary);
  for (QLabel* label : {BalanceTextLabel, QVXBalanceLabel, USDBalanceLabel}) rows->addWidget(label);
  rows->addSpacing(8);
  AmountToStakeLabel = MakeLabel(nullptr, UIText(TUIText::StakingAmount), kTypeSmall, kSecondary);
  StakingAmountLabel = MakeLabel(nullptr, {}, kTypeTitle, kHeadline);
  rows->addWidget(AmountToStakeLabel);
  rows->addWidget(StakingAmountLabel);

  ProgressLayout = new QWidget;
  ProgressLayout->setFixedHeight(kSliderHeight);
  FullProgressRectangle = new TRectangle(ProgressLayout);
  FullProgressRectangle->FillColor = kStroke;
  FullProgressRectangle->XRadius = FullProgressRectangle->YRadius = kTrackHeight / 2.0;
  ProgressRectangle = new TRectangle(FullProgressRectangle);
  ProgressRectangle->FillColor = kAccent;
  ProgressRectangle->XRadius = ProgressRectangle->YRadius = kTrackHeight / 2.0;
  ProgressPointCircle = new TRectangle(ProgressLayout);
  ProgressPointCircle->FillColor = kAccent;
  ProgressPointCircle->XRadius = ProgressPointCircle->YRadius = kKnobSide / 2.0;
  ProgressPointCircle->resize(kKnobSide, kKnobSide);
  for (QWidget* part : {static_cast<QWidget*>(FullProgressRectangle),
                        static_cast<QWidget*>(ProgressRectangle), static_cast<QWidget*>(ProgressPointCircle)})
    part->setAttribute(Qt::WA_TransparentForMouseEvents);
  ProgressLayout->installEventFilter(this);
  rows->addWidget(ProgressLayout);
  auto* ends = new QHBoxLayout;
  BeginQVXLabel = MakeLabel(nullptr, {}, kTypeCaption, kSecondary);
  EndQVXLabel = MakeLabel(nullptr, {}, kTypeCaption, kSecondary);
  ends->addWidget(BeginQVXLabel);
  ends->addStretch();
  ends->addWidget(EndQVXLabel);
  rows->addLayout(ends);

  auto* amountRow = new QHBoxLayout;
  amountRow->setSpacing(8);
  AmountEdit = new QLineEdit;
  SetPrompt(AmountEdit, UIText(TUIText::EnterAmount));
  AmountEdit->setFixedHeight(44);
  SetWidgetFontSize(AmountEdit, kTypeBody);
  ApplyAppStyle(AmountEdit, "UEditStyle");
  AmountEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.,]*"), AmountEdit));
  QObject::connect(AmountEdit, &QLineEdit::textChanged, this,
                   [this](const QString& text) { GuardedCall([&] { AmountEditChangeTracking(text); }); });
  QObject::connect(AmountEdit, &QLineEdit::returnPressed, AmountEdit, [this] { AmountEdit->clearFocus(); });
  AmountEdit->installEventFilter(this);
  AmountEditButtonRectangle = new TClickRectangle;
  QLabel* maxLabel =
      SetUpTextButton(AmountEditButtonRectangle, UIText(TUIText::ButtonMax), kLightButton, kAccent);
  AmountEditButtonRectangle->setFixedSize(maxLabel->sizeHint().width() + 24, 44);
  AmountEditButtonRectangle->OnClick = [this] { GuardedCall([this] { AmountEditButtonRectangleClick(); }); };
  amountRow->addWidget(AmountEdit, 1);
  amountRow->addWidget(AmountEditButtonRectangle);
  rows->addLayout(amountRow);

  StakingTimePeriodTextLabel = MakeLabel(nullptr, UIText(TUIText::Period), kTypeSmall, kSecondary);
  rows->addWidget(StakingTimePeriodTextLabel);
  StakingTimeRectangle = new TClickRectangle;
  StakingTimeLabel = SetUpTextButton(StakingTimeRectangle, {}, kLightButton, kHeadline);
  StakingTimeRectangle->OnClick = [this] { GuardedCall([this] { StakingTimeRectangleClick(); }); };
  rows->addWidget(StakingTimeRectangle);
  RequirementLabel = MakeLabel(
      nullptr,
      // Without a staking token yet there is no ticker to name: the figure alone.
      QString::fromStdString(FormatUIText(
          TUIText::MinimumStake, {AppCore().FormatAmount(FSymbol, kMinimumStakeShown, !FSymbol.empty())})),
      kTypeCaption, kSecondary);
  RequirementLabel->setWordWrap(true);
  rows->addWidget(RequirementLabel);
  AddButtonRectangle = new TClickRectangle;
  AddButtonTextLabel = SetUpTextButton(AddButtonRectangle, UIText(TUIText::AddNewStake), kAccent, kWhite);
  AddButtonRectangle->OnClick = [this] { GuardedCall([this] { AddButtonRectangleClick(); }); };
  BottomBoundaryRectangle = new TKeyboardSpacer(10);
  BottomBoundaryRectangle->Animation.OnFinish = [this] {
    if (focusWidget() != nullptr) ScrollBoxScrollTo(VertScrollBox, 0, 180, true);
  };
  rows->addWidget(BottomBoundaryRectangle);
  rows->addStretch();
  SetTextWeightMediumAll({StakingLabel, StakingAmountLabel, AddButtonTextLabel});
  PinActions(column, AddButtonRectangle);

  NavigationFrame = new TNavigationFrame;
  NavigationFrame->setFixedHeight(TNavigationFrame::kHeight);
  column->addWidget(NavigationFrame);

  PeriodMultiView = new TBottomDrawer(this);
  PeriodMultiView->DrawerHeight = [](int) { return kPeriodDrawerHeight; };
  StakingTimeFrame = new TStakingTimeFrame(PeriodMultiView->MultiView1);
  for (TClickRectangle* option : StakingTimeFrame->MonthOptions()) {
    option->FillColor = kWhite;
    option->OnClick = [this, option] {
      SetStakingTimeMonths(TStakingTimeFrame::OptionTag(option));
      PeriodMultiView->Close();
    };
  }
  for (TClickRectangle* option : StakingTimeFrame->DayOptions()) {
    option->FillColor = kWhite;
    option->hide();
    option->OnClick = [this, option] {
      SetStakingTimeDays(TStakingTimeFrame::OptionTag(option));
      PeriodMultiView->Close();
    };
  }
  SetStakingTimeMonths(1);

  OnVirtualKeyboard(this, [this](bool shown, int height) {
    BottomBoundaryRectangle->AnimateTo(shown ? std::max(10, height - TNavigationFrame::kHeight) : 10);
  });
  OnShow = [this] {
    FValue = FRangeStart;
    RedrawSlider();
    UpdateEdit();
  };
  UpdateBalanceLabels();
  FollowStakingBalances(this, FBalances, FStakes);
}

void TStakingCreateForm::SetWallet(const std::string& symbol, long double amount) {
  if (symbol != FSymbol) return;
  FAmount = amount;
  SetRange(StakeRange(FAmount, FStakingAmount));
  UpdateBalanceLabels();
}

void TStakingCreateForm::SetStakingBalance(const std::string& symbol, long double amount) {
  if (symbol != FSymbol) return;
  FStakingAmount = amount;
  SetRange(StakeRange(FAmount, FStakingAmount));
  UpdateBalanceLabels();
}

void TStakingCreateForm::SetRange(const TStakeRange& range) {
  FRangeStart = range.Start;
  FRangeEnd = range.End;
}

void TStakingCreateForm::UpdateBalanceLabels() {
  QVXBalanceLabel->setText(QString::fromStdString(AppCore().FormatAmount(FSymbol, FAmount, true)));
  USDBalanceLabel->setText(USDValueText(FSymbol, FAmount));
  BeginQVXLabel->setText(QString::fromStdString(AppCore().FormatAmount(FSymbol, FRangeStart, true)));
  EndQVXLabel->setText(QString::fromStdString(AppCore().FormatAmount(FSymbol, FRangeEnd, true)));
}

void TStakingCreateForm::SetStakingTimeMonths(uint32_t months) {
  const QString text = StakingMonthsText(static_cast<int>(months));
  if (!text.isEmpty()) StakingTimeLabel->setText(text);
  FStakeMonths = months;
  FStakeDays = 0;
}

void TStakingCreateForm::SetStakingTimeDays(uint32_t days) {
  const QString text = StakingDaysText(static_cast<int>(days));
  if (!text.isEmpty()) StakingTimeLabel->setText(text);
  FStakeMonths = 0;
  FStakeDays = days;
}

void TStakingCreateForm::SlideTo(qreal x) {
  const qreal w = ProgressLayout->width();
  x = std::clamp(x, kTrackStart, std::max(kTrackStart, w - kTrackEndGap));
  StopScrollMoving(VertScrollBox);
  long double fraction = 0;
  const qreal usable = w - kTrackStart - kTrackEndGap;
  if (x > kTrackStart && usable > 0) fraction = static_cast<long double>((x - kTrackStart) / usable);
  if (x >= w - kTrackEndGap) fraction = 1;
  FValue = StakeAtFraction({FRangeStart, FRangeEnd}, fraction);
  RedrawSlider();
  UpdateEdit();
}

void TStakingCreateForm::RedrawSlider() {
  const qreal w = ProgressLayout->width();
  const qreal usable = std::max<qreal>(0, w - kTrackStart - kTrackEndGap);
  const qreal filled =
      kTrackStart + static_cast<qreal>(StakeFillFraction({FRangeStart, FRangeEnd}, FValue)) * usable;
  const int top = (kSliderHeight - kTrackHeight) / 2;
  FullProgressRectangle->setGeometry(0, top, static_cast<int>(w), kTrackHeight);
  ProgressRectangle->setGeometry(0, 0, static_cast<int>(std::lround(filled)), kTrackHeight);
  ProgressPointCircle->move(ProgressRectangle->width() - kKnobSide / 2, (kSliderHeight - kKnobSide) / 2);
  StakingAmountLabel->setText(QString::fromStdString(AppCore().FormatAmount(FSymbol, FValue, true)));
}

void TStakingCreateForm::UpdateEdit() {
  const QSignalBlocker detached(AmountEdit);
  AmountEdit->setText(FValue > 0 ? QString::fromStdString(FormatAmount(FValue, 10)) : QString());
  AmountEdit->deselect();
  AmountEdit->end(false);
}

void TStakingCreateForm::AmountEditChangeTracking(const QString& text) {
  FValue = ParseFloatDef(text.toStdString(), FRangeStart);
  RedrawSlider();
}

void TStakingCreateForm::AmountEditButtonRectangleClick() {
  FValue = FRangeEnd;
  RedrawSlider();
  UpdateEdit();
}

void TStakingCreateForm::StakingTimeRectangleClick() { PeriodMultiView->ShowOver(this); }

uint32_t TStakingCreateForm::PeriodDays() const {
  if (FStakeDays != 0) return FStakeDays;
  return static_cast<uint32_t>(StakeDaysForMonths(Now(), static_cast<int>(FStakeMonths)));
}

void TStakingCreateForm::AddButtonRectangleClick() {
  const long double amount = ParseFloat(AmountEdit->text().toStdString());
  // The screen goes back as the stake goes: the toasts tell how it went.
  SendAnnounced([&] { AppCore().StakeToken(FSymbol, amount, 0, static_cast<int32_t>(PeriodDays())); });
  UI().Backward();
}

bool TStakingCreateForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == ProgressLayout) {
    if (type == QEvent::Resize) RedrawSlider();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (type == QEvent::MouseButtonPress || (mouse->buttons() & Qt::LeftButton)) {
        GuardedCall([&] { SlideTo(mouse->position().x()); });
        return true;
      }
    }
  }
  // A tap on an edit holding exactly "0" empties it.
  if (watched == AmountEdit && type == QEvent::MouseButtonPress && AmountEdit->text() == "0")
    AmountEdit->clear();
  return TBaseForm::eventFilter(watched, event);
}

void RegisterStakingCreateScreen() {
  RegisterScreen(TScreenSlot::StakingCreate, [] { return new TStakingCreateForm; });
}
