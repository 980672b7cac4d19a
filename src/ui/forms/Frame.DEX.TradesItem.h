#pragma once
// One closed order of the user on the DEX trading screen: the side and its
// state (executed or canceled), executed over ordered amount, total cost,
// the rate, and the creation and close times.

#include "Frame.DEX.OrderRow.h"

class TDEXTradesItem : public TDEXOrderRow {
 public:
  static constexpr int kHeight = 128;
  explicit TDEXTradesItem(QWidget* parent = nullptr);

  QLabel* TypeOrderLabel;
  TClickRectangle* ButtonOrderRectangle;
  QLabel* ButtonOrderLabel;
  QLabel* OrderAmountLabel;
  QLabel* OrderAmountRateLabel;
  QLabel* RateLabel;
  QLabel* DateTimeOrderLabel;
  TPath* ClockImageTwo;
  QLabel* CloseDateTimeOrderLabel;

  void SetPairAndOrder(const TDexPair& pair, const TDexInfoOrder& order);
  // 2 executed, 3 canceled; any other value leaves the button as it is.
  void SetStatus(int32_t status);
};
