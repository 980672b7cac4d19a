#pragma once
// Shows a content control next to an anchor control over the dimmed form, in
// a shadowed container with room around the content, kept 4 px inside the
// form. A resize of the window closes it.

#include "UI.OverlayPopup.h"

class TPopupFrame : public TOverlayPopup {
 public:
  explicit TPopupFrame(QWidget* parent = nullptr);
  // Inside counts as Leading here.
  void Popup(QWidget* control, QWidget* target, TTargetPosition position);
  void FormResized() override { Hide(); }
};
