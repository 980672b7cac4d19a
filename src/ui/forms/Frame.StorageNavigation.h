#pragma once
// The bottom bar of the storage screens: the tabs Files, Create and Settings
// between two empty outer columns (10/19/19/19/10 % of the width, the rest
// as equal gaps). Files opens the explorer and Settings the storage
// settings; each host sets what Create does. A tab marked active is drawn in
// the accent colour; nothing resets the others (a bar is made per screen).

#include <QLabel>
#include <array>
#include <functional>

#include "UI.KitButton.h"
#include "UI.Path.h"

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
