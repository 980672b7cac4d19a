#include "Frame.NavigationBar.h"

#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Intf.h"

TNavigationBarFrame::TNavigationBarFrame(QWidget* parent) : QWidget(parent) {
  resize(parent != nullptr ? parent->width() : 346, kHeight);
  LogoPanel = new TImagePanel(this, "logo_zentalor");
  BackButton = new TToolButton(this);
  BackButton->Image->StyleLookup = "button_back";
  BackButton->OnClick = [this] { BackButtonClick(); };
  Caption = MakeLabel(this, {}, 20, kHeadline);
  Caption->setAlignment(Qt::AlignCenter);
  Caption->setVisible(false);
}

void TNavigationBarFrame::resizeEvent(QResizeEvent*) {
  BackButton->setGeometry(0, 0, 39, height());
  LogoPanel->setGeometry(rect().adjusted(49, 10, -49, -10));
  Caption->setGeometry(rect());
}

void TNavigationBarFrame::BackButtonClick() {
  ClearFormFocus(this);
  UI().Backward();
}

void TNavigationBarFrame::DoBack() { BackButton->Click(); }
