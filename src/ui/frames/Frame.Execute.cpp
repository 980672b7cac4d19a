/*
 * Covers a parent widget with a veil and a rotating arc, and hooks its keys while shown. Show
 * attaches the overlay to the parent and installs the key hook, DoProcess moves the arc, and Hide
 * restores the hook, so each Show needs its Hide.
 */
#include "Frame.Execute.h"
#include "UI.DesignTokens.h"

#include <algorithm>

TExecuteFrame::TExecuteFrame(QWidget* parent) : QWidget(parent) {
  Rectangle3 = new TRectangle(this);
  Rectangle3->FillColor = kWhiteVeil;
  Circle = new TArcFrame(this);
  Circle->resize(50, 50);
  Circle->CircleFillColor = kExecuteCircle;
  Circle->StrokeThickness = 3;
  Circle->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TExecuteFrame::resizeEvent(QResizeEvent*) {
  Rectangle3->setGeometry(rect());
  Circle->move((width() - Circle->width()) / 2, (height() - Circle->height()) / 2);
}

void TExecuteFrame::Show(QWidget* parent) {
  // Puts the arc back to 12 o'clock with a 1-degree sweep, so progress from an earlier run is not
  // shown again.
  Reset();
  setParent(parent);
  setGeometry(parent->rect());
  show();
  raise();
  Circle->SetRotating(true);
  FKeyUp.Install(this, [this](uint16_t& key) { FrameKeyUp(key); });
  setFocusPolicy(Qt::StrongFocus);
  setFocus();
}

void TExecuteFrame::Reset() {
  Circle->Reset();
  Circle->SetEndAngle(1);
}

void TExecuteFrame::DoProcess(int64_t size, int64_t position) {
  const double angle = size > 0 ? static_cast<double>(position) * 360 / static_cast<double>(size) : 0;
  // Position 50 of 200 gives 90 degrees; position 0 gives 1, which keeps a sliver of the arc
  // visible.
  Circle->AnimateEndAngleTo(std::max(1.0, angle));
}

void TExecuteFrame::Hide() {
  ClearFormFocus(this);
  FKeyUp.Restore();
  // Hidden, not unparented: the parent keeps owning the overlay.
  hide();
}

void TExecuteFrame::FrameKeyUp(uint16_t& key) {
  if (key != kHardwareBackKey || !Circle->CancelVisible()) return;
  key = 0;
  Circle->DoCancel();
}
