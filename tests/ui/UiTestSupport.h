#pragma once
// What the screen tests share: a flick that leaves a scroll box gliding.

#include "UI.AniTimer.h"
#include "UI.BaseForm.h"
#include "UI.Clock.h"

// Flicks the box's content upwards and computes the first step of the glide,
// so that IsScrollMoving(box) holds.
inline void StartGlide(TScrollBox& box, TManualUIClock& clock) {
  TAniCalculations& ani = box.AniCalculations();
  ani.MouseDown(QPointF(50, 400));
  for (int i = 1; i <= 4; ++i) {
    clock.Advance(0.01);
    ani.MouseMove(QPointF(50, 400 - 20 * i));
  }
  ani.MouseUp(QPointF(50, 320));
  clock.Advance(0.02);
  ProcessAniTicks();
}
