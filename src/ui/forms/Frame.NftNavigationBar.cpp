#include "Frame.NftNavigationBar.h"

TNftNavigationBarFrame::TNftNavigationBarFrame(QWidget* parent) : TActionsNavigationBarFrame(parent) {
  LogoPanel->StyleLookup = "logo_nft";
  BackButton->OnClick = [this] { BackButtonClick(); };
}

void TNftNavigationBarFrame::BackButtonClick() {
  if (FOnBack) FOnBack();
  TNavigationBarFrame::BackButtonClick();
}
