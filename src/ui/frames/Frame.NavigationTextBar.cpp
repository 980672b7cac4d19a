#include "Frame.NavigationTextBar.h"

#include "Lib.UIText.h"
#include "UI.FrameHelpers.h"
#include "UI.Intf.h"
#include "UI.DesignTokens.h"

TNavigationTextBarFrame::TNavigationTextBarFrame(QWidget* parent) : TPressableWidget(parent) {
  resize(parent != nullptr ? parent->width() : 346, kHeight);
  LogoPanel = new TImagePanel(this, "logo_zentalor");
  BackButton = new TToolButton(this);
  BackButton->Image->StyleLookup = "path_back";
  BackButton->Text->setText(QString::fromStdString(GetUIText(8)));
  BackButton->Text->setVisible(true);
  BackButton->OnClick = [this] { BackButtonClick(); };
  ActionButton = new TToolButton(this);
  ActionButton->Image->StyleLookup = "path_menu";
  BackButton->UseScale = false;
  ActionButton->UseScale = false;
  Caption = MakeLabel(this, {}, 20, kHeadline);
  Caption->setAlignment(Qt::AlignCenter);
  Caption->setVisible(false);
  // It spans the whole bar to stay centred on the form: under the buttons,
  // and a click on it reaches whatever lies below.
  Caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  Caption->lower();
}

void TNavigationTextBarFrame::resizeEvent(QResizeEvent*) {
  constexpr int padding = 10;
  BackButton->setGeometry(padding, 0, 90, height());
  const int actionWidth = ActionButton->width();
  ActionButton->setGeometry(width() - padding - actionWidth, 0, actionWidth, height());
  LogoPanel->setGeometry(rect().adjusted(padding + 100, 10, -padding - 100, -10));
  Caption->setGeometry(rect());
}

void TNavigationTextBarFrame::BackButtonClick() {
  ClearFormFocus(this);
  UI().Backward();
}
