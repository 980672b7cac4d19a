#include "Frame.ScrollView.h"

TScrollViewFrame::TScrollViewFrame(QWidget* parent)
    : TScrollContentFrame(parent, new TStackViewFrame,
                          {[this](QWidget* c, QPointF p) { Content->ControlMouseDown(c, p); },
                           [this](QWidget* c, QPointF p) { Content->ControlMouseUp(c, p); },
                           [this] {
                             Content->Leave();
                             Content->UpdateVisibleItems();
                           }}),
      Content(static_cast<TStackViewFrame*>(ScrollBox->widget())) {}
