#pragma once
// The unfinished e-mail notice: "Check your email box" and the notice; Close
// goes to the main menu.

#include "Frame.NavigationTextBar.h"
#include "Frame.WalletsPopup.h"
#include "UI.BaseForm.h"
#include "UI.Screens.h"

class TPopupMailForm : public TBaseForm, public IPopupMailForm {
 public:
  TPopupMailForm();

  // Back and "Check your email box" (lblFolderSelection).
  TNavigationTextBarFrame* Header;
  // The page's title, under the bar.
  QLabel* Title;
  TWalletsPopup* PopupMail;

  void GoMain();
};

void RegisterPopupMailScreen();
