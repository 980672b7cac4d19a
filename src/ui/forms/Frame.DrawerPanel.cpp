#include "Frame.DrawerPanel.h"

#include <algorithm>

#include "UI.DesignTokens.h"

TScrollBox* MakeSheetScrollBox(QWidget* content) {
  auto* box = new TScrollBox;
  box->setFrameShape(QFrame::NoFrame);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->viewport()->setAutoFillBackground(false);
  box->setWidget(content);
  // After setWidget, which turns it on.
  content->setAutoFillBackground(false);
  return box;
}

TDrawerPanel::TDrawerPanel(QWidget* parent, uint8_t corners) : TBaseFrame(parent) {
  MainRectangle = new TRectangle(this);
  MainRectangle->XRadius = MainRectangle->YRadius = kSheetRadius;
  MainRectangle->Corners = corners;
  auto* main = new QVBoxLayout(MainRectangle);
  main->setContentsMargins(0, 10, 0, 0);
  main->setSpacing(0);
  ClosedBar = new TClosedBarFrame;
  main->addWidget(ClosedBar);
  auto* content = new QWidget;
  Rows = new QVBoxLayout(content);
  Rows->setContentsMargins(20, 0, 20, 20);
  Rows->setSpacing(0);
  VertScrollBox = MakeSheetScrollBox(content);
  main->addWidget(VertScrollBox, 1);
  ControlledScrollBox = VertScrollBox;
}

void TDrawerPanel::EndSheetBelow(QWidget* control, int below) {
  VertScrollBox->widget()->layout()->activate();
  FSheetHeight = control->mapTo(MainRectangle, QPoint(0, control->height())).y() + below;
  MainRectangle->setGeometry(0, 0, width(), std::min(height(), FSheetHeight));
}

void TDrawerPanel::resizeEvent(QResizeEvent*) {
  MainRectangle->setGeometry(0, 0, width(), FSheetHeight > 0 ? std::min(height(), FSheetHeight) : height());
}
