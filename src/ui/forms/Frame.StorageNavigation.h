#pragma once
// The bottom bar of the storage screens, the kit's tab bar with the tabs
// Files, Create and Settings. Files opens the explorer and Settings the
// storage settings in place of the screen the bar sits on, so that the
// storage's tabs never stack up behind Back; each host sets what Create does
// (its OnClick), and marks its own screen's tab.

#include <QLabel>
#include <array>

#include "Frame.TabBar.h"
#include "UI.KitButton.h"
#include "UI.Path.h"

class QKeyEvent;
class TForm;

// Back on a storage screen: the back key and the mouse's back button (through
// the form's key handler), and Backspace outside a text field, which
// BackspaceReleased takes from the form's key release.
void InstallStorageBackKeys(TForm* form);
bool StorageBackspaceReleased(QWidget* form, const QKeyEvent* event);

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
