#pragma once
// The node-mode settings page. Its switches are not available yet: each one
// says so and keeps the position the user gives it; Back goes back.

#include <vector>

#include "UI.BaseForm.h"
#include "UI.Screens.h"
#include "UI.SettingsPage.h"

class TNodeModeForm : public TBaseForm, public INodeModeForm {
 public:
  TNodeModeForm();

  TSettingsBackLink Back;
  // In screen order.
  std::vector<TShapeSwitchFrame*> Switches;
};

void RegisterNodeModeScreen();
