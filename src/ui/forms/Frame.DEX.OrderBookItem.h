#pragma once
// One price level of the DEX order book: price and amount cut to the pair's
// steps, green for the buy side and red for the sell side, over a depth bar
// that grows from the right edge. A tap hands the level to the order entry.

#include <QLabel>

#include "DEX.Client.Types.h"
#include "UI.KitButton.h"

class TDEXOrderBookItem : public TClickRectangle {
 public:
  static constexpr int kHeight = 22;
  explicit TDEXOrderBookItem(QWidget* parent = nullptr);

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
