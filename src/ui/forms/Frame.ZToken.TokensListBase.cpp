#include "Frame.ZToken.TokensListBase.h"

#include "UI.Intf.h"

TTokensListBaseFrame::TTokensListBaseFrame(QWidget* parent) : TBottomDrawer(parent) {
  DrawerHeight = [](int formHeight) { return formHeight - kTopGap; };
  TokensList = new TTokensListFrame(MultiView1);
  TokensList->setObjectName("TokensList");
  TokensList->OnChoose = [this] {
    FCase = true;
    Close();
  };
  TokensList->ClosedBar->BackButton->OnClick = [this] { Close(); };
  OnHidden = [this] {
    if (FCase) UI().ShowZTokenTokens(TokensList->FIco);
  };
}

void TTokensListBaseFrame::ShowTokensList(TForm* form) {
  FCase = false;
  if (!ShowOver(form)) return;
  TokensList->CreateListIco();
}
