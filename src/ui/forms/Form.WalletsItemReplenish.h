#pragma once
// The unfinished replenish page of BTC: the wallet's amount lines, a design
// row and the receive panel, whose copy button opens the wallets list.

#include <QLabel>

#include "Frame.NavigationTextBar.h"
#include "Frame.WalletsReplenish.h"
#include "UI.BaseForm.h"
#include "UI.Screens.h"

class TWalletsItemReplenishForm : public TBaseForm, public IWalletsItemReplenishForm {
 public:
  TWalletsItemReplenishForm();

  // "Bitcoin" (Label17) and Back (Rectangle8).
  TNavigationTextBarFrame* Rectangle1;
  QLabel* lblCoin;
  QLabel* lblAmount;
  QLabel* lblAmountDoll;
  QWidget* Rectangle2;
  TWalletsReplenish* WalletsReplenish;

  void CopyAddress();
};

void RegisterWalletsItemReplenishScreen();
