#include "Frame.NavigationBar.h"

TNavigationBarFrame::TNavigationBarFrame(QWidget* parent) : TTopBarFrame(parent, "logo_zentalor") {
  resize(parent != nullptr ? parent->width() : 346, kHeight);
  LogoPanel = Logo;
  BackButton = new TToolButton;
  BackButton->setFixedWidth(kButtonSide);
  BackButton->Image->StyleLookup = "button_back";
  BackButton->OnClick = [this] { BackButtonClick(); };
  PlaceBack(BackButton);
}

void TNavigationBarFrame::BackButtonClick() { GoBack(); }

void TNavigationBarFrame::DoBack() { BackButton->Click(); }
