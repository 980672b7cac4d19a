#include "Frame.ShapeSwitch.h"

#include "UI.DesignTokens.h"

TShapeSwitchFrame::TShapeSwitchFrame(QWidget* parent) : TSwitchFrame(parent) {
  resize(87, 40);
  InactiveRectangle = new TRectangle(this);
  InactiveRectangle->FillColor = kStroke;
  ActiveRectangle = new TRectangle(this);
  ActiveRectangle->FillColor = kControlBlue;  // dodger blue
  for (TRectangle* track : {InactiveRectangle, ActiveRectangle}) track->XRadius = track->YRadius = 15;
  TumbCircle = new TRectangle(this);
  TumbCircle->FillColor = kWhite;
  TumbCircle->resize(31, 36);
  TumbCircle->XRadius = 31 / 2.0;
  TumbCircle->YRadius = 36 / 2.0;
  SetControls(ActiveRectangle, InactiveRectangle, TumbCircle);
}

void TShapeSwitchFrame::resizeEvent(QResizeEvent* event) {
  // Vertically aligned with margins of 2 above and below.
  TumbCircle->setGeometry(TumbCircle->x(), 2, TumbCircle->width(), std::max(0, height() - 4));
  TSwitchFrame::resizeEvent(event);
}
