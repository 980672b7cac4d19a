#include "Frame.ActionsNavigationBar.h"

#include "UI.FrameHelpers.h"
#include "UI.Intf.h"
#include "UI.DesignTokens.h"

TActionsNavigationBarFrame::TActionsNavigationBarFrame(QWidget* parent) : TNavigationBarFrame(parent) {
  MenuArea = new TRectangle(this);
  MenuArea->FillColor = kMenuArea;
  MenuArea->XRadius = MenuArea->YRadius = 14;
  MenuArea->resize(76, 30);
  ToolButton1 = new TToolButton(MenuArea);
  ToolButton1->Image->StyleLookup = "button_menu";
  ToolButton1->setGeometry(6, 0, 28, 30);
  ToolButton1->OnClick = [this] { ToolButton1Click(); };
  DivRectangle = new TRectangle(MenuArea);
  DivRectangle->FillColor = kDivider;
  DivRectangle->setGeometry(37, 6, 2, 18);
  ToolButton2 = new TToolButton(MenuArea);
  ToolButton2->Image->StyleLookup = "button_close";
  ToolButton2->setGeometry(42, 0, 28, 30);
  ToolButton2->OnClick = [this] { ToolButton2Click(); };
}

void TActionsNavigationBarFrame::resizeEvent(QResizeEvent* event) {
  TNavigationBarFrame::resizeEvent(event);
  MenuArea->move(width() - MenuArea->width() - 10, 15);
}

void TActionsNavigationBarFrame::ToolButton1Click() { UI().ShowQuickAccess(); }

void TActionsNavigationBarFrame::ToolButton2Click() {
  ClearFormFocus(this);
  UI().Cancel();
}
