#include "Form.DEX.Base.h"

#include "App.Intf.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Intf.h"

TDEXBaseForm::TDEXBaseForm() {
  setWindowTitle("Zentalor");
  resize(kWidth, kHeight);
  QPalette background = palette();
  background.setColor(QPalette::Window, ArgbColor(kWhite));
  setPalette(background);
  Column = new QVBoxLayout(this);
  Column->setContentsMargins(0, 0, 0, 0);
  Column->setSpacing(0);
  DEXNavigationBarFrame = new TDEXNavigationBarFrame;
  DEXNavigationBarFrame->ToolButton2->OnClick = [this] {
    GuardedCall([this] { DEXNavigationBarFrameToolButton2Click(); });
  };
  Column->addWidget(DEXNavigationBarFrame);
  DEXConnectionStatusFrame = new TDEXConnectionStatusFrame;
  Column->addWidget(DEXConnectionStatusFrame);
}

void TDEXBaseForm::AddNavigationFooter(int activeTab) {
  NavigationFooter = new TNavigationFooterFrame;
  NavigationFooter->SetActiveTab(activeTab);
  Column->addWidget(NavigationFooter);
}

bool TDEXBaseForm::ShowDEXReadiness() {
  if (AppCore().IsDEXReady()) {
    SetStatusOnline();
    return true;
  }
  SetStatusOffline();
  AppCore().SetDEXReady("Error");
  return false;
}

void TDEXBaseForm::DEXNavigationBarFrameToolButton2Click() {
  DEXNavigationBarFrame->ToolButton2Click();
  UI().SetFirstConnection();
  AppCore().DEXDisconnect();
}
