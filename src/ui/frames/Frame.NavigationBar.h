#pragma once
// The top bar with the logo, an icon-only back button and an optional
// caption. Back (also DoBack) clears the form's focus and goes back through IUI.

#include "Frame.ToolButton.h"

class TNavigationBarFrame : public QWidget {
 public:
  static constexpr int kHeight = 60;
  explicit TNavigationBarFrame(QWidget* parent = nullptr);

  TImagePanel* LogoPanel;
  TToolButton* BackButton;
  QLabel* Caption;

  void BackButtonClick();
  // Clicks the back button in code, the path of a user's click.
  void DoBack();

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
