/*
 * Lays out a dot and a caption against the right edge and recolours both from one online flag. The
 * constructor ends with SetStatus, so the text, the colours and FOnline agree before the owner
 * reports a state. The row takes no mouse events, so a press goes to whatever lies beneath it.
 */
#include "Frame.DEX.ConnectionStatus.h"

#include <QHBoxLayout>

#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

namespace {

constexpr int kStatusDotSide = 4;

}  // namespace

TDEXConnectionStatusFrame::TDEXConnectionStatusFrame(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kScreenMargin, 0, kScreenMargin, 0);
  row->setSpacing(4);
  row->addStretch();
  ServerStatusCircle = new TRectangle;
  ServerStatusCircle->setFixedSize(kStatusDotSide, kStatusDotSide);
  // Half the side as the radius, 4 / 2.0 = 2, makes the square a circle.
  ServerStatusCircle->XRadius = ServerStatusCircle->YRadius = kStatusDotSide / 2.0;
  row->addWidget(ServerStatusCircle, 0, Qt::AlignVCenter);
  ServerStatusLabel = MakeLabel(nullptr, {}, kTypeFloor, kDexBuy);
  ServerStatusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(ServerStatusLabel);
  SetStatus(true);
}

void TDEXConnectionStatusFrame::SetStatus(bool online) {
  FOnline = online;
  const uint32_t color = online ? kDexBuy : kDexConnecting;
  ServerStatusLabel->setText(UIText(online ? TUIText::StatusConnected : TUIText::StatusConnecting));
  SetLabelColor(ServerStatusLabel, color);
  ServerStatusCircle->FillColor = color;
  ServerStatusCircle->update();
}
