#pragma once
// The bottom bar of the storage screens: the tabs Files, Create and Settings
// between two empty outer columns (10/19/19/19/10 % of the width, the rest
// as equal gaps). Files opens the explorer and Settings the storage
// settings in place of the screen the bar sits on, so that the storage's tabs
// never stack up behind Back; each host sets what Create does. A tab marked
// active is drawn in the accent colour; nothing resets the others (a bar is
// made per screen).

#include <QLabel>
#include <array>
#include <functional>

#include "UI.KitButton.h"
#include "UI.Path.h"

class QKeyEvent;
class TForm;

// Back on a storage screen: the back key and the mouse's back button (through
// the form's key handler), and Backspace outside a text field, which
// BackspaceReleased takes from the form's key release.
void InstallStorageBackKeys(TForm* form);
bool StorageBackspaceReleased(QWidget* form, const QKeyEvent* event);

class TStorageNavigationFrame : public QWidget {
 public:
  static constexpr int kHeight = 60;
  static constexpr int kTabCount = 3;
  explicit TStorageNavigationFrame(QWidget* parent = nullptr);

  TRectangle* BottomLayout;
  QWidget* PagesLayout;
  TClickRectangle* FilesLayout;
  TClickRectangle* CreateLayout;
  TClickRectangle* SettingsLayout;
  // In tab order: 0 Files, 1 Create, 2 Settings.
  std::array<QLabel*, kTabCount> TabLabels{};
  std::array<TPath*, kTabCount> TabIcons{};

  // Index 0..2; any other index marks nothing.
  void SetActiveTab(int index);
  void FilesLayoutClick();
  void SettingsLayoutClick();
  void PagesLayoutResized();

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
