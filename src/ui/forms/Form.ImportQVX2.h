#pragma once
// The log-in to the web account: its name and password go to the core, which
// answers later with the next screen or a refusal; meanwhile the button spins
// and the screen takes no input. Leaving the screen empties the password.

#include <QLabel>
#include <QLineEdit>

#include "UI.AccountFields.h"
#include "UI.Form.h"
#include "UI.ImportQVXPage.h"
#include "UI.Screens.h"

class TImportQVX2Form : public TForm, public IImportQVX2Form {
 public:
  TImportQVX2Form();

  TImportQVXPage Page;
  QLabel* EnterLabel;
  QLabel* Label2;
  QLineEdit* AccNameEdit;
  QLineEdit* PasswordEdit;
  TWaitButton* CreateAccRectangle;
  TClickRectangle* Label3;
  TKeyboardSpacer* KeyboardLayout;

  // IScreenWait
  void ShowWait(bool wait) override;

  void CreateAccRectangleClick();

 protected:
  void hideEvent(QHideEvent* event) override;
};

void RegisterImportQVX2Screen();
