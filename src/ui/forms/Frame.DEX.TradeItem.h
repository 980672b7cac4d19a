#pragma once
// One trade of an order: its side, price, amount and date on one line.
// The side "s" reads Buy in green, any other Sell in red.

#include <QLabel>

#include "DEX.Client.Types.h"

class TDEXTradeItem : public QWidget {
 public:
  static constexpr int kHeight = 39;
  explicit TDEXTradeItem(QWidget* parent = nullptr);

  QLabel* TypeLabel;
  QLabel* PriceLabel;
  QLabel* AmountLabel;
  QLabel* DateTimeLabel;

  void SetTrade(const TDexTrade& trade);
};
