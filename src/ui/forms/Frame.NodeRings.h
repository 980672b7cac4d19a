#pragma once
// The node screen's power button in its rings: the grey rings (the "off"
// look) and the coloured rings (the "on" look) drawn over each other at their
// own opacities and turns, with the grey and the coloured power icon in the
// middle. It draws what it is given; the screen animates the values.

#include <QWidget>

class TNodeRingsFrame : public QWidget {
 public:
  explicit TNodeRingsFrame(QWidget* parent = nullptr);

  // Opacities 0 to 1 and turns in degrees.
  double GreyOpacity = 1;
  double GreyAngle = 0;
  double ColorsOpacity = 0;
  double ColorsAngle = 0;
  double BlackWhitePathOpacity = 1;
  double ColorPathOpacity = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
