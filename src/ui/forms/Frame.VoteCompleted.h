#pragma once
// The confirmation that a vote has been cast, shown in the voting screen's
// slide-in panel: the product logo, "Congratulations!", "Voting completed"
// and "Continue". Continue and the title bar's back button run
// FOnButtonClick.

#include <QLabel>
#include <functional>

#include "Frame.ClosedBar.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"

class TVoteCompletedFrame : public TBaseFrame {
 public:
  explicit TVoteCompletedFrame(QWidget* parent = nullptr);

  TClosedBarFrame* ClosedBar;
  QLabel* lbResultTextHead;
  QLabel* lbResultText;
  TClickRectangle* RectButtonOK;
  std::function<void()> FOnButtonClick;
};
