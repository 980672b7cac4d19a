#include "Frame.StakingState.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"

namespace {

constexpr int kStakingTopHeight = 80;
constexpr int kBarHeight = 5;

}  // namespace

TStakingStateFrame::TStakingStateFrame(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  MainFrameRectangle = new TClickRectangle(this);
  MainFrameRectangle->XRadius = MainFrameRectangle->YRadius = kBlockRadius;
  MainFrameRectangle->Corners = kCornerBottomLeft | kCornerBottomRight;
  MainFrameRectangle->StrokeColor = kStakingStroke;
  auto* column = new QVBoxLayout(MainFrameRectangle);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  TopLayout = new QWidget;
  TopLayout->setFixedHeight(kStakingTopHeight);
  auto* top = new QHBoxLayout(TopLayout);
  top->setContentsMargins(20, 0, 20, 0);
  StakingFrameImage = new TImagePanel(nullptr, "logo_staking2");
  StakingFrameImage->setFixedSize(40, 40);
  StakingFrameLabel =
      MakeLabel(nullptr, QString::fromStdString(GetUIText(TUIText::Staking)), kTypeButton, kHeadline);
  QVXAmountFrameLabel = MakeLabel(nullptr, {}, kTypeBody, kSecondaryDark);
  ProfitPercentFrameRectangle = new QWidget;
  ProfitPercentFrameLabel = MakeLabel(ProfitPercentFrameRectangle, {}, kTypeSmall, kRise);
  ProfitPercentFrameRectangle->hide();
  FrameOpenButtonPanel = new TImagePanel(nullptr, "MoreStyle");
  FrameOpenButtonPanel->setFixedSize(16, 16);
  auto* texts = new QVBoxLayout;
  texts->addWidget(StakingFrameLabel);
  texts->addWidget(QVXAmountFrameLabel);
  top->addWidget(StakingFrameImage);
  top->addLayout(texts, 1);
  top->addWidget(ProfitPercentFrameRectangle);
  top->addWidget(FrameOpenButtonPanel);
  column->addWidget(TopLayout);

  ProgressBarFrameLayout = new QWidget;
  ProgressBarFrameLayout->setFixedHeight(kHeightWithBar - kStakingTopHeight);
  auto* bar = new QVBoxLayout(ProgressBarFrameLayout);
  bar->setContentsMargins(20, 0, 20, 12);
  ProfitFrameLabel = MakeLabel(nullptr, {}, kTypeSmall, kSecondary);
  ProfitFrameLabel->hide();
  ProgressBarFrameRectangle = new TRectangle;
  ProgressBarFrameRectangle->FillColor = kProgressTrack;  // whitesmoke
  ProgressBarFrameRectangle->XRadius = ProgressBarFrameRectangle->YRadius = 2;
  ProgressBarFrameRectangle->setFixedHeight(kBarHeight);
  ProgressFrameRectangle = new TRectangle(ProgressBarFrameRectangle);
  ProgressFrameRectangle->FillColor = kAccent;
  ProgressFrameRectangle->XRadius = ProgressFrameRectangle->YRadius = 2;
  ProgressFrameRectangle->resize(0, kBarHeight);
  bar->addWidget(ProfitFrameLabel);
  bar->addStretch();
  bar->addWidget(ProgressBarFrameRectangle);
  ProgressBarFrameLayout->hide();
  column->addWidget(ProgressBarFrameLayout);
  ProgressBarFrameRectangle->installEventFilter(this);
  for (QWidget* child : MainFrameRectangle->findChildren<QWidget*>()) {
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  ProfitFrameLabel->setText(ProfitText());
}

QString TStakingStateFrame::ProfitText() const {
  return QString::fromStdString(GetUIText(TUIText::Profit) + ": + " +
                                AppCore().FormatAmount(FSymbol, FDailyProfit, true));
}

void TStakingStateFrame::resizeEvent(QResizeEvent*) {
  MainFrameRectangle->setGeometry(rect());
  ProgressBarFrameRectangleResized();
}

bool TStakingStateFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ProgressBarFrameRectangle && event->type() == QEvent::Resize)
    ProgressBarFrameRectangleResized();
  return QWidget::eventFilter(watched, event);
}

void TStakingStateFrame::SetWallet(const std::string& symbol, long double amount) {
  if (symbol != FSymbol) return;
  FAmount = amount;
  Refresh();
}

void TStakingStateFrame::SetStakingBalance(const std::string& symbol, long double amount) {
  if (symbol != FSymbol) return;
  FStakingAmount = amount;
  Refresh();
}

void TStakingStateFrame::DoUpdateStakings(const TStakings&) {}

void TStakingStateFrame::Refresh() {
  QVXAmountFrameLabel->setText(QString::fromStdString(AppCore().FormatAmount(FSymbol, FStakingAmount, true)));
  ProfitPercentFrameLabel->setText(
      QString::fromStdString("+ " + FormatFixed(FAPY * 100, 0, 2, LocaleDecimalSeparator()) + "%"));
  ProfitFrameLabel->setText(ProfitText());
  ProgressBarFrameRectangleResized();
}

void TStakingStateFrame::ProgressBarFrameRectangleResized() {
  const int barWidth = ProgressBarFrameRectangle->width();
  // A staked amount above the wallet's fills the bar and no more.
  const long double share = FAmount > 0 ? std::min<long double>(FStakingAmount / FAmount, 1) : 0;
  ProgressFrameRectangle->resize(static_cast<int>(std::lround(share * barWidth)), kBarHeight);
  const bool bar = FStakingAmount != 0 && FAmount != 0;
  ProgressBarFrameLayout->setVisible(bar);
  setFixedHeight(bar ? kHeightWithBar : kHeight);
}
