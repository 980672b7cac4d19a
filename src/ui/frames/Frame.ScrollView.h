#pragma once
// A vertical scroll box whose content is a stack view, with the tap routing
// wired: a drag of the list never presses an item; a tap on a resting list
// clicks exactly the item under the finger.

#include "Frame.StackView.h"
#include "UI.BaseForm.h"

class TScrollViewFrame : public TBaseFrame {
 public:
  explicit TScrollViewFrame(QWidget* parent = nullptr);

  TScrollBox* ScrollBox;
  TStackViewFrame* Content;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
