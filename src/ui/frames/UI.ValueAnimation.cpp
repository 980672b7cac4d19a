#include "UI.ValueAnimation.h"

void TValueAnimation::Start() {
  if (StartFromCurrent && Getter) StartValue = Getter();
  TAnimation::Start();
}

void TValueAnimation::ProcessAnimation() {
  if (Setter) Setter(StartValue + (StopValue - StartValue) * NormalizedTime());
}
