#pragma once
// One price level of the DEX order book: price and amount cut to the pair's
// steps, green for the buy side and red for the sell side, over a depth bar
// that grows from the right edge. A tap hands the level to the order entry.

#include <QLabel>

#include "DEX.Client.Types.h"
#include "UI.DesignTokens.h"
#include "UI.KitButton.h"
#include "UI.ScrollBox.h"

class TDEXOrderBookItem : public TClickRectangle {
 public:
  static constexpr int kHeight = 22;
  // The room at the right end of a row in a scroll box: the box's scroll
  // indicator, then a space before the amount. A caption over such rows'
  // amounts keeps the same.
  static constexpr int kEndRoom = TScrollIndicator::kInset + TScrollIndicator::kWidth + kSpaceTight;
  explicit TDEXOrderBookItem(QWidget* parent = nullptr);
  // For a row in a scroll box: keeps kEndRoom at its right end.
  void LeaveIndicatorRoom();

  TRectangle* VolumeRectangle;
  QLabel* PriceLabel;
  QLabel* AmountLabel;

  // `tradeType` 0 is the buy side, any other the sell side.
  void SetPairAndLine(const TDexPair& pair, const TDexPairConfig& config, const TDexLineBook& line,
                      uint8_t tradeType);
  // The depth bar's width from the right edge; the owning screen computes it.
  long double AmountProgress() const { return FAmountProgress; }
  void SetAmountProgress(long double value);
  long double Amount() const { return FDexLineBook.Amount; }
  // IUI.SetDEXOrderData with the pair and the level.
  void FrameClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceBar();
  TDexLineBook FDexLineBook;
  TDexPair FDexPair;
  long double FAmountProgress = 0;
  uint8_t FTradeType = 0;
};
