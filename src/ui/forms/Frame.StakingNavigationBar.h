#pragma once
// The top bar of the staking screens: logo, back button and, in the right
// column, a menu button that opens quick access.

#include "Frame.NavigationBar.h"

class TStakingNavigationBarFrame : public TNavigationBarFrame {
 public:
  explicit TStakingNavigationBarFrame(QWidget* parent = nullptr);
  TToolButton* ToolButton1;
  void ToolButton1Click();
};
