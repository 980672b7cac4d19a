#include "UI.BufferedLayout.h"

#include <QChildEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>
#include <limits>

#include "UI.FrameHelpers.h"

// The private scene: a window never shown on screen that holds the children.
// Repaints that Qt schedules for it are the areas that changed: they are
// recorded for the layout and not painted here.
class TBufferedScene final : public QWidget {
 public:
  explicit TBufferedScene(TBufferedLayout& owner) : QWidget(nullptr), FOwner(owner) {
    setAttribute(Qt::WA_DontShowOnScreen);
  }

 protected:
  void childEvent(QChildEvent* event) override {
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
  }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::Paint && !FOwner.FRendering) {
      for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) FOwner.AddUpdateRect(rect);
      return true;
    }
    return QWidget::event(event);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    // The children draw only into the layout's buffer.
    return event->type() == QEvent::Paint && !FOwner.FRendering;
  }

 private:
  TBufferedLayout& FOwner;
};

TBufferedLayout::TBufferedLayout(QWidget* parent)
    : QWidget(parent), FScene(std::make_unique<TBufferedScene>(*this)) {
  UpdateBuffer();
}

TBufferedLayout::~TBufferedLayout() = default;

QWidget* TBufferedLayout::Scene() const { return FScene.get(); }

void TBufferedLayout::AddControl(QWidget* control) {
  control->setParent(FScene.get());
  control->show();
  AddUpdateRect(control->geometry());
}

qreal TBufferedLayout::CurrentScale() const {
  if (window() != this || isWindow()) return devicePixelRatioF();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

void TBufferedLayout::UpdateBuffer() {
  const qreal scale = CurrentScale();
  FBuffer = QImage(static_cast<int>(std::ceil(scale * FWidth)), static_cast<int>(std::ceil(scale * FHeight)),
                   QImage::Format_ARGB32_Premultiplied);
  FBuffer.setDevicePixelRatio(scale);
  ++FBufferAllocations;
  InvalidateAll();
}

void TBufferedLayout::InvalidateAll() { AddUpdateRect(QRect(0, 0, FWidth, FHeight)); }

void TBufferedLayout::AddUpdateRect(QRect rect) {
  if (rect.isEmpty()) return;
  FUpdateRects.push_back(rect);
  update(rect);
}

void TBufferedLayout::SetSize(qreal width, qreal height) {
  const int w = static_cast<int>(std::lround(width));
  const int h = static_cast<int>(std::lround(height));
  if (this->size() != QSize(w, h)) resize(w, h);
  if (w == FWidth && h == FHeight) return;
  FWidth = w;
  FHeight = h;
  FScene->resize(w, h);
  UpdateBuffer();
}

void TBufferedLayout::resizeEvent(QResizeEvent*) { SetSize(width(), height()); }

void TBufferedLayout::showEvent(QShowEvent*) {
  FScene->show();
  InvalidateAll();
}

void TBufferedLayout::hideEvent(QHideEvent*) { FScene->hide(); }

void TBufferedLayout::changeEvent(QEvent* event) {
  // A new style, palette or font of the form reaches the children in the
  // scene, which is no part of the form.
  switch (event->type()) {
    case QEvent::StyleChange: FScene->setStyle(style()); [[fallthrough]];
    case QEvent::PaletteChange:
    case QEvent::FontChange: {
      // Inherited values carry no resolve mask: set as the scene's own.
      QPalette scenePalette = palette();
      scenePalette.setResolveMask(std::numeric_limits<QPalette::ResolveMask>::max());
      FScene->setPalette(scenePalette);
      QFont sceneFont = font();
      sceneFont.setResolveMask(QFont::AllPropertiesResolved);
      FScene->setFont(sceneFont);
    }
      InvalidateAll();
      break;
    default: break;
  }
  QWidget::changeEvent(event);
}

void TBufferedLayout::paintEvent(QPaintEvent*) {
  // Moved to a display of another scale: a buffer for that scale.
  if (!qFuzzyCompare(FBuffer.devicePixelRatio(), CurrentScale())) UpdateBuffer();
  if (!FUpdateRects.empty() && !FBuffer.isNull()) {
    FLastRedrawn = std::move(FUpdateRects);
    FUpdateRects.clear();
    QPainter buffer(&FBuffer);
    FRendering = true;
    for (const QRect& rect : FLastRedrawn) {
      buffer.setCompositionMode(QPainter::CompositionMode_Clear);
      buffer.fillRect(rect, Qt::transparent);
      buffer.setCompositionMode(QPainter::CompositionMode_SourceOver);
      FScene->render(&buffer, rect.topLeft(), QRegion(rect), QWidget::DrawChildren);
    }
    FRendering = false;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QPointF(0, 0), FBuffer);
}

QWidget* TBufferedLayout::ControlAt(QPointF point) const {
  // From the last child to the first: the topmost visible one wins.
  const QObjectList& children = FScene->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (!(*it)->isWidgetType()) continue;
    auto* control = static_cast<QWidget*>(*it);
    if (control->isHidden() || !control->geometry().contains(point.toPoint())) continue;
    QWidget* inner = control->childAt(control->mapFromParent(point.toPoint()));
    return inner != nullptr ? inner : control;
  }
  return nullptr;
}

bool TBufferedLayout::Forward(QMouseEvent* event) {
  QWidget* target =
      event->type() == QEvent::MouseButtonPress ? ControlAt(event->position()) : FPressed.data();
  if (event->type() == QEvent::MouseButtonPress) FPressed = target;
  if (target == nullptr) return false;
  const QPointF local = target->mapFrom(FScene.get(), event->position().toPoint());
  QMouseEvent copy(event->type(), local, event->globalPosition(), event->button(), event->buttons(),
                   event->modifiers());
  QCoreApplication::sendEvent(target, &copy);
  if (event->type() == QEvent::MouseButtonRelease) FPressed = nullptr;
  return true;
}

void TBufferedLayout::mousePressEvent(QMouseEvent* event) { Forward(event); }

void TBufferedLayout::mouseMoveEvent(QMouseEvent* event) { Forward(event); }

void TBufferedLayout::mouseReleaseEvent(QMouseEvent* event) {
  if (!Forward(event) && OnMouseUp) OnMouseUp(event->position());
}
