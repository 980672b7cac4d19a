/*
 * Shows a control through the base popup on a white, slightly rounded panel, passing the target's
 * height less 5 px as the vertical offset.
 */
#include "Frame.ControlPopup.h"
#include "UI.DesignTokens.h"

TPopupFrame::TPopupFrame(QWidget* parent) : TOverlayPopup(parent) {
  Rectangle1->FillColor = kWhite;
  Rectangle1->XRadius = Rectangle1->YRadius = 2;
}

void TPopupFrame::Popup(QWidget* control, QWidget* target, TTargetPosition position) {
  if (position == TTargetPosition::Inside) position = TTargetPosition::Leading;
  ShowAt(control, target, QPoint(0, target->height() - 5), position, {QPoint(18, 20), QSize(40, 50), 4});
}
