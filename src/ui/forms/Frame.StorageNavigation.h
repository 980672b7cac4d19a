#pragma once
// The bottom bar of the storage screens, the kit's tab bar with the tabs
// Files, Create and Settings. Files opens the explorer and Settings the
// storage settings; each host sets what Create does (its OnClick), and marks
// its own screen's tab.

#include <QLabel>
#include <array>

#include "Frame.TabBar.h"
#include "UI.KitButton.h"
#include "UI.Path.h"

class TStorageNavigationFrame : public TTabBarFrame {
 public:
  static constexpr int kTabCount = 3;
  explicit TStorageNavigationFrame(QWidget* parent = nullptr);

  TClickRectangle* FilesLayout;
  TClickRectangle* CreateLayout;
  TClickRectangle* SettingsLayout;
  // In tab order: 0 Files, 1 Create, 2 Settings.
  std::array<QLabel*, kTabCount> TabLabels{};
  std::array<TPath*, kTabCount> TabIcons{};

  void FilesLayoutClick();
  void SettingsLayoutClick();
};
