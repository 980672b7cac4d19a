#pragma once
// The touch feedback of tappable rows and buttons: when the finger goes down a
// light circle grows from the touch point while the row turns from white to
// light grey; when it lifts (or the list scrolls) the grey fades back and the
// effect is removed. Screens create one and drive it from their mouse handlers.
// Main thread only.

#include <QEasingCurve>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "UI.Animation.h"
#include "UI.DesignTokens.h"

class TTouchAnimation;

// The layer drawn over the touched control, above its background and below
// its children; it takes no pointer events.
class TPaintControl final : public QWidget {
 public:
  explicit TPaintControl(TTouchAnimation& owner);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TTouchAnimation& FOwner;
};

class TTouchAnimation final : public TAnimation {
 public:
  TTouchAnimation();
  ~TTouchAnimation() override;

  // Starts the press effect on `target` at `point` (target coordinates).
  void Start(QWidget* target, QPointF point);
  // The finger has lifted (`immediately` false: let the press run to its end
  // first), or the list scrolled or the press must end now (true).
  void Leave(bool immediately);
  // Drops the effect at once, without the fade back.
  void Cancel();

  // nullptr once the target has been freed.
  QWidget* Target() const { return FTarget.data(); }
  bool PaintControlAttached() const;
  uint32_t ProcessColor() const { return FProcessColor; }

  static constexpr uint32_t kStartColor = kWhite;
  static constexpr uint32_t kSelectedColor = kTouchSelected;
  static constexpr double kPressingDuration = 0.9;
  static constexpr double kUnpressingDuration = 0.1;
  static constexpr double kPressingDelay = 0.1;

 protected:
  void FirstFrame() override;
  void ProcessAnimation() override;
  void DoFinish() override;

 private:
  friend class TPaintControl;
  void SetTarget(QWidget* target);
  TPaintControl& PaintControl();
  void Attach();
  void Detach();
  void StartRelease();
  void Paint(QPainter& painter, QRectF rect);

  QPointer<QWidget> FTarget;
  // Freed with its target when the target goes first; made again when needed.
  QPointer<TPaintControl> FPaintControl;
  QImage FFill;
  bool FLeaveCalled = false;
  uint32_t FFromColor = kStartColor;
  uint32_t FToColor = kSelectedColor;
  QPointF FPointScale;
  uint32_t FProcessColor = kStartColor;
  bool FNeedRepaint = false;
  qreal FXRadius = 2;
  qreal FYRadius = 2;
  uint8_t FCorners = 15;
};

// Interpolated colour of `a` and `b` at `t`: when one is 0, the other with its
// alpha multiplied by t; else per channel.
uint32_t InterpolateColor(uint32_t a, uint32_t b, double t);
// Draws the press ripple: the rectangle tinted from `from` towards `to`, and
// a circle of `to` grown from `point` by `progress`; returns the tint.
uint32_t DrawRipple(QPainter& painter, QRectF rect, QPointF point, uint32_t from, uint32_t to,
                    double progress);
// The press progress: an exponential ease-out, 1 - 2^(-10 t), exactly 1 at
// the end (Qt's OutExpo passes 1 just before it).
const QEasingCurve& RippleCurve();
