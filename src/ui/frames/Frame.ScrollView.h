#pragma once
// A vertical scroll box whose content is a stack view, with the tap routing
// wired: a drag of the list never presses an item; a tap on a resting list
// clicks exactly the item under the finger.

#include "Frame.ScrollContent.h"
#include "Frame.StackView.h"

class TScrollViewFrame : public TScrollContentFrame {
 public:
  explicit TScrollViewFrame(QWidget* parent = nullptr);

  TStackViewFrame* Content;
};
