#pragma once
// A horizontal swipe carousel: a row of pages moved by the user's drag with
// inertia, settling so that one page sits in the middle, with a row of page
// dots under it. A slow release settles on the page under the centre; a
// flick moves exactly one page from the pressed one. The frame takes all
// pointer input; a tap runs the tapped page's click (after centring a page
// that is only partly shown). Main thread only.

#include <QWidget>
#include <functional>
#include <vector>

#include "UI.DesignTokens.h"
#include "UI.KitScroll.h"

class TSliderFrame : public QWidget {
 public:
  static constexpr int kDotStripHeight = 8;
  explicit TSliderFrame(QWidget* parent = nullptr);
  ~TSliderFrame() override;

  // The row of pages; its left and right contents margins are the space
  // before the first and after the last page.
  QWidget* Content;
  // The strip under the pages that shows the dots.
  QWidget* Layout1;
  // The page that the last press, snap or click chose.
  QWidget* CurrentControl = nullptr;
  QPointF ContentSize;
  // The room between two pages.
  int Spacing = 0;
  uint32_t TumbInactiveColor = kControlSilver;
  uint32_t TumbActiveColor = kAccent;
  float TumbDistanceScale = 0.7f;
  // A pan taken by the slider (owners cancel a surrounding vertical scroll).
  std::function<void()> FOnGestureHandled;

  void AddControl(QWidget* control);
  // Lays the pages out side by side, recomputes the bounds, repaints the dots.
  void DoRealign();
  void SetTumbColors(uint32_t inactive, uint32_t active);
  void SetTumbDistanceScale(float distanceScale) { TumbDistanceScale = distanceScale; }
  // While locked, taps on pages do nothing; drags still move the row.
  void Lock(bool value) { FLocked = value; }
  // Ends the calculator's tracking (the surrounding scroll box moved).
  void Leave();

  TAniCalculations& AniCalculations() { return FAniCalc; }
  std::vector<QWidget*> Pages() const;
  // The page at a point of the frame: the one containing it, else the
  // nearest by edge distance; nullptr without pages.
  QWidget* PageAtPoint(QPointF point) const;
  QWidget* PageAtCentre() const;
  void ScrollToPage(QWidget* page, bool immediate);

  // The pointer handlers (also called by tests with frame coordinates).
  void FrameMouseDown(QPointF point);
  void FrameMouseMove(QPointF point);
  void FrameMouseUp(QPointF point);
  void FrameMouseLeave();
  void FrameClick();
  // Paints the dots on the strip's painter.
  void PaintDots(class QPainter& painter, QRectF rect) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PositionContent();

  TAniCalculations FAniCalc;
  bool FLocked = false;
  TKitGesture FGesture{FAniCalc};
  QPointF FPressPoint;
};
