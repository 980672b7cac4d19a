/*
 * Covers a form with either a connection error or a notice that the DEX is not configured, and
 * decides on the way out whether the DEX screens are left. Both ways in show the overlay first and
 * then choose its look through ShowState. Both ways out run the same base Hide and differ only in
 * FNotReady, which ShowAnimationFinish reads once the animation is over.
 */
#include "Frame.DEX.ConnectionWaiting.h"

#include <QHBoxLayout>

#include "UI.DesignTokens.h"
#include "UI.Form.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.Path.h"

namespace {

constexpr int kWaitingMarkSide = 56;
constexpr int kWaitingArcSide = 24;

}  // namespace

TConnectionWaitingFrame::TConnectionWaitingFrame() : TDEXOverlayFrame(TUIText::GoBack) {
  Rectangle3 = new TRectangle;
  Rectangle3->FillColor = kDexSell;
  Rectangle3->XRadius = Rectangle3->YRadius = kWaitingMarkSide / 2.0;
  Rectangle3->setFixedSize(kWaitingMarkSide, kWaitingMarkSide);
  auto* cross = new TPath(Rectangle3);
  cross->Data = KitIcon("close");
  cross->SetFillColor(kWhite);
  // An inset of 14 on each side leaves the cross 56 - 28 = 28 wide, centred in the circle.
  cross->setGeometry(14, 14, kWaitingMarkSide - 28, kWaitingMarkSide - 28);
  Content->addWidget(Rectangle3, 0, Qt::AlignHCenter);
  ConnectionErrorLabel = MakeLabel(nullptr, UIText(TUIText::ConnectionError), kTypeButton, kDexHeadline);
  ConnectionErrorLabel->setAlignment(Qt::AlignHCenter);
  ConnectionErrorLabel->setWordWrap(true);
  SetTextWeightMedium(ConnectionErrorLabel);
  Content->addWidget(ConnectionErrorLabel);
  // The arc and its caption share this parent, so ShowState hides or shows them with one call.
  FReconnection = new QWidget;
  auto* reconnection = new QHBoxLayout(FReconnection);
  reconnection->setContentsMargins(0, 0, 0, 0);
  reconnection->addStretch();
  ArcFrame = new TArcFrame;
  ArcFrame->setFixedSize(kWaitingArcSide, kWaitingArcSide);
  ArcFrame->CircleFillColor = 0;
  ArcFrame->StrokeColor = kAccent;
  ArcFrame->StrokeThickness = 3;
  ArcFrame->SetCancelVisible(false);
  reconnection->addWidget(ArcFrame);
  ReconnectionLabel = MakeLabel(nullptr, UIText(TUIText::Reconnection) + "...", kTypeSmall, kDexSecondary);
  reconnection->addWidget(ReconnectionLabel);
  reconnection->addStretch();
  Content->addWidget(FReconnection);
}

void TConnectionWaitingFrame::ShowState(bool configured) {
  ConnectionErrorLabel->setText(UIText(configured ? TUIText::ConnectionError : TUIText::DEXNotConfigured));
  FReconnection->setVisible(configured);
  ArcFrame->SetSpinning(configured);
}

void TConnectionWaitingFrame::ConnectWaiting(TForm* form) {
  if (!ShowOver(form)) return;
  ShowState(true);
}

void TConnectionWaitingFrame::NotConfigured(TForm* form) {
  if (!ShowOver(form)) return;
  ShowState(false);
}

void TConnectionWaitingFrame::Ready() {
  FNotReady = false;
  // The base is named explicitly: a plain Hide() would run the override below, which sets
  // FNotReady again and would make the end of the animation leave the screens.
  TDEXOverlayFrame::Hide();
}

void TConnectionWaitingFrame::Hide() {
  FNotReady = true;
  TDEXOverlayFrame::Hide();
}

void TConnectionWaitingFrame::ShowAnimationFinish() {
  ArcFrame->SetSpinning(false);
  // The base finishes its own work before Cancel changes the screen.
  TDEXOverlayFrame::ShowAnimationFinish();
  if (FNotReady) UI().Cancel();
}

void RegisterConnectionWaitingFrame() {
  RegisterFrame(TFrameSlot::ConnectionWaiting, [] { return new TConnectionWaitingFrame; });
}
