#include "UI.TouchAnimation.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "UI.Rectangle.h"

namespace {

uint32_t WithAlphaTimes(uint32_t color, double t) {
  const auto alpha = static_cast<uint32_t>((color >> 24) * std::clamp(t, 0.0, 1.0));
  return (alpha << 24) | (color & 0x00FFFFFF);
}

QColor ToQColor(uint32_t argb) { return QColor::fromRgba(argb); }

// Realignment of the target is held off while the layer goes in or out.
class TNoRelayout {
 public:
  explicit TNoRelayout(QWidget* w) : FWidget(w), FEnabled(w->updatesEnabled()) {
    w->setUpdatesEnabled(false);
  }
  ~TNoRelayout() {
    if (FWidget) FWidget->setUpdatesEnabled(FEnabled);
  }

 private:
  QPointer<QWidget> FWidget;
  bool FEnabled;
};

}  // namespace

uint32_t InterpolateColor(uint32_t a, uint32_t b, double t) {
  if (a == 0) return WithAlphaTimes(b, t);
  if (b == 0) return WithAlphaTimes(a, t);
  t = std::clamp(t, 0.0, 1.0);
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    result |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return result;
}

uint32_t DrawRipple(QPainter& painter, QRectF rect, QPointF point, uint32_t from, uint32_t to,
                    double progress) {
  const double radius =
      progress * std::max({rect.width() - point.x(), point.x(), rect.height() - point.y(), point.y()});
  const QRectF circle(point.x() - radius, point.y() - radius, 2 * radius, 2 * radius);
  painter.setPen(Qt::NoPen);
  if ((to >> 24) != 0) {
    const uint32_t c = InterpolateColor(from, to, progress);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect, (c >> 24) == 0xFF ? ToQColor(c) : QColor(Qt::transparent));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if ((c >> 24) != 0xFF) painter.fillRect(rect, ToQColor(c));
    painter.setBrush(ToQColor(to));
    painter.drawEllipse(circle);
    return c;
  }
  const uint32_t c = WithAlphaTimes(from, 1 - progress);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(rect, ToQColor(to));
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  QPainterPath outside;
  outside.addRect(rect);
  outside.addEllipse(circle);
  outside.setFillRule(Qt::OddEvenFill);
  painter.fillPath(outside, ToQColor(c));
  return c;
}

const QEasingCurve& RippleCurve() {
  static const QEasingCurve curve = [] {
    QEasingCurve ease;
    ease.setCustomType([](qreal t) { return t >= 1 ? qreal(1) : 1 - std::pow(qreal(2), -10 * t); });
    return ease;
  }();
  return curve;
}

TPaintControl::TPaintControl(TTouchAnimation& owner) : FOwner(owner) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPaintControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  FOwner.Paint(painter, rect());
}

TTouchAnimation::TTouchAnimation() = default;

TTouchAnimation::~TTouchAnimation() {
  // The layer may sit inside a target that lives on.
  delete FPaintControl.data();
}

TPaintControl& TTouchAnimation::PaintControl() {
  if (FPaintControl.isNull()) FPaintControl = new TPaintControl(*this);
  return *FPaintControl;
}

bool TTouchAnimation::PaintControlAttached() const {
  return FTarget && FPaintControl && FPaintControl->parentWidget() == FTarget.data();
}

void TTouchAnimation::Start(QWidget* target, QPointF point) {
  if (target == nullptr) return;
  FPointScale = QPointF(target->width() > 0 ? point.x() / target->width() : 0,
                        target->height() > 0 ? point.y() / target->height() : 0);
  FLeaveCalled = false;
  Inverse = false;
  FFromColor = kStartColor;
  FToColor = kSelectedColor;
  Duration = kPressingDuration;
  Delay = kPressingDelay;
  Easing = RippleCurve();
  Detach();
  SetTarget(target);
  TAnimation::Start();
}

