#pragma once
// A ring segment that shows progress or spins as a busy indicator, with an
// optional cancel mark. Angles are in degrees, clockwise, 0 at 3 o'clock;
// the segment starts at StartAngle and sweeps EndAngle degrees (clamped to
// one turn). Rotation (1.4 s a turn) and the busy sweep (0 to 340 in 3 s)
// run independently. Main thread only.

#include <cstdint>
#include <functional>

#include "UI.DesignTokens.h"
#include "UI.ImagePanel.h"
#include "UI.ValueAnimation.h"

class TArcFrame : public QWidget {
 public:
  static constexpr double kRotationDuration = 1.4;
  static constexpr double kProgressDuration = 0.2;
  static constexpr double kSweepDuration = 3.0;

  explicit TArcFrame(QWidget* parent = nullptr);

  // The circle behind the ring (0: none) and the ring's look.
  uint32_t CircleFillColor = kControlSilver;  // silver
  uint32_t StrokeColor = kControlBlue;        // dodger blue
  qreal StrokeThickness = 4;
  qreal ArcOpacity = 1;

  TValueAnimation StartAngleAnimation;
  TValueAnimation EndAngleAnimation;
  TValueAnimation LoopAnimation;
  TImagePanel* CancelImage;
  std::function<void()> FOnCancel;

  // Rotation off, the start back at 12 o'clock.
  void Reset();
  double StartAngle() const { return FStartAngle; }
  void SetStartAngle(double value);
  double EndAngle() const { return FEndAngle; }
  void SetEndAngle(double value);
  // Moves the end angle to `value` in 0.2 s from where it is.
  void AnimateEndAngleTo(double value);
  // Moves the end angle, as above, to `current`'s share of `total` in a turn:
  // at least `least` degrees (that too when `total` is not above zero), and
  // one turn for a count past the total.
  void AnimateProgressTo(int64_t current, int64_t total, double least);
  bool Rotating() const { return StartAngleAnimation.Running(); }
  void SetRotating(bool value);
  void SetSpinning(bool value);
  void SetCancelVisible(bool value);
  bool CancelVisible() const { return !CancelImage->isHidden(); }
  // Fires FOnCancel while the cancel mark is shown.
  void DoCancel();

  void CirclePaint(class QPainter& painter, QRectF rect) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  double FStartAngle = -90;
  double FEndAngle = 90;
  bool FSpinning = false;
};
