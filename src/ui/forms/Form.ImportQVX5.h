#pragma once
// The end of the native-coin import: the tokens wait for the administrator,
// a link to the web account's transactions, and "Continue" back to where the
// wizard started.

#include <QLabel>

#include "Frame.Text.h"
#include "UI.Form.h"
#include "UI.ImportQVXPage.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class TImportQVX5Form : public TForm, public IImportQVX5Form {
 public:
  TImportQVX5Form();

  TImportQVXPage Page;
  QLabel* CongratsLabel;
  QLabel* SuccessLabel1;
  TTextFrame* TextFrame1;
  TClickRectangle* CreateAccRectangle;
  QLabel* CreateAccButtonLabel;
};

void RegisterImportQVX5Screen();
