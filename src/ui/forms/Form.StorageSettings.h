#pragma once
// The node's storage: its status and usage, and what can be done with it.
// Without a storage only "Create storage" is offered; with one its usage
// (used, engaged when it differs, and reserved size), "Increase free space",
// "Disable storage" or "Enable storage" and "Delete storage". The entries ask
// the core; the new record comes back through SetStorageScope. Back (the bar's
// button, the back keys) leaves it; the bottom bar's Create tab creates a file,
// as on the explorer, whose upload menu it opens there.

#include <QLabel>

#include "Frame.NavigationTextBar.h"
#include "Frame.StorageNavigation.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"
#include "UI.StorageSize.h"

class TStorageSettings : public TBaseForm, public IStorageSettings {
 public:
  TStorageSettings();

  TNavigationTextBarFrame* NavigationBar;
  TScrollBox* ListBox;
  QLabel* lblSettings;
  QWidget* ListBoxItem7;
  QLabel* lblStorageStatus;
  QLabel* lblConnected;
  QWidget* ListBoxItem6;
  TArcFrame* Circle;
  QLabel* PercentsText;
  QLabel* UsedLabel;
  QLabel* HowMuchIsFreeLabel;
  QLabel* lblDataVolume;
  QWidget* ListBoxItem1;
  TClickRectangle* Rectangle2;
  QLabel* Label2;
  QWidget* StatsBoxItem;
  TClickRectangle* SizeRectangle;
  QLabel* SizeLabel;
  QWidget* ListBoxItem2;
  TClickRectangle* Rectangle3;
  QLabel* Label3;
  QWidget* SettingsBoxItem;
  TClickRectangle* Rectangle1;
  QLabel* Label1;
  TStorageNavigationFrame* NavigationFrame;

  bool FStorageExists = false;
  bool FStorageEnabled = false;

  // IStorageSettings
  void SetStorageScope(const Queries::TStorage& storage) override;

  void Image6Click();
  void CreateTabClick();
  void SettingsBoxItemClick();
  void Rectangle3Click();
  void Rectangle1Click();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
};

void RegisterStorageSettingsScreen();
