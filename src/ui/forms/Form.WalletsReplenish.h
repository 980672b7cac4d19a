#pragma once
// The unfinished replenish list: one row, "Under construction", which opens
// the replenish page of BTC.

#include <QLabel>

#include "Frame.NavigationTextBar.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

class TWalletsReplenishForm : public TBaseForm, public IWalletsReplenishForm {
 public:
  TWalletsReplenishForm();

  TNavigationTextBarFrame* Rectangle1;
  TClickRectangle* DownloadedInStorageListBox;
  QLabel* ListBoxItem1;
};

void RegisterWalletsReplenishScreen();
