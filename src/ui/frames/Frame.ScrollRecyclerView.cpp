#include "Frame.ScrollRecyclerView.h"

#include "UI.TapRouter.h"

TScrollRecyclerViewFrame::TScrollRecyclerViewFrame(QWidget* parent) : TBaseFrame(parent) {
  resize(359, 458);
  ScrollBox = new TScrollBox(this);
  ScrollBox->setFrameShape(QFrame::NoFrame);
  ScrollBox->setFocusPolicy(Qt::StrongFocus);
  Content = new TRecyclerViewFrame;
  Content->setContentsMargins(0, 0, 0, 20);
  ScrollBox->setWidget(Content);
  ControlledScrollBox = ScrollBox;
  // The content's height follows the rows at once (a fixed height), so the
  // scroll range needs no separate realignment after rows were measured.
  new TTapRouter(ScrollBox, {[this](QWidget* c, QPointF p) { Content->ControlMouseDown(c, p); },
                             [this](QWidget* c, QPointF p) { Content->ControlMouseUp(c, p); },
                             [this] {
                               Content->Leave();
                               Content->UpdateControls();
                             }});
}

void TScrollRecyclerViewFrame::resizeEvent(QResizeEvent*) { ScrollBox->setGeometry(rect()); }
