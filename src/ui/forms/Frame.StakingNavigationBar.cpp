#include "Frame.StakingNavigationBar.h"

#include "UI.Intf.h"

TStakingNavigationBarFrame::TStakingNavigationBarFrame(QWidget* parent) : TNavigationBarFrame(parent) {
  setFixedHeight(kHeight);
  LogoPanel->StyleLookup = "logo_staking";
  ToolButton1 = new TToolButton;
  ToolButton1->setFixedWidth(kButtonSide);
  ToolButton1->Image->StyleLookup = "button_menu";
  ToolButton1->OnClick = [this] { ToolButton1Click(); };
  PlaceAction(ToolButton1);
}

void TStakingNavigationBarFrame::ToolButton1Click() { UI().ShowQuickAccess(); }
