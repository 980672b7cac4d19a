#include "Frame.StakingStatistic.h"

#include <QEvent>
#include <QHBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

namespace {

constexpr int kBarWidth = 6;

QString WillEarnText(long double apy) {
  return QString::fromStdString("+ " + FormatFixed(apy * 100, 0, 2, LocaleDecimalSeparator()) + "% " +
                                GetUIText(909));
}

}  // namespace

TStakingStatisticFrame::TStakingStatisticFrame(QWidget* parent)
    : TDrawerPanel(parent, kCornerTopLeft | kCornerTopRight) {
  ClosedBar->ActionNameLabel->setText(UIText(906));
  YouTransferLabel = MakeLabel(nullptr, {}, 24, kHeadline);
  SetTextWeightMedium(YouTransferLabel);
  WillEarnPercentLabel = MakeLabel(nullptr, QString::fromStdString("~ 0% " + GetUIText(909)), 14, kRise);
  TotalProfitTextLabel = MakeLabel(nullptr, UIText(619), 14, kSecondary);
  QVXProfitLabel = MakeLabel(nullptr, {}, 18, kRise);
  Rows->addSpacing(10);
  for (QLabel* label : {YouTransferLabel, WillEarnPercentLabel, TotalProfitTextLabel, QVXProfitLabel}) {
    label->setWordWrap(true);
    Rows->addWidget(label);
  }
  Rows->addSpacing(10);
  DaysLayout = new QWidget;
  DaysLayout->setFixedHeight(kChartHeight);
  for (int i = 0; i < kBars; ++i) {
    ProfitChartRectangles[i] = new TRectangle(DaysLayout);
    ProfitChartRectangles[i]->FillColor = kAccent;
    ProfitChartRectangles[i]->XRadius = ProfitChartRectangles[i]->YRadius = kBarWidth / 2.0;
    ProfitChartRectangles[i]->setObjectName(QString("ProfitChartRectangle%1").arg(i + 1));
  }
  DaysLayout->installEventFilter(this);
  Rows->addWidget(DaysLayout);
  auto* dates = new QHBoxLayout;
  TwoWeeksAgoLabel = MakeLabel(nullptr, QString::fromStdString(GetUIText(471) + " 8"), 12, kSecondary);
  WeekAgoLabel = MakeLabel(nullptr, QString::fromStdString(GetUIText(471) + " 14"), 12, kSecondary);
  TodayLabel = MakeLabel(nullptr, QString::fromStdString(GetUIText(471) + " 20"), 12, kSecondary);
  dates->addWidget(TwoWeeksAgoLabel);
  dates->addStretch();
  dates->addWidget(WeekAgoLabel);
  dates->addStretch();
  dates->addWidget(TodayLabel);
  Rows->addLayout(dates);
  Rows->addSpacing(20);
  CancelStakingRectangle = new TClickRectangle;
  CancelStakingLabel = SetUpTextButton(CancelStakingRectangle, UIText(910), kLightButton, kRemove);
  Rows->addWidget(CancelStakingRectangle);
  Rows->addStretch();
}

void TStakingStatisticFrame::ShowStaking(const TStaking& staking) {
  YouTransferLabel->setText(QString::fromStdString(AppCore().FormatAmount(staking.Symbol, staking.Amount, true)));
  WillEarnPercentLabel->setText(WillEarnText(staking.APY));
  QVXProfitLabel->setText(QString::fromStdString("+ " + AppCore().FormatAmount(staking.Symbol, staking.Profit, true)));
  ClosedBar->ActionNameLabel->setText(QString::fromStdString(GetUIText(906) + " #" + std::to_string(staking.ID)));
  // The newest twelve, oldest at the left.
  FProfits.fill(0);
  const size_t count = std::min<size_t>(kBars, staking.Profits.size());
  for (size_t i = 0; i < count; ++i)
    FProfits[kBars - count + i] = std::max<long double>(0, staking.Profits[staking.Profits.size() - count + i]);
  DaysLayoutResize();
}

void TStakingStatisticFrame::DaysLayoutResize() {
  const long double top = *std::max_element(FProfits.begin(), FProfits.end());
  const int gap = (DaysLayout->width() - 72) / 11;
  for (int i = 0; i < kBars; ++i) {
    const int h = top > 0 ? std::max(2, static_cast<int>(FProfits[i] / top * kChartHeight)) : 2;
    ProfitChartRectangles[i]->setGeometry(i * (kBarWidth + gap), kChartHeight - h, kBarWidth, h);
  }
}

bool TStakingStatisticFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DaysLayout && event->type() == QEvent::Resize) DaysLayoutResize();
  return TDrawerPanel::eventFilter(watched, event);
}