void TTouchAnimation::SetTarget(QWidget* target) {
  if (target != FTarget.data()) {
    Detach();
    // A QPointer forgets a freed target by itself.
    FTarget = target;
  }
  if (auto* rectangle = dynamic_cast<TRectangle*>(target)) {
    FXRadius = rectangle->XRadius;
    FYRadius = rectangle->YRadius;
    FCorners = rectangle->Corners;
  } else {
    FXRadius = FYRadius = 2;
    FCorners = kAllCorners;
  }
}

void TTouchAnimation::Leave(bool immediately) {
  if (FLeaveCalled) return;
  FLeaveCalled = true;
  if (!Running() || immediately) {
    StartRelease();
  } else if (!PaintControlAttached()) {
    // Lifted within the delay: the effect never shows.
    StopAtCurrent();
  }
  // Otherwise the press runs to its end and DoFinish starts the release.
}

void TTouchAnimation::Cancel() {
  FLeaveCalled = true;
  Detach();
  StopAtCurrent();
}

void TTouchAnimation::StartRelease() {
  if (!PaintControlAttached()) {
    StopAtCurrent();
    return;
  }
  const bool running = Running();
  const double pressed = CurrentTime();
  Inverse = true;
  FFromColor = kStartColor;
  FToColor = running ? FProcessColor : kSelectedColor;
  // A short press fades back faster.
  Duration = running ? kUnpressingDuration * pressed / kPressingDuration : kUnpressingDuration;
  Delay = 0;
  Easing = QEasingCurve::Linear;
  TAnimation::Start();
}

void TTouchAnimation::FirstFrame() {
  if (!PaintControlAttached()) Attach();
}

void TTouchAnimation::ProcessAnimation() {
  FNeedRepaint = true;
  if (PaintControlAttached()) FPaintControl->update();
}

void TTouchAnimation::DoFinish() {
  if (Inverse) {
    Detach();
  } else if (FLeaveCalled) {
    StartRelease();
  }
  TAnimation::DoFinish();
}

void TTouchAnimation::Attach() {
  if (!FTarget) return;
  TNoRelayout hold(FTarget.data());
  TPaintControl& layer = PaintControl();
  layer.setParent(FTarget.data());
  layer.setGeometry(FTarget->rect());
  layer.lower();
  layer.show();
}

void TTouchAnimation::Detach() {
  if (FPaintControl.isNull() || FPaintControl->parentWidget() == nullptr) return;
  QWidget* parent = FPaintControl->parentWidget();
  TNoRelayout hold(parent);
  FPaintControl->hide();
  FPaintControl->setParent(nullptr);
}

void TTouchAnimation::Paint(QPainter& painter, QRectF rect) {
  painter.setRenderHint(QPainter::Antialiasing);
  const QPainterPath clip = RoundedRectPath(rect, FXRadius, FYRadius, FCorners);
  if (Inverse) {
    FProcessColor = InterpolateColor(FFromColor, FToColor, NormalizedTime());
    painter.fillPath(clip, ToQColor(FProcessColor));
    FNeedRepaint = false;
    return;
  }
  if (FNeedRepaint) {
    // The bitmap only ever grows, so later paints between frames just blit it.
    const QSize need(static_cast<int>(std::ceil(rect.width())), static_cast<int>(std::ceil(rect.height())));
    if (FFill.width() < need.width() || FFill.height() < need.height()) {
      FFill = QImage(need.expandedTo(FFill.size()), QImage::Format_ARGB32_Premultiplied);
    }
    QPainter fill(&FFill);
    fill.setRenderHint(QPainter::Antialiasing);
    const QPointF point(rect.width() * FPointScale.x(), rect.height() * FPointScale.y());
    FProcessColor =
        DrawRipple(fill, QRectF(QPointF(0, 0), rect.size()), point, FFromColor, FToColor, CurrentValue());
  }
  painter.setClipPath(clip);
  painter.drawImage(rect.topLeft(), FFill, QRectF(QPointF(0, 0), rect.size()));
  FNeedRepaint = false;
}
