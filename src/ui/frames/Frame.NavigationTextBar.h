#pragma once
// The top bar with the logo, a back button ("Back") on the left, an action
// button on the right and an optional caption: the kit's top bar with tool
// buttons at its sides, which only dim when pressed. Back clears the form's
// focus and goes back through IUI.

#include "Frame.ToolButton.h"
#include "Frame.TopBar.h"

class TNavigationTextBarFrame : public TTopBarFrame {
 public:
  static constexpr int kHeight = 60;
  static constexpr int kBackWidth = 90;
  explicit TNavigationTextBarFrame(QWidget* parent = nullptr);

  TImagePanel* LogoPanel;
  TToolButton* BackButton;
  // Its width is fixed; a text action sets the width its text needs.
  TToolButton* ActionButton;

  void BackButtonClick();
};
