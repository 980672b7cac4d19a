#include "Frame.StakingNavigationBar.h"

#include "UI.Intf.h"

TStakingNavigationBarFrame::TStakingNavigationBarFrame(QWidget* parent) : TNavigationBarFrame(parent) {
  setFixedHeight(kHeight);
  LogoPanel->StyleLookup = "logo_staking";
  ToolButton1 = new TToolButton(this);
  ToolButton1->Image->StyleLookup = "button_menu";
  ToolButton1->OnClick = [this] { ToolButton1Click(); };
}

void TStakingNavigationBarFrame::resizeEvent(QResizeEvent* event) {
  TNavigationBarFrame::resizeEvent(event);
  ToolButton1->setGeometry(width() - 44, 0, 39, height());
}

void TStakingNavigationBarFrame::ToolButton1Click() { UI().ShowQuickAccess(); }
