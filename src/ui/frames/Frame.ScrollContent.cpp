#include "Frame.ScrollContent.h"

TScrollContentFrame::TScrollContentFrame(QWidget* parent, QWidget* content, TTapRouter::THandlers handlers)
    : TBaseFrame(parent) {
  resize(359, 458);
  ScrollBox = new TScrollBox(this);
  ScrollBox->setFrameShape(QFrame::NoFrame);
  ScrollBox->setFocusPolicy(Qt::StrongFocus);
  content->setContentsMargins(0, 0, 0, 20);
  ScrollBox->setWidget(content);
  ControlledScrollBox = ScrollBox;
  new TTapRouter(ScrollBox, std::move(handlers));
}

void TScrollContentFrame::resizeEvent(QResizeEvent*) { ScrollBox->setGeometry(rect()); }
