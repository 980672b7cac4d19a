#include "UI.ValueAnimation.h"

#include <QVariantAnimation>

void TValueAnimation::Start() {
  if (StartFromCurrent && Getter) StartValue = Getter();
  Motion().setStartValue(StartValue);
  Motion().setEndValue(StopValue);
  TAnimation::Start();
}

void TValueAnimation::ProcessAnimation() {
  if (Setter) Setter(CurrentValue());
}
