#pragma once
// The unfinished withdraw form: the withdraw panel under "Back" and the
// coin's name; "Continue" goes on to the two-factor page, whatever was typed.

#include <QLabel>

#include "Frame.NavigationTextBar.h"
#include "Frame.WalletsWithDrawal.h"
#include "UI.BaseForm.h"
#include "UI.Screens.h"

class TWalletsFullDepositForm : public TBaseForm, public IWalletsFullDepositForm {
 public:
  TWalletsFullDepositForm();

  // Back and the coin's name (lblFolderSelection).
  TNavigationTextBarFrame* UpperRectangle;
  TWalletsWithDrawal* Deposit;

  void NextForm();
};

void RegisterWalletsFullDepositScreen();
