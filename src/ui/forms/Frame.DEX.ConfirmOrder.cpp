#include "Frame.DEX.ConfirmOrder.h"

#include <QEvent>
#include <QVBoxLayout>

#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.TouchAnimation.h"

TConfirmOrderFrame::TConfirmOrderFrame(QWidget* parent) : TBaseFrame(parent) {
  MainRectangle = new TRectangle(this);
  MainRectangle->FillColor = kWhite;
  MainRectangle->XRadius = MainRectangle->YRadius = kCardRadius;
  auto* column = new QVBoxLayout(MainRectangle);
  column->setContentsMargins(kScreenMargin, 24, kScreenMargin, 24);
  column->setSpacing(14);
  OrderConfirmationLabel = MakeLabel(nullptr, {}, 18, kDexHeadline);
  OrderConfirmationLabel->setAlignment(Qt::AlignCenter);
  column->addWidget(OrderConfirmationLabel);
  column->addStretch();
  ConfirmRectangle = MakeTextButton({}, kAccent, kWhite);
  ConfirmTextLabel = ConfirmRectangle->findChild<QLabel*>();
  CancelRectangle = MakeTextButton({}, kLightButton, kAccent);
  CancelLabel = CancelRectangle->findChild<QLabel*>();
  column->addWidget(ConfirmRectangle);
  column->addWidget(CancelRectangle);
  ColorAnimation.Duration = kHoverDuration;
  ColorAnimation.Setter = [this](double t) {
    ConfirmRectangle->FillColor = InterpolateColor(kAccent, kAccentHover, t);
    ConfirmRectangle->update();
  };
  for (QWidget* button : {static_cast<QWidget*>(ConfirmRectangle), static_cast<QWidget*>(CancelRectangle)})
    button->installEventFilter(this);
  setFixedHeight(kHeight);
}

void TConfirmOrderFrame::ConfirmRectangleMouseDown() { SetLabelColor(ConfirmTextLabel, kPressedWhiteText); }
void TConfirmOrderFrame::CancelRectangleMouseDown() { SetLabelColor(CancelLabel, kDexHeadline); }

bool TConfirmOrderFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == ConfirmRectangle) ConfirmRectangleMouseDown();
    if (watched == CancelRectangle) CancelRectangleMouseDown();
  }
  if (watched == ConfirmRectangle && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
    ColorAnimation.Inverse = event->type() == QEvent::Leave;
    ColorAnimation.Start();
  }
  return TBaseFrame::eventFilter(watched, event);
}

void TConfirmOrderFrame::resizeEvent(QResizeEvent*) { MainRectangle->setGeometry(rect()); }
