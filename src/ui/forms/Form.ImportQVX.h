#pragma once
// The first screen of the native-coin import: what the import does, "Go to
// import" on to the log-in, "Cancel" back to where the wizard started.

#include <QLabel>

#include "UI.Form.h"
#include "UI.ImportQVXPage.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class TImportQVXForm : public TForm, public IImportQVXForm {
 public:
  TImportQVXForm();

  TImportQVXPage Page;
  QLabel* Label2;
  QLabel* TextLabel1;
  QLabel* TextLabel2;
  TClickRectangle* CreateAccRectangle;
  QLabel* CreateAccButtonLabel;
  TClickRectangle* Label1;
};

void RegisterImportQVXScreen();
