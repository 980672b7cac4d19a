#pragma once
// The dialog of the order confirmation drawer: a title, the figures of the
// order it confirms (each under its caption's row: pair, side, price,
// amount, total, fee and what is paid), the confirm button (blue, lighter
// while the pointer is over it, over 0.2 s) and the cancel button; a press
// darkens each caption at once. What the buttons do is the drawer's.

#include <QGridLayout>
#include <QLabel>
#include <array>

#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.ValueAnimation.h"

class TConfirmOrderFrame : public TBaseFrame {
 public:
  // The least height; long figures wrap and make it taller.
  static constexpr int kHeight = 256;
  static constexpr double kHoverDuration = 0.2;
  // The figures' rows, top to bottom.
  enum TFigure { Pair, Side, Price, Amount, Total, Fee, Payment, kFigureCount };
  explicit TConfirmOrderFrame(QWidget* parent = nullptr);

  TRectangle* MainRectangle;
  QLabel* OrderConfirmationLabel;
  std::array<QLabel*, kFigureCount> FigureCaptions{};
  std::array<QLabel*, kFigureCount> Figures{};
  TClickRectangle* ConfirmRectangle;
  QLabel* ConfirmTextLabel;
  TClickRectangle* CancelRectangle;
  QLabel* CancelLabel;
  TValueAnimation ColorAnimation;

  void ConfirmRectangleMouseDown();
  void CancelRectangleMouseDown();
  // The height the dialog needs at `width` for its texts as they are.
  int HeightFor(int width) const;
  // Gives every figure one size: the largest, down to the caption size, at
  // which the widest of them keeps one line beside the captions.
  void FitFigures();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};
