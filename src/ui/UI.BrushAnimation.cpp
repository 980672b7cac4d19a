#include "UI.BrushAnimation.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "UI.TouchAnimation.h"

TBrushAnimation::TBrushAnimation(QWidget* area) : QObject(area), Area(area) {}

void TBrushAnimation::PrepareColors(bool inverse) {
  const bool running = Running();
  if (inverse) {
    FFromColor = BrushColor;
    FToColor = running ? FProcessColor : SelectedColor;
  } else {
    FFromColor = running ? FProcessColor : BrushColor;
    FToColor = SelectedColor;
  }
}

void TBrushAnimation::Start(QPointF point, bool inverse) {
  PrepareColors(inverse);
  const QSize size =
      Area ? QSize(static_cast<int>(std::ceil(Area->width())), static_cast<int>(std::ceil(Area->height())))
           : QSize();
  if (FBitmap.size() != size) FBitmap = QImage(size, QImage::Format_ARGB32_Premultiplied);
  FBitmap.fill(QColor::fromRgba(FFromColor));
  FProcessColor = FFromColor;
  FPoint = point;
  Inverse = inverse;
  Duration = inverse ? ReleaseDuration : PressDuration;
  Delay = inverse ? 0 : PressDelay;
  Easing = inverse ? QEasingCurve::Linear : PressCurve();
  TAnimation::Start();
}

void TBrushAnimation::Start(QWidget* control, QPointF point, bool inverse) {
  if (TBrushAnimation* animation = FindBrushAnimation(control)) animation->Start(point, inverse);
}

void TBrushAnimation::ProcessAnimation() {
  if (!FBitmap.isNull()) PaintFrame();
}

void TBrushAnimation::PaintFrame() {
  FProcessColor = InterpolateColor(FFromColor, FToColor, NormalizedTime());
  FBitmap.fill(QColor::fromRgba(FProcessColor));
}

TColorAnimation::TColorAnimation(QWidget* area) : TBrushAnimation(area) {
  PressDuration = 0.1;
  ReleaseDuration = 0.2;
}

void TRippleAnimation::PaintFrame() {
  if (Inverse) return TBrushAnimation::PaintFrame();
  QPainter painter(&FBitmap);
  painter.setRenderHint(QPainter::Antialiasing);
  FProcessColor = DrawRipple(painter, QRectF(FBitmap.rect()), FPoint, FFromColor, FToColor, CurrentValue());
}

QEasingCurve TRippleAnimation::PressCurve() const { return RippleCurve(); }

TBrushShape::TBrushShape(const TBrushAnimation& animation) : FAnimation(animation) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBrushShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), FAnimation.Bitmap());
}

TAniObject::TAniObject(TBrushAnimation* animation) : FAnimation(animation) {
  FAnimation->setParent(this);
  FShape = new TBrushShape(*FAnimation);
  FAnimation->OnProcess = [this] {
    if (FShape) FShape->update();
  };
  FAnimation->OnFinish = [this] {
    if (FAnimation->Inverse && FShape) {
      FShape->hide();
      FShape->setParent(nullptr);
    }
  };
}

TAniObject::~TAniObject() {
  // The shape may sit in a control that lives on.
  delete FShape.data();
}

void TAniObject::Start(QWidget* control, QPointF point) {
  if (control == nullptr) return;
  if (!FShape) FShape = new TBrushShape(*FAnimation);
  FShape->setParent(control);
  FShape->setGeometry(control->rect());
  FShape->lower();
  FShape->show();
  FAnimation->Area = control;
  FAnimation->Start(point, false);
}

void TAniObject::Leave() {
  if (FShape && FShape->parentWidget() != nullptr) FAnimation->Start(FShape->rect().center(), true);
}

TMouseTarget::TMouseTarget(QWidget* parent, TBrushAnimation* animation, bool immediatelyClick)
    : QWidget(parent), Animation(animation), FImmediatelyClick(immediatelyClick) {
  Animation->setParent(this);
  Animation->Area = this;
  Animation->OnProcess = [this] { update(); };
  Animation->OnFinish = [this] {
    if (Animation->Inverse && !FImmediatelyClick && FClicked) {
      Forward(QEvent::MouseButtonRelease, FReleasePosition);
    }
  };
  if (parent != nullptr) setGeometry(parent->rect());
}

void TMouseTarget::Forward(QEvent::Type type, QPointF position) {
  QWidget* parent = parentWidget();
  if (parent == nullptr) return;
  const QPointF local = mapTo(parent, position);
  QMouseEvent event(type, local, mapToGlobal(position), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(parent, &event);
}

void TMouseTarget::mousePressEvent(QMouseEvent* event) {
  // A release still waiting for its fade goes first, so no click is lost.
  if (FClicked && !FImmediatelyClick && Animation->Running() && Animation->Inverse) {
    Forward(QEvent::MouseButtonRelease, FReleasePosition);
  }
  FDown = true;
  FClicked = false;
  Animation->Start(event->position(), false);
  Forward(QEvent::MouseButtonPress, event->position());
}

void TMouseTarget::mouseReleaseEvent(QMouseEvent* event) {
  if (!FDown) return;
  FDown = false;
  FClicked = rect().contains(event->position().toPoint());
  FReleasePosition = event->position();
  Animation->Start(event->position(), true);
  // A release outside goes at once: it clicks nothing.
  if (FImmediatelyClick || !FClicked) Forward(QEvent::MouseButtonRelease, event->position());
}

void TMouseTarget::paintEvent(QPaintEvent*) {
  // Shown while pressed and while fading back; at rest the parent shows.
  if (!Animation->Running() && !FDown) return;
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), Animation->Bitmap());
}

TBrushAnimation* FindBrushAnimation(QWidget* control) {
  if (control == nullptr) return nullptr;
  for (QObject* child : control->children()) {
    if (auto* target = dynamic_cast<TMouseTarget*>(child)) return target->Animation;
    if (auto* animation = dynamic_cast<TBrushAnimation*>(child)) return animation;
  }
  return nullptr;
}
