#pragma once
// The quick-access menu of the main screens: export the private key, the
// update screen (with the running version) and log out. Its bar's "Cancel"
// goes back; the form stays off the navigation stack.

#include <QLabel>

#include "Frame.NavigationTextBar.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Path.h"
#include "UI.Screens.h"

class TFormQuickAccess : public TBaseForm, public IFormQuickAccess {
 public:
  TFormQuickAccess();

  TNavigationTextBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  QLabel* lblQuickAccess;
  TClickRectangle* Rectangle1;
  QLabel* Label6;
  TClickRectangle* Rectangle2;
  QWidget* lytUpdate;
  QLabel* Label2;
  QLabel* lblVersion;
  TPath* imgUpdate;
  TClickRectangle* Rectangle3;
  QLabel* Label3;

  void Rectangle1Click();
  void Rectangle2Click();
  void Rectangle3Click();
};

void RegisterQuickAccessScreen();
