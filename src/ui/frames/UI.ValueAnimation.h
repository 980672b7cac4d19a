#pragma once
// Animates a value of a frame through a setter (the kit's angles and
// opacities), from StartValue to StopValue along the easing curve; with
// StartFromCurrent the start is the getter's value when the animation starts.

#include <functional>

#include "UI.Animation.h"

class TValueAnimation : public TAnimation {
 public:
  double StartValue = 0;
  double StopValue = 1;
  bool StartFromCurrent = false;
  std::function<double()> Getter;
  std::function<void(double)> Setter;

  void Start();

 protected:
  void ProcessAnimation() override;
};
