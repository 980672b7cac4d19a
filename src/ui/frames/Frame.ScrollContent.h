#pragma once
// A vertical scroll box filling the frame around one content widget, with the
// tap routing wired to it: what the scroll and recycler frames share.

#include "UI.BaseForm.h"
#include "UI.TapRouter.h"

class TScrollContentFrame : public TBaseFrame {
 public:
  TScrollBox* ScrollBox;

 protected:
  // Takes `content` into the box (20 below its last item) and routes the
  // box's taps through `handlers`.
  TScrollContentFrame(QWidget* parent, QWidget* content, TTapRouter::THandlers handlers);
  void resizeEvent(QResizeEvent* event) override;
};
