#include "Frame.StakingStatistic.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DEXText.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FigureLabel.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.MakeFigure.h"

namespace {

constexpr int kBarWidth = 6;

QString WillEarnText(long double apy) {
  return QString::fromStdString("+ " + FormatFixed(apy * 100, 0, 2, LocaleDecimalSeparator()) + "% " +
                                GetUIText(TUIText::WillEarn));
}

}  // namespace

TStakingStatisticFrame::TStakingStatisticFrame(QWidget* parent)
    : TDrawerPanel(parent, kCornerTopLeft | kCornerTopRight) {
  // The title names the stake by its number: drawn smaller rather than on two
  // lines beside the cross, the number never cut from it.
  auto* title = new TFigureLabel(UIText(TUIText::StakingStatistics), kTypeTitle, kTypeFloor);
  title->setAlignment(ClosedBar->ActionNameLabel->alignment());
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  title->setMinimumHeight(TClosedBarFrame::kHeight);
  SetLabelColor(title, kHeadline);
  SetTextWeightMedium(title);
  delete ClosedBar->layout()->replaceWidget(ClosedBar->ActionNameLabel, title);
  delete ClosedBar->ActionNameLabel;
  ClosedBar->ActionNameLabel = title;
  // A long amount is drawn smaller, then wraps whole: its unit never stands
  // on a line of its own.
  YouTransferLabel = MakeFigure(nullptr, {}, kTypeHeadline, kHeadline, kTypeTitle);
  SetTextWeightMedium(YouTransferLabel);
  WillEarnPercentLabel =
      MakeLabel(nullptr, QString::fromStdString("~ 0% " + GetUIText(TUIText::WillEarn)), kTypeSmall, kRise);
  TotalProfitTextLabel = MakeLabel(nullptr, UIText(TUIText::TotalProfit), kTypeSmall, kSecondary);
  QVXProfitLabel = MakeFigure(nullptr, {}, kTypeButton, kRise, kTypeBody);
  for (QLabel* label : {YouTransferLabel, QVXProfitLabel}) label->setProperty("ztRole", "figure");
  // Until the stake's figures arrive the drawer says it is asking for them.
  QVBoxLayout* figures = AddLoadingAndContent(Rows, 6, Loading, Figures);
  figures->addSpacing(10);
  for (QLabel* label : {YouTransferLabel, WillEarnPercentLabel, TotalProfitTextLabel, QVXProfitLabel}) {
    label->setWordWrap(true);
    figures->addWidget(label);
  }
  figures->addSpacing(10);
  // A stake that earned nothing yet has no bars to draw.
  NoProfitFrame = new TEmptyStateFrame("clock", UIText(TUIText::NoProfitYet));
  NoProfitFrame->setFixedHeight(kChartHeight);
  figures->addWidget(NoProfitFrame);
  DaysLayout = new QWidget;
  DaysLayout->setFixedHeight(kChartHeight);
  for (int i = 0; i < kBars; ++i) {
    ProfitChartRectangles[i] = new TRectangle(DaysLayout);
    ProfitChartRectangles[i]->FillColor = kAccent;
    ProfitChartRectangles[i]->XRadius = ProfitChartRectangles[i]->YRadius = kBarWidth / 2.0;
    ProfitChartRectangles[i]->setObjectName(QString("ProfitChartRectangle%1").arg(i + 1));
  }
  DaysLayout->installEventFilter(this);
  figures->addWidget(DaysLayout);
  DatesLayout = new QWidget;
  auto* dates = new QHBoxLayout(DatesLayout);
  dates->setContentsMargins(0, 0, 0, 0);
  TwoWeeksAgoLabel = MakeLabel(nullptr, {}, kTypeCaption, kSecondary);
  WeekAgoLabel = MakeLabel(nullptr, {}, kTypeCaption, kSecondary);
  TodayLabel = MakeLabel(nullptr, {}, kTypeCaption, kSecondary);
  dates->addWidget(TwoWeeksAgoLabel);
  dates->addStretch();
  dates->addWidget(WeekAgoLabel);
  dates->addStretch();
  dates->addWidget(TodayLabel);
  figures->addWidget(DatesLayout);
  Rows->addSpacing(20);
  CancelStakingRectangle = new TClickRectangle;
  CancelStakingLabel =
      SetUpTextButton(CancelStakingRectangle, UIText(TUIText::CancelStaking), kLightButton, kRemove);
  Rows->addWidget(CancelStakingRectangle);
  Rows->addStretch();
  ShowWaiting();
}

// Nothing to cancel from until the stake's figures say it is still there.
void TStakingStatisticFrame::ShowWaiting() {
  Loading->show();
  Figures->hide();
  CancelStakingRectangle->setEnabled(false);
}

void TStakingStatisticFrame::ShowStaking(const TStaking& staking) {
  YouTransferLabel->setText(
      QString::fromStdString(AppCore().FormatAmount(staking.Symbol, staking.Amount, true)));
  WillEarnPercentLabel->setText(WillEarnText(staking.APY));
  QVXProfitLabel->setText(
      QString::fromStdString("+ " + AppCore().FormatAmount(staking.Symbol, staking.Profit, true)));
  ClosedBar->ActionNameLabel->setText(
      QString::fromStdString(GetUIText(TUIText::StakingStatistics) + " #" + std::to_string(staking.ID)));
  // The newest twelve, oldest at the left.
  FProfits.fill(0);
  const size_t count = std::min<size_t>(kBars, staking.Profits.size());
  for (size_t i = 0; i < count; ++i)
    FProfits[kBars - count + i] =
        std::max<long double>(0, staking.Profits[staking.Profits.size() - count + i]);
  const bool earned = *std::max_element(FProfits.begin(), FProfits.end()) > 0;
  NoProfitFrame->setVisible(!earned);
  DaysLayout->setVisible(earned);
  DatesLayout->setVisible(earned);
  // One bar a day, today's at the right.
  const QDate today = Today();
  const std::pair<QLabel*, int> dates[] = {
      {TwoWeeksAgoLabel, kBars - 1}, {WeekAgoLabel, kBars / 2}, {TodayLabel, 0}};
  for (const auto& [label, daysAgo] : dates)
    label->setText(QString::fromStdString(
        DEXShortDate(DEXQtToDateTime(QDateTime(today.addDays(-daysAgo), QTime(12, 0))))));
  Loading->hide();
  Figures->show();
  CancelStakingRectangle->setEnabled(true);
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
