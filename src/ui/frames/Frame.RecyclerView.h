#pragma once
// A virtualised vertical list: only rows that intersect the visible part of
// the enclosing scroll box have a control. A row scrolling in asks the owner
// for one (appear handler), a row scrolling out hands it back (disappear
// handler), so the live controls stay bounded however long the list is.
// Heights learnt from attached controls are kept per row; unmeasured rows
// count as the last measured height (at least 1). Main thread only.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "UI.TapRouter.h"

class TScrollBox;

class TRecyclerViewFrame : public QWidget {
 public:
  struct TRecyclerControl {
    // Borrowed from the owner while the row is in view.
    QPointer<QWidget> Control;
    // The last known height including the control's margins; 0 unmeasured.
    qreal Height = 0;
  };
  using TAppearEvent = std::function<void(TRecyclerViewFrame& sender, int32_t index, TRecyclerControl& item)>;
  using TDisappearEvent = TAppearEvent;

  explicit TRecyclerViewFrame(QWidget* parent = nullptr);

  // The appear handler puts a control into `item.Control` (or leaves the row
  // blank); the disappear handler clears it to take the control back.
  TAppearEvent FOnAppearEvent;
  TDisappearEvent FOnDisappearEvent;
  // The scroll box whose visible area counts; nullptr: the enclosing one.
  TScrollBox* FScrollBox = nullptr;
  TScrollBox* ScrollBox() const;
  // Pixels above and below the visible area whose rows are made too, so that
  // a short scroll finds its rows ready.
  qreal FOverscan = 0;
  // The height an unmeasured row counts as until one has been measured.
  void SetDefaultControlHeight(qreal height) { FDefaultControlHeight = height; }

  void SetControlsCount(int32_t count);
  int32_t ControlsCount() const { return static_cast<int32_t>(FControls.size()); }
  const TRecyclerControl& Item(int32_t index) const { return FControls[static_cast<size_t>(index)]; }
  // Lays the rows out again; rows appear or disappear.
  void UpdateControls() { Realign(); }

  void ControlMouseDown(QWidget* control, QPointF point) { FPress.Down(this, control, point); }
  void ControlMouseUp(QWidget* control, QPointF point) { FPress.Up(control, point); }
  void Leave() { FPress.Leave(); }
  QWidget* ClickControl() const { return FPress.Pressed(); }

 protected:
  bool event(QEvent* event) override;

 private:
  void Realign();
  void Appear(int32_t index);
  void Disappear(int32_t index);

  std::vector<TRecyclerControl> FControls;
  qreal FDefaultControlHeight = 0;
  TRoutedPress FPress;
  bool FRealigning = false;
};
