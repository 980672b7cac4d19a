#pragma once
// The dialog of the order confirmation drawer: a title, the confirm button
// (blue, lighter while the pointer is over it, over 0.2 s) and the cancel
// button; a press darkens each caption at once. What the buttons do is the
// drawer's.

#include <QLabel>

#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.ValueAnimation.h"

class TConfirmOrderFrame : public TBaseFrame {
 public:
  static constexpr int kHeight = 256;
  static constexpr double kHoverDuration = 0.2;
  explicit TConfirmOrderFrame(QWidget* parent = nullptr);

  TRectangle* MainRectangle;
  QLabel* OrderConfirmationLabel;
  TClickRectangle* ConfirmRectangle;
  QLabel* ConfirmTextLabel;
  TClickRectangle* CancelRectangle;
  QLabel* CancelLabel;
  TValueAnimation ColorAnimation;

  void ConfirmRectangleMouseDown();
  void CancelRectangleMouseDown();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};
