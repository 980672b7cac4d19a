#pragma once
// Shown once a new account is in a block: urges the user to export the
// private key now ("Export private key") or goes on to the accounts ("Skip").

#include <QLabel>

#include "Frame.UpdateVersion.h"
#include "UI.Form.h"
#include "UI.Screens.h"

class TAccountCongratulationForm : public TForm, public IAccountCongratulationForm {
 public:
  TAccountCongratulationForm();

  QLabel* CongratsLabel;
  QLabel* SuccessLabel1;
  QLabel* lblDearUser;
  QLabel* lblRemember;
  QLabel* lblIfYouPrivate;
  QLabel* SuccessLabel2;
  TClickRectangle* CreateAccRectangle;
  TClickRectangle* rctnglBackGrayButton;
};

void RegisterAccountCongratulationScreen();
