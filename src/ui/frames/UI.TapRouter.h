#pragma once
// Wires a scroll box to a list content that routes taps by hand (the stack
// view, the recycler): presses on a resting list go to the content, releases
// follow, and a moving viewport cancels the press before the content updates.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

class TScrollBox;
class QWidget;

class TTapRouter final : public QObject {
 public:
  struct THandlers {
    std::function<void(QWidget* control, QPointF point)> MouseDown;
    std::function<void(QWidget* control, QPointF point)> MouseUp;
    std::function<void()> ViewportPositionChange;
  };
  // Owned by the box; lives as long as it.
  TTapRouter(TScrollBox* box, THandlers handlers);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TScrollBox* FBox;
  THandlers FHandlers;
  // Set while a handler routes an event: an item that leaves a routed press
  // or release to its parents passes it back up through the viewport, where
  // it must end instead of being routed to the item again.
  bool FRouting = false;
};

// The item pressed through a routed tap. Down finds the item under the point
// (the button there, else the list's child) and presses it; Up clicks a
// button and then releases the item, wherever the pointer is now; Leave
// releases it outside itself, without a click (the press turned into a
// scroll).
class TRoutedPress {
 public:
  // `point` is in the coordinates of `control`, the widget that got the event.
  void Down(QWidget* container, QWidget* control, QPointF point);
  void Up(QWidget* control, QPointF point);
  void Leave();
  QWidget* Pressed() const { return FPressed.data(); }

 private:
  QPointer<QWidget> FPressed;
};
