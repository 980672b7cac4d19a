#pragma once
// The switch drawn as a rounded track with a white circle: blue while on.

#include "Frame.Switch.h"
#include "UI.Rectangle.h"

class TShapeSwitchFrame : public TSwitchFrame {
 public:
  explicit TShapeSwitchFrame(QWidget* parent = nullptr);

  TRectangle* InactiveRectangle;
  TRectangle* ActiveRectangle;
  TRectangle* TumbCircle;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
