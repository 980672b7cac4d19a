#include "Frame.ScrollView.h"

#include "UI.TapRouter.h"

TScrollViewFrame::TScrollViewFrame(QWidget* parent) : TBaseFrame(parent) {
  resize(359, 458);
  ScrollBox = new TScrollBox(this);
  ScrollBox->setFrameShape(QFrame::NoFrame);
  ScrollBox->setFocusPolicy(Qt::StrongFocus);
  Content = new TStackViewFrame;
  Content->setContentsMargins(0, 0, 0, 20);
  ScrollBox->setWidget(Content);
  ControlledScrollBox = ScrollBox;
  new TTapRouter(ScrollBox, {[this](QWidget* c, QPointF p) { Content->ControlMouseDown(c, p); },
                             [this](QWidget* c, QPointF p) { Content->ControlMouseUp(c, p); },
                             [this] {
                               Content->Leave();
                               Content->UpdateVisibleItems();
                             }});
}

void TScrollViewFrame::resizeEvent(QResizeEvent*) { ScrollBox->setGeometry(rect()); }
