#include "Frame.ScrollRecyclerView.h"

// The content's height follows the rows at once (a fixed height), so the
// scroll range needs no separate realignment after rows were measured.
TScrollRecyclerViewFrame::TScrollRecyclerViewFrame(QWidget* parent)
    : TScrollContentFrame(parent, new TRecyclerViewFrame,
                          {[this](QWidget* c, QPointF p) { Content->ControlMouseDown(c, p); },
                           [this](QWidget* c, QPointF p) { Content->ControlMouseUp(c, p); },
                           [this] {
                             Content->Leave();
                             Content->UpdateControls();
                           }}),
      Content(static_cast<TRecyclerViewFrame*>(ScrollBox->widget())) {}
