/*
 * Keeps child widgets in a separate unseen window and shows them through an image. A paint event
 * that Qt sends to the scene is swallowed and turned into pending rectangles, which schedule a
 * paint of the layout; that paint redraws just these areas into the buffer and then draws the
 * buffer. FRendering tells the two kinds of child painting apart. Scene and layout share origin
 * and size, so rectangles and pointer positions pass between them unmapped. An application-wide
 * helper carries style, palette and font changes over to the scenes.
 */
#include "UI.BufferedLayout.h"

#include <QChildEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

#include "UI.Application.h"
#include "UI.FrameHelpers.h"

namespace {

// May be gone before the last scene is, so the scene's destructor tests it instead of calling
// Current(), which would make a new one.
std::unique_ptr<TBufferedSceneHelper> GHelper;

}  // namespace

// The private scene: a window never shown on screen that holds the children.
// Repaints that Qt schedules for it are the areas that changed: they are
// recorded for the layout and not painted here.
class TBufferedScene final : public QWidget {
 public:
  // Runs before the layout's buffer and rectangle lists are constructed, so it may store the
  // reference but not use those members.
  explicit TBufferedScene(TCustomBufferedLayout& owner) : QWidget(nullptr), FOwner(owner) {
    setAttribute(Qt::WA_DontShowOnScreen);
    TBufferedSceneHelper::Current().Register(this);
  }
  ~TBufferedScene() override {
    if (GHelper != nullptr) GHelper->Unregister(this);
  }
  TCustomBufferedLayout& Layout() const { return FOwner; }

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
  TCustomBufferedLayout& FOwner;
};

TCustomBufferedLayout::TCustomBufferedLayout(QWidget* parent)
    : QWidget(parent), FScene(std::make_unique<TBufferedScene>(*this)) {
  UpdateBuffer();
}

TCustomBufferedLayout::~TCustomBufferedLayout() = default;

QWidget* TCustomBufferedLayout::Scene() const { return FScene.get(); }

void TCustomBufferedLayout::AddControl(QWidget* control) {
  control->setParent(FScene.get());
  // Qt hides a widget when its parent changes, so it has to be shown again.
  control->show();
  AddUpdateRect(control->geometry());
}

