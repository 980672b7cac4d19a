#pragma once
// The bottom tab bar of the main screens, the kit's tab bar with the tabs
// Home, Crypto, Swap, Products and Settings. Swap opens on a full click, the
// others on the press itself.

#include <QLabel>
#include <array>

#include "Frame.TabBar.h"
#include "UI.Path.h"

class TNavigationFrame : public TTabBarFrame {
 public:
  static constexpr int kHeight = 70;
  static constexpr int kTabCount = 5;
  static constexpr uint32_t kActiveColor = kAccent;
  static constexpr uint32_t kInactiveColor = kTextSecondary;
  explicit TNavigationFrame(QWidget* parent = nullptr);

  // In tab order: Home, Crypto, Swap, Products, Settings.
  std::array<QWidget*, kTabCount> TabLayouts{};
  std::array<QLabel*, kTabCount> TabLabels{};
  std::array<TPath*, kTabCount> TabPaths{};

  // Marks one tab (a bar is made per screen and marks its own screen's tab);
  // a tap on another tab leaves the mark where it is.
  void SetActiveTab(int tabIndex);

 private:
  int FScreenTab = -1;  // none
};
