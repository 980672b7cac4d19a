#include "Form.TwoFA.h"

#include "Lib.UIText.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.WalletsPages.h"

TTwoFAuthForm::TTwoFAuthForm() {
  QVBoxLayout* rows = nullptr;
  Header = MakeWalletsPage(this, "2FA", false, rows);
  TwoFa = new TTwoFA;
  TwoFa->lblCode->setText(UIText(TUIText::Enter6DigitCode));
  TwoFa->Label2->setText(UIText(TUIText::ButtonConfirm));
  TwoFa->Rectangle5->OnClick = [this] { NextForm(); };
  TwoFa->Layout1->hide();
  rows->addWidget(TwoFa);
  rows->addStretch();
}

void TTwoFAuthForm::NextForm() { UI().ShowPopupMail(); }

void RegisterTwoFAuthScreen() {
  RegisterScreen(TScreenSlot::TwoFAuth, [] { return new TTwoFAuthForm; });
}
