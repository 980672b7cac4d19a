#pragma once
// A part of the cloud exchange's orders screen (not of the DEX client's
// screens); it keeps the DEX name its class was given.
// The direction filter of the orders screen, shown in a popup: "All orders",
// "Orders to Buy" and "Sell orders", each a rectangle whose Tag is its
// choice (0 all, 1 buy, 2 sell). The chosen one is underlined in the accent
// colour. It sizes itself to its texts when made.

#include <QLabel>
#include <array>
#include <functional>

#include "UI.KitButton.h"

class TDEXOrdersTypeFrame : public QWidget {
 public:
  explicit TDEXOrdersTypeFrame(QWidget* parent = nullptr);

  TClickRectangle* AllOrdersRect;
  TClickRectangle* BuyOrdersRect;
  TClickRectangle* SellOrdersRect;
  // By Tag.
  std::array<TClickRectangle*, 3> Rects;
  std::array<QLabel*, 3> Texts;
  std::array<TRectangle*, 3> Underlines;
  // A tap on a choice, with its Tag.
  std::function<void(int32_t tag)> OnChoice;

  // Underlines the choice of `tag` and greys the others.
  void Select(int32_t tag);
  QString ChoiceText(int32_t tag) const { return Texts[static_cast<size_t>(tag)]->text(); }
};
