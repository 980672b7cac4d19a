#pragma once
// A scroll box that scrolls like a touch list: dragging its content beyond the
// dead zone moves it, a release glides on (TAniCalculations), and a touch
// during the glide stops it. The application object feeds it every left-button
// pointer event of the widgets inside it (TrackPointer), so dragging works on
// buttons and rows too; once a drag has moved the content, the control under
// the finger gets a release outside itself and never its click.

#include <QEvent>
#include <QScrollArea>

#include "UI.AniCalculations.h"

class TScrollBox : public QScrollArea {
 public:
  explicit TScrollBox(QWidget* parent = nullptr);

  TAniCalculations& AniCalculations() { return FAni; }
  const TAniCalculations& AniCalculations() const { return FAni; }
  QPointF ViewportPosition() const;

  // True when the screen point lies inside the box.
  bool PointInObject(QPoint screenPoint) const;
  // A pointer event of the box or of a widget inside it.
  void TrackPointer(QEvent::Type type, QPoint screenPoint);
  // A press that the form diverted to the box (it stops a glide).
  void DivertedPress(QPoint screenPoint);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateTargets();
  void ApplyPosition();

  TAniCalculations FAni;
  bool FApplying = false;
};
