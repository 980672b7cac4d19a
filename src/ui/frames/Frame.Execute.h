#pragma once
// The modal progress overlay: a pale veil over a form that takes every click,
// with a spinning arc in the middle that can show a percentage. While shown
// it takes the form's keys: the hardware Back key cancels when the arc's
// cancel mark is shown, and does nothing otherwise.

#include "Frame.Arc.h"
#include "UI.FrameHelpers.h"
#include "UI.Rectangle.h"

class TExecuteFrame : public QWidget {
 public:
  explicit TExecuteFrame(QWidget* parent = nullptr);

  TRectangle* Rectangle3;
  TArcFrame* Circle;

  void Show(QWidget* parent);
  void Reset();
  // The arc moves to Position/Size of a turn, at least 1 degree; a Size of 0
  // or less counts as no progress.
  void DoProcess(int64_t size, int64_t position);
  void Hide();
  void FrameKeyUp(uint16_t& key);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TKeyUpHook FKeyUp;
};
