#pragma once
// One open order of the user on the DEX trading screen: pair, side and
// time, the ordered amount, the executed amount with its share in per cent,
// the limit price, and the state button (Cancel while the order is open).

#include "Frame.DEX.OrderRow.h"

class TDEXActiveOrdersItem : public TDEXOrderRow {
 public:
  // Room for a figure too wide for its column at the type floor to put its
  // unit on a second line.
  static constexpr int kHeight = 140;
  explicit TDEXActiveOrdersItem(QWidget* parent = nullptr);

  QLabel* PairLabel;
  QLabel* TypeOrderLabel;
  QLabel* DateTimeOrderLabel;
  QLabel* VolumeHeaderLabel;
  QLabel* TradeHeaderLabel;
  QLabel* PriceHeaderLabel;
  QLabel* VolumeLabel;
  QLabel* OrderAmountLabel;
  QLabel* PercentLabel;
  QLabel* RateLabel;
  TClickRectangle* ButtonOrderRectangle;
  QLabel* ButtonOrderLabel;

  void SetPairAndOrder(const TDexPair& pair, const TDexInfoOrder& order);
  // 0 waiting, 1 open (Cancel), 10 closing; any other value leaves the
  // button as it is.
  void SetStatus(int32_t status);
};
