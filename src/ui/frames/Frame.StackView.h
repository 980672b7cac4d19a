#pragma once
// Stacks its children top to bottom (hidden and zero-height children take no
// space; a child's top is rounded up to a whole pixel) and knows which of
// them intersect the visible part of its scroll box. Inside a scroll box it
// takes no pointer input itself: the scroll box gets every press, so a drag
// always scrolls, and its owner routes taps by hand: press → ControlMouseDown
// (not while the list glides), viewport moves → Leave (the pressed item is
// released without a click) and UpdateVisibleItems, release → ControlMouseUp
// (the pressed item gets its click). Main thread only.

#include <QWidget>

#include "UI.TapRouter.h"

class TScrollBox;

class TStackViewFrame : public QWidget {
 public:
  explicit TStackViewFrame(QWidget* parent = nullptr);

  // The scroll box whose visible area counts; nullptr: the enclosing one.
  TScrollBox* FScrollBox = nullptr;
  TScrollBox* ScrollBox() const;

  int FirstVisibleItem() const { return FFirstVisibleItem; }
  // One past the last visible child.
  int LastVisibleItem() const { return FLastVisibleItem; }
  QWidget* ClickControl() const { return FPress.Pressed(); }

  // Lays the children out and recomputes the visible range.
  void DoRealign();
  void UpdateVisibleItems();
  // Deletes every child.
  void Clear();

  // `point` is in the coordinates of `control` (the scroll box or its viewport).
  void ControlMouseDown(QWidget* control, QPointF point);
  void ControlMouseUp(QWidget* control, QPointF point);
  void Leave();

 protected:
  void childEvent(QChildEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void UpdateHitTest();

  int FFirstVisibleItem = 0;
  int FLastVisibleItem = 0;
  TRoutedPress FPress;
  bool FRealigning = false;
  bool FRealignPending = false;
};
