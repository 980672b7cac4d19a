#pragma once
// The settings of one wallet: show on the main page, currency, market
// balance, hide the amount, delete. None is available yet: each control says
// so; Back goes back.

#include <QLabel>
#include <string>
#include <vector>

#include "Frame.UpdateVersion.h"
#include "UI.BaseForm.h"
#include "UI.DesignTokens.h"
#include "UI.Path.h"
#include "UI.Screens.h"

class TWalletSettingsForm : public TBaseForm, public IWalletSettingsForm {
 public:
  static constexpr uint32_t kDeleteColor = kRemove;
  TWalletSettingsForm();

  TClickRectangle* Rectangle8;
  QLabel* Label5;
  QLabel* NameLabel;
  TScrollBox* VertScrollBox;
  TClickRectangle* rctnglBackAutoLoad;
  TClickRectangle* Rectangle1;
  QLabel* Text1;
  TClickRectangle* Rectangle2;
  TClickRectangle* Rectangle3;
  TClickRectangle* Rectangle5;
  // Every control that shows the not-yet-available notice, in screen order.
  std::vector<TClickRectangle*> Controls() const;
  // Puts the ticker into the currency row.
  void SetAmount(const std::string& symbol);
};

void RegisterWalletSettingsScreen();
