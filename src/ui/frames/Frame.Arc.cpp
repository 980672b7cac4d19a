/*
 * Draws a disc and a ring segment from two stored angles, which three animations change through
 * setters that each request a repaint. Rotation writes the start angle; the progress and
 * busy-sweep animations both write the end angle, so whichever steps last decides it. SetSpinning
 * switches rotation and busy sweep together, while SetRotating controls rotation alone.
 */
#include "Frame.Arc.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "UI.FrameHelpers.h"

TArcFrame::TArcFrame(QWidget* parent) : QWidget(parent) {
  resize(60, 57);
  CancelImage = new TImagePanel(this, "button_close");
  CancelImage->resize(24, 24);
  // The mark lets the mouse through, so a release on it reaches the frame, where DoCancel decides
  // whether it counts.
  CancelImage->setAttribute(Qt::WA_TransparentForMouseEvents);
  CancelImage->hide();
  StartAngleAnimation.Duration = kRotationDuration;
  StartAngleAnimation.Loop = true;
  StartAngleAnimation.Setter = [this](double value) { SetStartAngle(value); };
  EndAngleAnimation.Duration = kProgressDuration;
  EndAngleAnimation.StartFromCurrent = true;
  // The animation starts from the value read here, so a new progress target continues from the
  // angle now shown instead of jumping.
  EndAngleAnimation.Getter = [this] { return FEndAngle; };
  EndAngleAnimation.Setter = [this](double value) { SetEndAngle(value); };
  LoopAnimation.Duration = kSweepDuration;
  LoopAnimation.StartValue = 0;
  LoopAnimation.StopValue = 340;
  LoopAnimation.Loop = true;
  LoopAnimation.Setter = [this](double value) { SetEndAngle(value); };
  Reset();
}

void TArcFrame::Reset() {
  // Stopped first, since a running rotation would overwrite the start angle at its next step.
  StartAngleAnimation.StopAtCurrent();
  SetStartAngle(-90);
}

void TArcFrame::SetStartAngle(double value) {
  FStartAngle = value;
  update();
}

void TArcFrame::SetEndAngle(double value) {
  FEndAngle = value;
  update();
}

void TArcFrame::AnimateEndAngleTo(double value) {
  EndAngleAnimation.StopValue = value;
  EndAngleAnimation.Start();
}

void TArcFrame::AnimateProgressTo(int64_t current, int64_t total, double least) {
  // Long double, so that counts beyond 2^53 keep their share.
  const long double sweep =
      total > 0 ? static_cast<long double>(current) * 360 / static_cast<long double>(total) : 0;
  // With a total of 200, a count of 50 gives 90 degrees, 0 gives `least`, and 300 gives 540, which
  // is cut to 360. `least` must not exceed 360, or the clamp's bounds would be reversed.
  AnimateEndAngleTo(static_cast<double>(std::clamp<long double>(sweep, least, 360)));
}

void TArcFrame::SetRotating(bool value) {
  // A repeated call must not restart a turn that is already under way.
  if (value == Rotating()) return;
  if (value) {
    StartAngleAnimation.StartValue = FStartAngle;
    // A full turn from the present angle, for example -90 to 270, ends where it began, so the loop
    // shows no jump.
    StartAngleAnimation.StopValue = FStartAngle + 360;
    StartAngleAnimation.Start();
  } else {
    StartAngleAnimation.StopAtCurrent();
  }
}

void TArcFrame::SetSpinning(bool value) {
  if (value == FSpinning) return;
  FSpinning = value;
  SetRotating(value);
  if (value) {
    LoopAnimation.Start();
  } else {
    LoopAnimation.StopAtCurrent();
  }
}

void TArcFrame::SetCancelVisible(bool value) { CancelImage->setVisible(value); }

void TArcFrame::DoCancel() {
  if (CancelVisible() && FOnCancel) FOnCancel();
}

void TArcFrame::resizeEvent(QResizeEvent*) {
  CancelImage->move((width() - CancelImage->width()) / 2, (height() - CancelImage->height()) / 2);
}

void TArcFrame::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) DoCancel();
}

void TArcFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal d = std::min(width(), height());
  // The disc takes the shorter side and is centred on the longer: at 60 by 57 it is 57 wide and
  // starts at x = 1.5.
  const QRectF circle((width() - d) / 2, (height() - d) / 2, d, d);
  if (CircleFillColor != 0) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(ArgbColor(CircleFillColor));
    painter.drawEllipse(circle);
  }
  CirclePaint(painter, QRectF(rect()));
}

void TArcFrame::CirclePaint(QPainter& painter, QRectF rect) const {
  const double sweep = std::clamp(FEndAngle, -360.0, 360.0);
  if (sweep == 0) return;
  const qreal r = std::min(rect.width(), rect.height()) / 2;
  const qreal inner = r - StrokeThickness;
  const QPointF c = rect.center();
  // Qt counts angles anticlockwise: ours are clockwise, hence the negations.
  QPainterPath path;
  const QRectF outerBox(c.x() - r, c.y() - r, 2 * r, 2 * r);
  const QRectF innerBox(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner);
  // For a start of -90 and a sweep of 90, the outer arc runs from Qt's 90 (12 o'clock) to 0 (3
  // o'clock). The inner arc starts at 0 and runs back to 90; arcTo joins the two with a line, and
  // closing the path adds the other end.
  path.arcMoveTo(outerBox, -FStartAngle);
  path.arcTo(outerBox, -FStartAngle, -sweep);
  path.arcTo(innerBox, -(FStartAngle + sweep), sweep);
  path.closeSubpath();
  painter.save();
  // Multiplied, not replaced, so that an opacity already set on the painter still applies.
  painter.setOpacity(painter.opacity() * ArcOpacity);
  painter.fillPath(path, ArgbColor(StrokeColor));
  painter.restore();
}
