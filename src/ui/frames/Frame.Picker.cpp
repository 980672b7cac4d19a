#include "Frame.Picker.h"
#include "UI.DesignTokens.h"

TPickerFrame::TPickerFrame(QWidget* parent) : TOverlayPopup(parent) {
  Rectangle1->FillColor = kWhite;
  Rectangle1->XRadius = Rectangle1->YRadius = kPanelRadius;
}

void TPickerFrame::Popup(QWidget* control, QWidget* target, TTargetPosition position) {
  for (QObject* child : Rectangle1->children()) {
    // Hidden, not unparented: the container keeps owning earlier content.
    if (child->isWidgetType() && child != control) static_cast<QWidget*>(child)->hide();
  }
  Rectangle1->show();
  ShowAt(control, target, QPoint(0, target->height()), position, {QPoint(1, 1), QSize(2, 2), 2});
}
