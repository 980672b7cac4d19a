/*
 * Adds an open button to the right of the copies badge and turns it into a progress arc while a
 * download is awaited. ShowOpenWait switches between the two looks and must be called with false
 * to give the button back, since DoProcess moves only the arc, even at full progress.
 */
#include "Frame.NftItemOpenBar.h"

#include <QHBoxLayout>

#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"

TNftItemOpenBarFrame::TNftItemOpenBarFrame(QWidget* parent) : TNftItemBarFrame(parent) {
  OpenButton = new TClickRectangle;
  OpenButton->FillColor = kNftBadge;
  OpenButton->XRadius = OpenButton->YRadius = 6;
  OpenButton->setFixedHeight(28);
  auto* inside = new QHBoxLayout(OpenButton);
  // The button is 30 wider than its caption.
  inside->setContentsMargins(15, 0, 15, 0);
  inside->setSizeConstraint(QLayout::SetFixedSize);
  OpenLabel =
      MakeLabel(nullptr, QString::fromStdString(GetUIText(TUIText::ButtonOpen)), kTypeSmall, kNftBadgeText);
  OpenLabel->setFixedHeight(28);
  OpenLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The caption keeps its room, so the button keeps its width under the arc.
  QSizePolicy policy = OpenLabel->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  OpenLabel->setSizePolicy(policy);
  inside->addWidget(OpenLabel);
  OpenButton->OnClick = [this] {
    // FWaiting also holds back a click that reaches OnClick by a way other than the mouse.
    if (!FWaiting && FOnOpenClick) FOnOpenClick();
  };
  FLine->addWidget(OpenButton, 0, Qt::AlignVCenter);
  // The arc lies over the caption in no layout, so PlaceCircle has to centre it.
  Circle = new TArcFrame(OpenButton);
  Circle->resize(23, 23);
  Circle->CircleFillColor = 0;
  Circle->StrokeColor = kNftBadgeText;
  Circle->StrokeThickness = 2;
  Circle->setAttribute(Qt::WA_TransparentForMouseEvents);
  Circle->hide();
}

void TNftItemOpenBarFrame::ShowOpenWait(bool on) {
  FWaiting = on;
  Circle->setVisible(on);
  Circle->Reset();
  // The arc starts at the least sweep, so something is seen turning before the first progress
  // arrives.
  if (on) Circle->SetEndAngle(kLeastSweep);
  Circle->SetRotating(on);
  OpenButton->setAttribute(Qt::WA_TransparentForMouseEvents, on);
  OpenLabel->setVisible(!on);
  PlaceCircle();
}

void TNftItemOpenBarFrame::DoProcess(int64_t total, int64_t done) {
  Circle->AnimateProgressTo(done, total, kLeastSweep);
}

void TNftItemOpenBarFrame::resizeEvent(QResizeEvent* event) {
  TNftItemBarFrame::resizeEvent(event);
  PlaceCircle();
}

void TNftItemOpenBarFrame::PlaceCircle() {
  // In a button 80 by 28 the arc of 23 lands at 28, 2, as the halves are cut off.
  Circle->move((OpenButton->width() - Circle->width()) / 2, (OpenButton->height() - Circle->height()) / 2);
}
