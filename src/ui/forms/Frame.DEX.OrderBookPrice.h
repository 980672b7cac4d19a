#pragma once
// The last price between the two halves of the DEX order book. A tap hands
// the price to the order entry.

#include <QLabel>
#include <string>

#include "UI.KitButton.h"

class TDEXOrderBookPrice : public TClickRectangle {
 public:
  static constexpr int kHeight = 30;
  explicit TDEXOrderBookPrice(QWidget* parent = nullptr);

  QLabel* TokenPriceLabel;

  // The price in the decimals of `token`, without its symbol.
  void SetPrice(long double price, const std::string& token);
  long double Price() const { return FPrice; }
  // IUI.SetDEXOrderPrice with the price.
  void FrameClick();

 private:
  long double FPrice = 0;
};
