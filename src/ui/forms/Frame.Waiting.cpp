#include "Frame.Waiting.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "App.Intf.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"

namespace {

constexpr int kWaitingArcSide = 60;
constexpr int kWaitingPadding = 20;

}  // namespace

TWaitingFrame::TWaitingFrame() {
  hide();
  Box = new TRectangle(this);
  static_cast<TRectangle*>(Box)->FillColor = kWhite;
  static_cast<TRectangle*>(Box)->XRadius = static_cast<TRectangle*>(Box)->YRadius = kCardRadius;
  auto* column = new QVBoxLayout(Box);
  column->setContentsMargins(kWaitingPadding, kWaitingPadding, kWaitingPadding, kWaitingPadding);
  column->setSpacing(10);
  Arc = new TArcFrame;
  Arc->setFixedSize(kWaitingArcSide, kWaitingArcSide);
  Arc->CircleFillColor = 0;
  Arc->StrokeColor = kAccent;
  column->addWidget(Arc, 0, Qt::AlignHCenter);
  TitleLabel = MakeLabel(nullptr, {}, kTypeButton, kHeadline);
  TitleLabel->setWordWrap(true);
  TitleLabel->setAlignment(Qt::AlignHCenter);
  column->addWidget(TitleLabel);
  StatusLabel = MakeLabel(nullptr, "Remain: 1 min.", kTypeBody, kSecondary);
  StatusLabel->setWordWrap(true);
  StatusLabel->setAlignment(Qt::AlignHCenter);
  column->addWidget(StatusLabel);
  Button = new TClickRectangle;
  ButtonLabel = SetUpTextButton(Button, UIText(TUIText::DownloadAsSingleFile), kAccent, kWhite);
  Button->OnClick = [] { GuardedCall([] { AppCore().DoDownload(); }); };
  column->addWidget(Button);
  FHeight.Duration = kHeightDuration;
  FHeight.StartFromCurrent = true;
  FHeight.Getter = [this] { return FBoxHeight; };
  FHeight.Setter = [this](double value) {
    FBoxHeight = static_cast<int>(std::lround(value));
    Box->setGeometry(kWaitingPadding, (height() - FBoxHeight) / 2, width() - 2 * kWaitingPadding, FBoxHeight);
  };
}

void TWaitingFrame::ShowWait(const std::string& action, QWidget* form) {
  setParent(form);
  setGeometry(form->rect());
  form->installEventFilter(this);
  TitleLabel->setText(QString::fromStdString(action));
  StatusLabel->hide();
  Button->hide();
  Arc->SetEndAngle(kMinSweep);
  Arc->SetRotating(true);
  FBackKey.Install(form, [](uint16_t& key) {
    if (key == kHardwareBackKey) key = 0;
  });
  show();
  raise();
  LayoutBox();
}

void TWaitingFrame::ShowStatus(const std::string& text) {
  StatusLabel->setText(QString::fromStdString(text));
  StatusLabel->show();
  LayoutBox();
}

void TWaitingFrame::ShowButton(const std::string& text) {
  ButtonLabel->setText(QString::fromStdString(text));
  Button->show();
  LayoutBox();
}

void TWaitingFrame::DoProcess(int64_t current, int64_t total) {
  Arc->AnimateProgressTo(current, total, kMinSweep);
}

void TWaitingFrame::HideWait() {
  Arc->SetRotating(false);
  FBackKey.Restore();
  if (parentWidget() != nullptr) parentWidget()->removeEventFilter(this);
  hide();
  setParent(nullptr);
}

void TWaitingFrame::LayoutBox() {
  const int target = Box->layout()->heightForWidth(width() - 2 * kWaitingPadding) > 0
                         ? Box->layout()->heightForWidth(width() - 2 * kWaitingPadding)
                         : Box->sizeHint().height();
  if (FBoxHeight == 0) {
    FHeight.Setter(target);
    return;
  }
  FHeight.Stop();
  FHeight.StopValue = target;
  FHeight.Start();
}

bool TWaitingFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    FHeight.Setter(FBoxHeight);
  }
  return QWidget::eventFilter(watched, event);
}

void TWaitingFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ArgbColor(kVeilColor));
}
