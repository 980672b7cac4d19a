#pragma once
// The top bar with the logo, an icon-only back button and an optional
// caption: the kit's top bar with a tool button at its left. Back (also
// DoBack) clears the form's focus and goes back through IUI.

#include "Frame.ToolButton.h"
#include "Frame.TopBar.h"

class TNavigationBarFrame : public TTopBarFrame {
 public:
  static constexpr int kHeight = 60;
  explicit TNavigationBarFrame(QWidget* parent = nullptr);

  TImagePanel* LogoPanel;
  TToolButton* BackButton;

  void BackButtonClick();
  // Clicks the back button in code, the path of a user's click.
  void DoBack();
};
