#pragma once
// Tells the user that the NFT was created, in the creation screen's slide-in
// panel: the NFT emblem, "Congratulations!", "Your token has been created"
// and Continue. Continue and the close button run FOnButtonClick. Main
// thread only.

#include <QLabel>
#include <functional>

#include "Frame.ClosedBar.h"
#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"

class TNftCreateCongratulationFrame : public TBaseFrame {
 public:
  explicit TNftCreateCongratulationFrame(QWidget* parent = nullptr);

  TClosedBarFrame* ClosedBar;
  TScrollBox* VertScrollBox;
  QWidget* Layout1;
  TImagePanel* Panel1;
  QLabel* lbResultTextHead;
  QLabel* lbResultText;
  TClickRectangle* RectButtonOK;
  QLabel* lbButtonOK;
  std::function<void()> FOnButtonClick;

  void RectButtonOKClick();
};
