/*
 * Puts a pill with two tool buttons and a divider into the action place of the back bar, and sends
 * their clicks to the application's UI object.
 */
#include "Frame.ActionsNavigationBar.h"

#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Intf.h"

TActionsNavigationBarFrame::TActionsNavigationBarFrame(QWidget* parent) : TNavigationBarFrame(parent) {
  MenuArea = new TRectangle;
  MenuArea->FillColor = kBarPill;
  MenuArea->XRadius = MenuArea->YRadius = 14;
  MenuArea->setFixedSize(kPillWidth, kPillHeight);
  ToolButton1 = new TToolButton(MenuArea);
  ToolButton1->Image->StyleLookup = "button_menu";
  ToolButton1->setGeometry(6, 0, 28, kPillHeight);
  ToolButton1->OnClick = [this] { ToolButton1Click(); };
  DivRectangle = new TRectangle(MenuArea);
  DivRectangle->FillColor = kDivider;
  // The divider spans x 37 to 39, 3 px from the first button's end at 34 and from the second's
  // start at 42; 6 px above and below centre it in the 30 px pill.
  DivRectangle->setGeometry(37, 6, 2, 18);
  ToolButton2 = new TToolButton(MenuArea);
  ToolButton2->Image->StyleLookup = "button_close";
  ToolButton2->setGeometry(42, 0, 28, kPillHeight);
  ToolButton2->OnClick = [this] { ToolButton2Click(); };
  PlaceAction(MenuArea, Qt::AlignRight | Qt::AlignVCenter);
}

void TActionsNavigationBarFrame::ToolButton1Click() { UI().ShowQuickAccess(); }

void TActionsNavigationBarFrame::ToolButton2Click() {
  ClearFormFocus(this);
  UI().Cancel();
}
