#pragma once
// The back bar with a pill in its right column: the menu button opens quick
// access, the close button returns to the savepoint.

#include "Frame.NavigationBar.h"
#include "UI.Rectangle.h"

class TActionsNavigationBarFrame : public TNavigationBarFrame {
 public:
  static constexpr int kPillWidth = 76;
  static constexpr int kPillHeight = 30;
  explicit TActionsNavigationBarFrame(QWidget* parent = nullptr);

  TRectangle* MenuArea;
  TToolButton* ToolButton1;
  TToolButton* ToolButton2;
  TRectangle* DivRectangle;

  void ToolButton1Click();
  void ToolButton2Click();
};
