#pragma once
// The last-activity settings page: which events to show, under "Bookmarks".
// Its switches are not available yet: each one says so and keeps the
// position the user gives it; Back goes back.

#include <vector>

#include "UI.BaseForm.h"
#include "UI.Screens.h"
#include "UI.SettingsPage.h"

class TLastActivityForm : public TBaseForm, public ILastActivityForm {
 public:
  TLastActivityForm();

  TSettingsBackLink Back;
  // In screen order.
  std::vector<TShapeSwitchFrame*> Switches;
};

void RegisterLastActivityScreen();
