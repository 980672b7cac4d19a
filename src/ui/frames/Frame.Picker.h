#pragma once
// Drops a content control down next to an anchor control over the dimmed
// form, in a white container 1 px around it, kept 2 px inside the form.

#include "UI.OverlayPopup.h"

class TPickerFrame : public TOverlayPopup {
 public:
  explicit TPickerFrame(QWidget* parent = nullptr);
  // Hides any previous content first.
  void Popup(QWidget* control, QWidget* target, TTargetPosition position);
};
