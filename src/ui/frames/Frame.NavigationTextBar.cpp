#include "Frame.NavigationTextBar.h"

#include "Lib.UIText.h"

TNavigationTextBarFrame::TNavigationTextBarFrame(QWidget* parent) : TTopBarFrame(parent, "logo_zentalor") {
  resize(parent != nullptr ? parent->width() : 346, kHeight);
  LogoPanel = Logo;
  BackButton = new TToolButton;
  BackButton->setFixedWidth(kBackWidth);
  BackButton->Image->StyleLookup = "path_back";
  BackButton->Text->setText(QString::fromStdString(GetUIText(TUIText::Back)));
  BackButton->Text->setVisible(true);
  BackButton->OnClick = [this] { BackButtonClick(); };
  ActionButton = new TToolButton;
  ActionButton->setFixedWidth(kButtonSide);
  ActionButton->Image->StyleLookup = "path_menu";
  BackButton->UseScale = false;
  ActionButton->UseScale = false;
  PlaceBack(BackButton);
  PlaceAction(ActionButton);
}

void TNavigationTextBarFrame::BackButtonClick() { GoBack(); }
