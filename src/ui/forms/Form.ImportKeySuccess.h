#pragma once
// Shown once an imported key has been replaced on the chain: the key text
// exported before no longer works, so the screen offers to export the new key
// at once; Done goes to the accounts.

#include <QLabel>

#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.Rectangle.h"
#include "UI.Screens.h"

class TImportKeySuccessForm : public TBaseForm, public IImportKeySuccessForm {
 public:
  TImportKeySuccessForm();

  QLabel* lblImport;
  QLabel* lblDescriptionImport;
  QWidget* PictureLayout1;
  TImagePanel* Image4;
  QLabel* Label1;
  TRectangle* KeyWarningCard;  // the old key's warning
  QLabel* KeyWarningLabel;
  TClickRectangle* CreateAccRectangle;
  QLabel* CreateAccButtonLabel;
  TClickRectangle* Rectangle1;
  QLabel* Label6;
};

void RegisterImportKeySuccessScreen();
