#pragma once
// A vertical scroll box whose content is a recycler view, with the tap
// routing wired: dragging always scrolls, a press that turns into a scroll
// never clicks, and rows follow the viewport.

#include "Frame.RecyclerView.h"
#include "UI.BaseForm.h"

class TScrollRecyclerViewFrame : public TBaseFrame {
 public:
  explicit TScrollRecyclerViewFrame(QWidget* parent = nullptr);

  TScrollBox* ScrollBox;
  TRecyclerViewFrame* Content;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
