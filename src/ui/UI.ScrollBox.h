#pragma once
// A scroll box that scrolls like a touch list: dragging its content beyond the
// drag distance moves it, a release glides on, and a touch during the glide
// stops it; Qt's kinetic scroller (QScroller on the viewport) does all three.
// The application object feeds it every left-button pointer event of the
// widgets inside it (TrackPointer), so dragging works on buttons and rows too;
// once a drag has moved the content, the control under the finger gets a
// release outside itself and never its click. The pointer's times are read on
// the UI clock, so the release velocity of a drag is the same however the
// events are delivered.

#include <QEvent>
#include <QPointF>
#include <QScrollArea>
#include <QScroller>
#include <functional>

class QPainter;

// A control inside a scroll box that follows a drag itself while SwallowsPan
// is true: the box then neither follows that drag nor glides after it.
class IPanSwallower {
 public:
  virtual ~IPanSwallower() = default;
  virtual bool SwallowsPan() const = 0;
};

// The kit's scroll indicator: a thin rounded bar along a scroll box's right
// edge, as long as the share of the content in view and as far down as the
// view has scrolled. It shows only while the content is taller than the
// view, and takes no clicks: what lies under it gets them.
class TScrollIndicator : public QWidget {
 public:
  static constexpr int kWidth = 3;
  static constexpr int kInset = 2;
  static constexpr int kShortest = 24;
  explicit TScrollIndicator(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The box draws no desktop scroll bars; the kit's indicator shows where the
// view is.
class TScrollBox : public QScrollArea {
 public:
  explicit TScrollBox(QWidget* parent = nullptr);

  // False while a control under the pointer takes the wheel for itself: the
  // box then lets wheel events pass unscrolled.
  bool WheelEnabled = true;
  // Paints `strip`, the part of the box that the view uncovers above itself
  // while it is pulled down past the content's top; unset, what lies behind
  // the box shows there.
  std::function<void(QPainter& painter, const QRect& strip)> OnPulledPaint;

  TScrollIndicator* Indicator() const { return FIndicator; }

  // The kinetic scroller of the viewport; its stateChanged tells when a drag
  // starts and when a glide comes to rest.
  QScroller* Scroller() const;
  // A release has set the content gliding, and it still glides.
  bool Flinging() const { return FFlinging; }
  // Cancels the current drag, which another control has taken: the content
  // stays where it is (inside its bounds) and the rest of the drag moves
  // nothing.
  void EndTracking();
  // Stops a glide (or a drag) where the content is, back inside its bounds.
  void StopGlide();
  // Shows the content point at the viewport's top-left corner, gliding there
  // when animated and the platform animates scrolling.
  void ScrollTo(QPointF point, bool animated);
  QPointF ViewportPosition() const;

  // True when the screen point lies inside the box.
  bool PointInObject(QPoint screenPoint) const;
  // A pointer event of the box or of a widget inside it.
  void TrackPointer(QEvent::Type type, QPoint screenPoint);
  // A press that the form diverted to the box (it stops a glide).
  void DivertedPress(QPoint screenPoint);
  // While the box shows its content's top, the content ends on a whole row
  // above the box's lower edge (a pinned action under it): a row of the
  // content, or of a card of rows in it, that the edge would cut is left
  // wholly below it (with its caption, a label whose buddy it is), and the
  // band it leaves stays empty. A wrapped text ends on its last whole line
  // instead, so that what shows of it tells that it goes on. Off by default.
  void SetEndOnWholeRow(bool on);

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Feed(QScroller::Input input, QPoint screenPoint);
  void PlaceIndicator();
  void PlaceFold();
  bool FEndOnWholeRow = false;

  bool FAnimation = true;
  bool FTouchTracking = true;
  bool FFlinging = false;
  TScrollIndicator* FIndicator;
};
