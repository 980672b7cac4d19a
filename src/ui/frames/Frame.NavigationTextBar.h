#pragma once
// The top bar with the logo, a back button ("Back") on the left, an action
// button on the right and an optional caption. Its own buttons only dim when
// pressed. Back clears the form's focus and goes back through IUI.

#include "Frame.ToolButton.h"

class TNavigationTextBarFrame : public TPressableWidget {
 public:
  static constexpr int kHeight = 60;
  explicit TNavigationTextBarFrame(QWidget* parent = nullptr);

  TImagePanel* LogoPanel;
  TToolButton* BackButton;
  TToolButton* ActionButton;
  QLabel* Caption;

  void BackButtonClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
