#pragma once
// A vertical scroll box whose content is a recycler view, with the tap
// routing wired: dragging always scrolls, a press that turns into a scroll
// never clicks, and rows follow the viewport.

#include "Frame.RecyclerView.h"
#include "Frame.ScrollContent.h"

class TScrollRecyclerViewFrame : public TScrollContentFrame {
 public:
  explicit TScrollRecyclerViewFrame(QWidget* parent = nullptr);

  TRecyclerViewFrame* Content;
};
