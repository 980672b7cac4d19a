#pragma once
// One order of the user in the DEX history list: the pair, the side, the
// state button (Cancel while the order is open), average over limit price,
// executed over ordered amount, and the creation and close times.

#include "Frame.DEX.OrderRow.h"

class TDEXOrdersItem : public TDEXOrderRow {
 public:
  static constexpr int kHeight = 133;
  explicit TDEXOrdersItem(QWidget* parent = nullptr);

  QLabel* BaseSymbolLabel;
  QLabel* CounterSymbolLabel;
  QLabel* TypeOrderLabel;
  TClickRectangle* ButtonRectangle;
  QLabel* ButtonLabel;
  QLabel* PriceLabel;
  QLabel* FirstPriceLabel;
  QLabel* SecondPriceLabel;
  QLabel* AmountLabel;
  QLabel* FirstAmountLabel;
  QLabel* SecondAmountLabel;
  QLabel* DateTimeLabel;
  TPath* CloseClockImage;
  QLabel* CloseDateTimeLabel;

  void SetOrder(const TDexInfoOrder& order, const TDexPair& pair);
  // 0 waiting, 1 open (Cancel), 2 executed, 3 canceled, 10 closing (a cancel
  // was sent); any other value reads canceled.
  void SetStatus(int32_t status);
};
