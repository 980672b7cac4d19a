#pragma once
// What the picker and the control popup share: a frame over the whole form
// with a dimmer and a container next to an anchor control. It fades in on
// Popup and out on Hide (hidden when the fade ends); a release on the
// dimmer, Escape or the hardware Back key hides it. While shown it keeps Tab
// among its own controls; hidden, it gives the focus back to the control of
// the form that had it.

#include <QPointer>

#include "UI.FrameHelpers.h"
#include "UI.Rectangle.h"
#include "UI.ValueAnimation.h"

// Where the content goes relative to its anchor: left edges aligned, centred,
// right edges aligned (all below the anchor), or centred on the anchor.
enum class TTargetPosition { Leading, Center, Trailing, Inside };

// The container's rectangle for content of `content` size next to an anchor
// of `anchor` size whose reference point is `point` (frame coordinates):
// positioned as asked, `extra` larger than the content, then moved (not
// resized) inside `bounds` shrunk by `inset`: right, left, down, up, in order.
QRect PopupRect(QPoint point, QSize content, QSize anchor, TTargetPosition position, QSize extra, int inset,
                QRect bounds);

class TOverlayPopup : public TFadeWidget, public ILockClosable {
 public:
  static constexpr double kFadeDuration = 0.1;
  explicit TOverlayPopup(QWidget* parent = nullptr);

  TRectangle* Rectangle2;  // the dimmer
  TRectangle* Rectangle1;  // the container
  TValueAnimation ShowAnimation;

  void Hide();
  // Hidden at once, without the fade, when shown.
  void CloseForLock() override;
  void FrameKeyUp(uint16_t& key);
  // A resize of the form while shown: nothing by default.
  virtual void FormResized() {}

 protected:
  struct TPlacement {
    QPoint ContentOffset;
    QSize Extra;
    int Inset;
  };
  // Shows `control` in the container next to `target`; `anchorPoint` is the
  // reference point in the anchor's coordinates.
  void ShowAt(QWidget* control, QWidget* target, QPoint anchorPoint, TTargetPosition position,
              const TPlacement& placement);
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowAnimationFinish();

  TKeyUpHook FKeyUp;
  QPointer<QWidget> FForm;
  QPointer<QWidget> FReturnFocus;
  bool FResizeWatched = false;
};
