#pragma once
// A container that renders its children into an off-screen picture and paints
// that picture: a repaint of the form is one blit, and only the areas that
// changed inside are drawn again into the picture. The children live in a
// private scene (a window that is never shown on screen): what they repaint
// there is recorded as pending rectangles, drawn into the buffer on the next
// paint of the layout. The buffer is made again only when the layout's
// rounded size or the display scale changes. Pointer presses and releases go
// to the topmost visible child under the point; with none they stay with the
// layout (OnMouseUp). The layout is TCustomBufferedLayout, placed by the
// screens as TBufferedLayout. Main thread only.

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class TBufferedScene;

class TCustomBufferedLayout : public QWidget {
 public:
  explicit TCustomBufferedLayout(QWidget* parent = nullptr);
  ~TCustomBufferedLayout() override;

  // Makes `control` a child of the layout's scene.
  void AddControl(QWidget* control);
  // Sizes in logical units; the buffer follows the rounded size only.
  void SetSize(qreal width, qreal height);
  // Marks an area (layout coordinates) to be drawn again.
  void AddUpdateRect(QRect rect);
  // A release on the layout where no child lies.
  std::function<void(QPointF point)> OnMouseUp;

  // For tests and measurements: how often the buffer was made, and the areas
  // drawn into it by the last paint that drew any.
  int BufferAllocations() const { return FBufferAllocations; }
  const std::vector<QRect>& LastRedrawn() const { return FLastRedrawn; }
  qreal BufferScale() const { return FBuffer.devicePixelRatio(); }
  QWidget* Scene() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  friend class TBufferedScene;
  friend class TBufferedSceneHelper;
  qreal CurrentScale() const;
  void UpdateBuffer();
  void InvalidateAll();
  QWidget* ControlAt(QPointF point) const;
  bool Forward(QMouseEvent* event);

  std::unique_ptr<TBufferedScene> FScene;
  QImage FBuffer;
  int FWidth = 0;
  int FHeight = 0;
  std::vector<QRect> FUpdateRects;
  std::vector<QRect> FLastRedrawn;
  int FBufferAllocations = 0;
  bool FRendering = false;
  QPointer<QWidget> FPressed;
};

// The layout as the screens place it.
class TBufferedLayout final : public TCustomBufferedLayout {
 public:
  using TCustomBufferedLayout::TCustomBufferedLayout;
};

// Keeps the live scenes in step with the forms' style: a new style, palette
// or font of a layout reaches the children in its scene (which is no part of
// the form), then the scene's buffer is made again. One per process, made on
// first use, until DestroyCurrent.
class TBufferedSceneHelper final : public QObject {
 public:
  static TBufferedSceneHelper& Current();
  static void DestroyCurrent();
  ~TBufferedSceneHelper() override;

  void Register(TBufferedScene* scene);
  void Unregister(TBufferedScene* scene);
  const std::vector<TBufferedScene*>& Scenes() const { return FScenes; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TBufferedSceneHelper();
  std::vector<TBufferedScene*> FScenes;
};
