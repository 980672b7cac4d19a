#pragma once
// The base classes of the screens and of the reusable panels. While the main
// scroll box still glides after a flick, a touch anywhere inside it goes to
// the scroll box itself (which stops the glide), not to the control under the
// finger; a control that held the pointer gets a release outside itself, so
// stopping a fling never fires a click.

#include "UI.Form.h"
#include "UI.ScrollBox.h"

// An inertial glide is under way: the content has moved, the calculator's
// step timer runs and at least one step has been computed. False for nullptr.
bool IsScrollMoving(const TScrollBox* box);

class TBaseForm : public TForm {
 public:
  static constexpr int kWidth = 346;
  static constexpr int kHeight = 614;

  explicit TBaseForm(QWidget* parent = nullptr);

  // The screen's main scroll box, owned by the form's widget tree; nullptr by
  // default.
  TScrollBox* ControlledScrollBox = nullptr;
  // A screen with several pages returns the scroll box of the page on show.
  virtual TScrollBox* GetControlledScrollBox() { return ControlledScrollBox; }

  QWidget* ObjectAtPoint(QPoint screenPoint) override;
};

class TBaseFrame : public QWidget, public IPointDiverter {
 public:
  static constexpr int kWidth = 387;
  static constexpr int kHeight = 505;

  explicit TBaseFrame(QWidget* parent = nullptr);

  TScrollBox* ControlledScrollBox = nullptr;
  virtual TScrollBox* GetControlledScrollBox() { return ControlledScrollBox; }

  // The scroll box when it glides under the point and the frame is placed on
  // a form; otherwise nullptr (the widget under the point gets the event).
  QWidget* DivertAt(QPoint screenPoint) override;
};
