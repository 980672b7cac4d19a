#pragma once
// The unfinished two-factor page: the code panel under "Back" and "2FA";
// Confirm always goes on to the e-mail notice, whatever the fields hold.

#include "Frame.NavigationTextBar.h"
#include "Frame.TwoFA.h"
#include "UI.BaseForm.h"
#include "UI.Screens.h"

class TTwoFAuthForm : public TBaseForm, public ITwoFAuthForm {
 public:
  TTwoFAuthForm();

  // Back and "2FA" (lblFolderSelection).
  TNavigationTextBarFrame* Header;
  TTwoFA* TwoFa;

  void NextForm();
};

void RegisterTwoFAuthScreen();