qreal TCustomBufferedLayout::CurrentScale() const {
  if (window() != this || isWindow()) return devicePixelRatioF();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

// The image is sized in physical pixels, rounded up: 101 x 33 at scale 1.5 gives 152 x 50. Its
// pixels start undefined, so the whole area is marked for redrawing. At size 0 the image is null,
// and paintEvent draws nothing into it.
void TCustomBufferedLayout::UpdateBuffer() {
  const qreal scale = CurrentScale();
  FBuffer = QImage(static_cast<int>(std::ceil(scale * FWidth)), static_cast<int>(std::ceil(scale * FHeight)),
                   QImage::Format_ARGB32_Premultiplied);
  FBuffer.setDevicePixelRatio(scale);
  ++FBufferAllocations;
  InvalidateAll();
}

void TCustomBufferedLayout::InvalidateAll() { AddUpdateRect(QRect(0, 0, FWidth, FHeight)); }

void TCustomBufferedLayout::AddUpdateRect(QRect rect) {
  if (rect.isEmpty()) return;
  FUpdateRects.push_back(rect);
  update(rect);
}

void TCustomBufferedLayout::SetSize(qreal width, qreal height) {
  const int w = static_cast<int>(std::lround(width));
  const int h = static_cast<int>(std::lround(height));
  // On a visible layout, resize() calls back in through resizeEvent; that inner call makes the
  // buffer, and this one then returns at the next test. On a hidden layout Qt delays the event,
  // and the work is done here.
  if (this->size() != QSize(w, h)) resize(w, h);
  if (w == FWidth && h == FHeight) return;
  FWidth = w;
  FHeight = h;
  FScene->resize(w, h);
  UpdateBuffer();
}

void TCustomBufferedLayout::resizeEvent(QResizeEvent*) { SetSize(width(), height()); }

// Qt drops repaint requests of hidden widgets, so changes made meanwhile were not recorded and
// everything is drawn again.
void TCustomBufferedLayout::showEvent(QShowEvent*) {
  FScene->show();
  InvalidateAll();
}

void TCustomBufferedLayout::hideEvent(QHideEvent*) { FScene->hide(); }

void TCustomBufferedLayout::paintEvent(QPaintEvent*) {
  // Moved to a display of another scale: a buffer for that scale.
  if (!qFuzzyCompare(FBuffer.devicePixelRatio(), CurrentScale())) UpdateBuffer();
  if (!FUpdateRects.empty() && !FBuffer.isNull()) {
    // Taken out before drawing, so an area reported during the rendering waits for the next paint
    // and does not disturb the loop.
    FLastRedrawn = std::move(FUpdateRects);
    FUpdateRects.clear();
    QPainter buffer(&FBuffer);
    FRendering = true;
    for (const QRect& rect : FLastRedrawn) {
      // Old pixels are cleared first, or translucent children would blend over their former
      // picture. A rectangle at (10, 20) is rendered back to (10, 20), without the scene's
      // background.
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

QWidget* TCustomBufferedLayout::ControlAt(QPointF point) const {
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

// The press chooses the target, and moves and the release follow it even outside its bounds. For a
// direct child at (30, 30), a press at (50, 40) arrives as (20, 10). If the target is deleted in
// between, FPressed turns null and the event counts as unhandled.
bool TCustomBufferedLayout::Forward(QMouseEvent* event) {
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

void TCustomBufferedLayout::mousePressEvent(QMouseEvent* event) { Forward(event); }

void TCustomBufferedLayout::mouseMoveEvent(QMouseEvent* event) { Forward(event); }

void TCustomBufferedLayout::mouseReleaseEvent(QMouseEvent* event) {
  // Depends on where the press landed: one begun on an empty spot and released over a child still
  // runs OnMouseUp.
  if (!Forward(event) && OnMouseUp) OnMouseUp(event->position());
}

// The helper.

TBufferedSceneHelper::TBufferedSceneHelper() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

TBufferedSceneHelper::~TBufferedSceneHelper() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

TBufferedSceneHelper& TBufferedSceneHelper::Current() {
  // The constructor is private, which rules out make_unique.
  if (GHelper == nullptr) GHelper.reset(new TBufferedSceneHelper);
  return *GHelper;
}

void TBufferedSceneHelper::DestroyCurrent() { GHelper.reset(); }

void TBufferedSceneHelper::Register(TBufferedScene* scene) {
  if (std::find(FScenes.begin(), FScenes.end(), scene) == FScenes.end()) FScenes.push_back(scene);
}

void TBufferedSceneHelper::Unregister(TBufferedScene* scene) { std::erase(FScenes, scene); }

// Sees the events of the whole application, hence the early exit by type. Changes set on a scene
// below raise events for the scene, not for its layout, so they do not start this again. It
// consumes nothing.
bool TBufferedSceneHelper::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::StyleChange && type != QEvent::PaletteChange && type != QEvent::FontChange)
    return false;
  for (TBufferedScene* scene : FScenes) {
    TCustomBufferedLayout& layout = scene->Layout();
    if (&layout != watched) continue;
    GuardedCall([&] {
      if (type == QEvent::StyleChange) scene->setStyle(layout.style());
      // Inherited values carry no resolve mask: set as the scene's own.
      QPalette scenePalette = layout.palette();
      scenePalette.setResolveMask(std::numeric_limits<QPalette::ResolveMask>::max());
      scene->setPalette(scenePalette);
      QFont sceneFont = layout.font();
      sceneFont.setResolveMask(QFont::AllPropertiesResolved);
      scene->setFont(sceneFont);
    });
    // Allocates a buffer even at an unchanged size, which also marks everything for redrawing in
    // the new look.
    layout.UpdateBuffer();
  }
  return false;
}
