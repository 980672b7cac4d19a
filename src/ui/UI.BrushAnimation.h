#pragma once
// The brush-based touch feedback: an animation that paints a control's
// feedback into the bitmap of a brush (a plain tint, or the ripple of the
// touch animation while pressing), a holder that lays that brush over a
// touched control, and a cover that forwards the pointer to its parent while
// the brush runs. AddTouchAnimation attaches none of them: the buttons that
// ask for it keep their own look and behaviour. Main thread only.

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "UI.Animation.h"
#include "UI.DesignTokens.h"

class TBrushAnimation : public QObject, public TAnimation {
 public:
  // `area`: the control whose size the brush bitmap takes at each start.
  explicit TBrushAnimation(QWidget* area = nullptr);

  QPointer<QWidget> Area;
  // The brush's own colour: where a press starts and a release ends.
  uint32_t BrushColor = kWhite;
  uint32_t SelectedColor = kControlGrey;
  double PressDuration = 0.9;
  double ReleaseDuration = 0.2;
  double PressDelay = 0;

  // Prepares the colours, sizes the bitmap to the area (rounded up), clears it
  // to the start colour and runs the press (`inverse` false) or the release.
  void Start(QPointF point, bool inverse);
  // Starts the brush animation found on `control` there; nothing when none.
  static void Start(QWidget* control, QPointF point, bool inverse);

  const QImage& Bitmap() const { return FBitmap; }
  uint32_t ProcessColor() const { return FProcessColor; }

 protected:
  // Press: from the brush's colour (the colour reached so far while running)
  // to the selected one; release: from the brush's colour to the colour
  // reached (the selected one when the press had ended).
  virtual void PrepareColors(bool inverse);
  void ProcessAnimation() override;
  // One frame into the bitmap; a plain tint unless overridden.
  virtual void PaintFrame();
  // The curve of the press; the release is linear.
  virtual QEasingCurve PressCurve() const { return QEasingCurve::Linear; }

  QImage FBitmap;
  QPointF FPoint;
  uint32_t FFromColor = 0;
  uint32_t FToColor = 0;
  uint32_t FProcessColor = 0;
};

// Tints the whole brush, quicker than the ripple.
class TColorAnimation final : public TBrushAnimation {
 public:
  explicit TColorAnimation(QWidget* area = nullptr);
};

// Grows the ripple from the touch point while pressing; tints on release.
class TRippleAnimation final : public TBrushAnimation {
 public:
  using TBrushAnimation::TBrushAnimation;

 protected:
  void PaintFrame() override;
  QEasingCurve PressCurve() const override;
};

// The brush's bitmap over a control; takes no pointer events.
class TBrushShape final : public QWidget {
 public:
  explicit TBrushShape(const TBrushAnimation& animation);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TBrushAnimation& FAnimation;
};

// Lays its shape over a touched control, below the control's other children,
// runs the press, the release on leave, and takes the shape away after it.
class TAniObject final : public QObject {
 public:
  explicit TAniObject(TBrushAnimation* animation);
  ~TAniObject() override;

  void Start(QWidget* control, QPointF point);
  void Leave();
  TBrushShape* Shape() const { return FShape.data(); }
  TBrushAnimation& Animation() { return *FAnimation; }

 private:
  QPointer<TBrushShape> FShape;
  TBrushAnimation* FAnimation;  // owned as a child QObject
};

// A cover over its parent control that shows the brush while it passes the
// pointer on: the press at once, the release (and so the parent's click) at
// once when ImmediatelyClick, else when the release has faded.
class TMouseTarget final : public QWidget {
 public:
  TMouseTarget(QWidget* parent, TBrushAnimation* animation, bool immediatelyClick);

  TBrushAnimation* Animation;  // a child of this cover
  bool Clicked() const { return FClicked; }
  bool Down() const { return FDown; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Forward(QEvent::Type type, QPointF position);

  bool FClicked = false;
  bool FDown = false;
  bool FImmediatelyClick = false;
  QPointF FReleasePosition;
};

// The brush animation of a control: that of a TMouseTarget child, else a
// TBrushAnimation child; nullptr when it has none (always, in this program).
TBrushAnimation* FindBrushAnimation(QWidget* control);

enum class TBrushAnimationKind { Ripple, Color };
// Asked for by screens for their buttons; attaches nothing and changes
// nothing: the button's own click does the work.
inline void AddTouchAnimation(QWidget* /*control*/, TBrushAnimationKind /*kind*/, uint32_t /*color*/,
                              bool /*immediatelyClick*/) {}
