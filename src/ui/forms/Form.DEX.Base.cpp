/*
 * Lays the DEX screens out in one vertical column without margins or gaps. The constructor puts in
 * the bar and the connection line, so a derived constructor adds its own content below them and
 * calls AddNavigationFooter last. ShowDEXReadiness reads the core's state and calls one of the two
 * looks that the derived class supplies.
 */
#include "Form.DEX.Base.h"

#include <QHBoxLayout>

#include "App.Intf.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Intf.h"

TClickRectangle* DEXTabButton(QLabel* label, int sideMargin, int height) {
  auto* tab = new TClickRectangle;
  tab->FillColor = 0;
  tab->setFixedHeight(height);
  auto* inside = new QHBoxLayout(tab);
  inside->setContentsMargins(sideMargin, 0, sideMargin, 0);
  // Presses pass through the label to the rectangle under it, which is what carries OnClick;
  // otherwise a press on the caption would land on the label.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setAlignment(Qt::AlignCenter);
  inside->addWidget(label);
  return tab;
}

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
