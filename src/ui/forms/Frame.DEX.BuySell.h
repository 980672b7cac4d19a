#pragma once
// The buy and sell buttons at the bottom of the DEX price-chart screen, under
// a light hair line; the screen binds the two buttons to its own handlers.

#include <QLabel>

#include "UI.KitButton.h"

class TDEXBuySellFrame : public QWidget {
 public:
  static constexpr int kWidth = 352;
  static constexpr int kHeight = 84;
  explicit TDEXBuySellFrame(QWidget* parent = nullptr);

  TRectangle* TopLine;
  QWidget* ActionsLayout;
  TClickRectangle* BuyRectangle;
  QLabel* BuyLabel;
  TClickRectangle* SellRectangle;
  QLabel* SellLabel;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
